#include "screens_race/HUDController.h"

#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

class HUDControllerTest : public engine::testing::EngineTest {};

TEST_F(HUDControllerTest, InstanceIsTheSceneDisplayUntilItIsDestroyed) {
    EXPECT_EQ(HUDController::instance.Get(), nullptr);
    auto* first = GameObject::Create("INGAMEHUD")->AddComponent<HUDController>();
    EXPECT_EQ(HUDController::instance.Get(), first);

    GameObject::Create("INGAMEHUD (2)")->AddComponent<HUDController>();
    EXPECT_EQ(HUDController::instance.Get(), first) << "the first display of the scene keeps it";

    engine::Object::Destroy(first->GetGameObject());
    Frame();
    EXPECT_EQ(HUDController::instance.Get(), nullptr);

    auto* next = GameObject::Create("INGAMEHUD")->AddComponent<HUDController>();
    EXPECT_EQ(HUDController::instance.Get(), next) << "a later race scene's display takes over";
}

} // namespace

// ---- The race display driven by the race ----

#include "devtools/CHEATS.h"
#include "foundation/GameManager.h"
#include "foundation/Language.h"
#include "foundation/testing/GameTest.h"
#include "race/GameController.h"
#include "race/Timer.h"
#include "race/testing/BareRace.h"
#include "screens_race/PauseMenuController.h"
#include "ui/MusicBarController.h"
#include "vehicle/ComboController.h"
#include "vehicle/DamageController.h"
#include "vehicle/carController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Application.h"
#include "engine/data/Resources.h"
#include "engine/ui/SpriteText.h"

#include <string>
#include <vector>

namespace HUDController_test {

// Stands beside the race controller and notes when the race start arrives.
class StartRecorder : public engine::MonoBehaviour {
    ENGINE_CLASS(StartRecorder, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<StartRecorder>& c) {
        c.Method("OnGameStart", &StartRecorder::OnGameStart);
    }
    void OnGameStart(const QvEvent& evt) {
        events.push_back(evt.name);
        times.push_back(engine::Time::GameTime());
    }
    std::vector<std::string> events;
    std::vector<float> times; // game seconds
};

using engine::GameObject;
using engine::LogLevel;
using GameState = GameController::GameState;

class RaceDisplayTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        Language::ResetForTesting();
        CHEATS::ResetForTesting();
        engine::Time::SetTimeScale(2.0f);
    }
    void TearDown() override {
        CHEATS::ResetForTesting();
        Language::ResetForTesting();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    /// A bare race controller in `state` that only holds the race phase (switched off too, so
    /// its own race flow stays out of these tests; messages still reach it) and notes the race
    /// start.
    void MakeRace(GameState state) {
        controller = drift::testing::MakeBareRaceController(state, &log);
        controller->SetEnabled(false);
        starts = controller->GetGameObject()->AddComponent<StartRecorder>();
    }

    /// A display with its combo controller (and caption), its damage bar and, when asked, its
    /// race clock on the time text, as a track scene authors it.
    HUDController* MakeDisplay(bool withClock = true) {
        GameObject* display = GameObject::Create("INGAMEHUD");
        HUDController* made = display->AddComponent<HUDController>();
        ComboController* combo = display->AddComponent<ComboController>();
        made->m_comboContoller = combo;
        made->damageController = display->AddComponent<DamageController>();
        GameObject* caption = GameObject::Create("HUD_MESSAGESDRIFT");
        caption->GetTransform()->SetParent(display->GetTransform());
        combo->m_txtDrift = caption->AddComponent<engine::SpriteText>();
        if (withClock) {
            GameObject* time = GameObject::Create("TEXT_TIME");
            time->GetTransform()->SetParent(display->GetTransform());
            time->AddComponent<engine::SpriteText>();
            made->timerRef = time->AddComponent<Timer>();
        }
        return made;
    }

    static engine::SpriteText* Caption(const HUDController* hud) { return hud->m_comboContoller->m_txtDrift.Get(); }

    GameController* controller = nullptr;
    StartRecorder* starts = nullptr;
};

TEST_F(RaceDisplayTest, AnAuthoredDisplayFinishesItsInitialisationWhenItStarts) {
    struct Case {
        const char* label;
        bool clock;
        bool init;
    };
    for (const Case& c : {Case{"combo controller, race clock and damage bar", true, true},
                          Case{"no race clock: code finishes it", false, false}}) {
        SCOPED_TRACE(c.label);
        UIBase::s_isLoadingLevel = true; // the menu's load that brought the race scene
        HUDController* hud = MakeDisplay(c.clock);
        Frame();
        EXPECT_EQ(hud->isInit, c.init);
        EXPECT_EQ(UIBase::s_isLoadingLevel, !c.init) << "the scene-change flag is released by the display";
        if (!c.init) {
            hud->Initialize();
            EXPECT_TRUE(hud->isInit);
            EXPECT_FALSE(UIBase::s_isLoadingLevel);
        }
        engine::Object::DestroyImmediate(hud->GetGameObject());
    }
}

// 3, 2, 1, GO two game seconds apart and the race start at 8 s, frozen during a pause.
TEST_F(RaceDisplayTest, TheCountDownRunsOnTheGameClockAndStartsTheRaceOnce) {
    MakeRace(GameState::GameCountDown);
    HUDController* hud = MakeDisplay();
    GameObject* letterbox = GameObject::Create("Letterbox");
    hud->cinematicGO = letterbox;
    Frame(0.01);

    struct Step {
        float at; // game seconds after StartCountDown
        std::string caption;
        const char* shows; // the template copy of the step
    };
    std::vector<Step> seen;
    int lastStep = -1;
    const auto note = [&](float t0) {
        const int step = hud->ShownCountDownStep();
        if (step == lastStep) return;
        lastStep = step;
        const char* copy = step == 0 ? "goPrefab(Clone)" : "countDownPrefab(Clone)";
        seen.push_back({engine::Time::GameTime() - t0, Caption(hud)->Text(),
                        GameObject::Find(copy) ? (step == 0 ? "GO" : "number") : "none"});
    };
    const float t0 = engine::Time::GameTime();
    hud->StartCountDown();
    note(t0);
    EXPECT_TRUE(Caption(hud)->GetGameObject()->ActiveSelf());
    bool paused = false;
    while (engine::Time::GameTime() - t0 < 9.0f) {
        if (!paused && engine::Time::GameTime() - t0 >= 3.0f) {
            paused = true;
            hud->StartCountDown(); // a second start is ignored
            engine::Time::SetTimeScale(0.0f);
            Frames(200, 0.01); // two real seconds
            EXPECT_EQ(hud->ShownCountDownStep(), 2) << "nothing moves while the game clock stands";
            engine::Time::SetTimeScale(2.0f);
        }
        Frame(0.01);
        note(t0);
    }

    const std::vector<Step> expected = {
        {0.0f, "3", "number"}, {2.0f, "2", "number"}, {4.0f, "1", "number"}, {6.0f, "GO!", "GO"}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("step " + expected[i].caption);
        EXPECT_NEAR(seen[i].at, expected[i].at, 0.021f);
        EXPECT_EQ(seen[i].caption, expected[i].caption);
        EXPECT_STREQ(seen[i].shows, expected[i].shows);
    }
    ASSERT_EQ(starts->events, std::vector<std::string>{GameEvent::START_GAME});
    EXPECT_NEAR(starts->times[0] - t0, 8.0f, 0.021f);
    EXPECT_EQ(Caption(hud)->Text(), Language::Get("current_combo"));
    EXPECT_FALSE(Caption(hud)->GetGameObject()->ActiveSelf());
    EXPECT_EQ(GameObject::Find("Letterbox"), nullptr) << "the count-down removes the letterbox";
    EXPECT_FALSE(hud->IsCinematicView());
    EXPECT_EQ(GameObject::Find("countDownPrefab(Clone)"), nullptr) << "each step's copy goes with its step";
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "the count-down has already started"));
}

TEST_F(RaceDisplayTest, UnderTheSkipSwitchTheRaceStartsAtTheFirstCall) {
    CHEATS::s_skipCountDown = true;
    MakeRace(GameState::GameCountDown);
    HUDController* hud = MakeDisplay();
    Frame();
    hud->StartCountDown();
    EXPECT_EQ(starts->events, std::vector<std::string>{GameEvent::START_GAME});
    EXPECT_EQ(hud->ShownCountDownStep(), -1) << "no step is shown";
    EXPECT_FALSE(Caption(hud)->GetGameObject()->ActiveSelf());
    Frames(500, 0.01);
    EXPECT_EQ(starts->events.size(), 1u);
    EXPECT_EQ(GameObject::Find("countDownPrefab(Clone)"), nullptr);
    EXPECT_EQ(GameObject::Find("goPrefab(Clone)"), nullptr);
}

TEST_F(RaceDisplayTest, WithoutARaceControllerTheCountDownEndsWithAWarning) {
    CHEATS::s_skipCountDown = true;
    HUDController* hud = MakeDisplay();
    hud->StartCountDown();
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no race controller; the race start is not sent"));
}

// The race clock moves with the display: running (not in practice), and in multiplayer also
// through the count-down and after the finish.
TEST_F(RaceDisplayTest, TheDisplayAdvancesTheRaceClockOnlyInTheStatesThatRunIt) {
    MakeRace(GameState::GameInactive);
    GameObject* car = GameObject::Create("PlayerCar");
    carController* player = car->AddComponent<carController>();
    player->SetEnabled(false); // only its handle is used
    struct Case {
        ePlayMode mode;
        GameState state;
        bool advances;
    };
    using M = ePlayMode;
    using S = GameState;
    const std::vector<Case> cases = {
        {M::playmode_career, S::GameRunning, true},        {M::playmode_tournament, S::GameRunning, true},
        {M::playmode_tutorial, S::GameRunning, true},      {M::playmode_multiplayer, S::GameRunning, true},
        {M::playmode_practice, S::GameRunning, false},     {M::playmode_career, S::GameCountDownStart, false},
        {M::playmode_career, S::GameCountDown, false},     {M::playmode_career, S::GameFinished, false},
        {M::playmode_career, S::GamePaused, false},        {M::playmode_multiplayer, S::GameCountDownStart, true},
        {M::playmode_multiplayer, S::GameCountDown, true}, {M::playmode_multiplayer, S::GameFinished, true},
        {M::playmode_multiplayer, S::GamePaused, false},   {M::playmode_multiplayer, S::GameCountDownFade, false},
        {M::playmode_multiplayer, S::GameReplay, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + " state " +
                     std::to_string(static_cast<int>(c.state)));
        GameManager::Instance().SetPlayMode(c.mode);
        controller->gameCurrentState = c.state;
        controller->aPlayerRef = nullptr;
        HUDController* hud = MakeDisplay();
        Frame(); // starts and initialises; no player car yet
        ASSERT_TRUE(hud->isInit);
        controller->aPlayerRef = player;
        Frame(); // only hands the car over
        EXPECT_EQ(hud->playerRef.Get(), player);
        EXPECT_EQ(hud->m_comboContoller->Car(), player);
        EXPECT_EQ(hud->ClockAdvanceCount(), 0);
        Frames(3);
        EXPECT_EQ(hud->ClockAdvanceCount(), c.advances ? 3 : 0);
        hud->isInit = false; // nothing happens before the initialisation
        Frames(2);
        EXPECT_EQ(hud->ClockAdvanceCount(), c.advances ? 3 : 0);
        engine::Object::DestroyImmediate(hud->GetGameObject());
    }
}

TEST_F(RaceDisplayTest, OperationsKeepWhatTheyShowedAndForwardTheRaceEnd) {
    MakeRace(GameState::GameRunning);
    HUDController* hud = MakeDisplay();
    auto* bar = GameObject::Create("MusicBar")->AddComponent<MusicBarController>();
    hud->m_prevMusicBar = bar;
    auto* menu = GameObject::Create("PauseMenu")->AddComponent<PauseMenuController>();
    Frame();

    hud->ShowHUDMusicBar("track_07");
    EXPECT_EQ(hud->ShownMusicText(), "track_07");
    EXPECT_EQ(bar->Text(), "track_07");
    EXPECT_TRUE(bar->IsTextShown());
    hud->ChangeCinematicView(false);
    hud->ShowHUD();
    hud->ChangeReplayView(true);
    Frames(5);
    EXPECT_FALSE(hud->IsCinematicView());
    EXPECT_TRUE(hud->IsHUDShown());
    EXPECT_TRUE(hud->IsReplayView());
    hud->HideHUD();
    EXPECT_FALSE(hud->IsHUDShown());

    menu->SetVisible(true);
    GameEvent resume(GameEvent::RESUME_GAME);
    hud->GetGameObject()->SendMessage("OnGameResume", engine::Value(static_cast<engine::Reflected*>(&resume)));
    EXPECT_FALSE(menu->IsVisible());
    GameEvent end(GameEvent::GAME_FINISHED);
    hud->GetGameObject()->SendMessage("OnGameEnd", engine::Value(static_cast<engine::Reflected*>(&end)));

    // A finish banks the running combo; time-up drops it.
    ComboController* combo = hud->m_comboContoller.Get();
    combo->m_currentComboSum = 500.0f;
    hud->OnGameFinished();
    EXPECT_EQ(combo->TotalPoints(), 500);
    combo->m_currentComboSum = 300.0f;
    hud->OnTimeUp();
    EXPECT_EQ(combo->m_currentComboSum, 0.0f);
    EXPECT_EQ(combo->TotalPoints(), 500);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace HUDController_test
