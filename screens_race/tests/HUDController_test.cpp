/*
 * Drives HUDController frame by frame through GoogleTest fixtures and checks what reaches the race
 * controller, the car, the combo controller and the log. RaceDisplayTest builds a display by hand
 * beside a switched-off race controller, so the tests write the race state themselves and see what
 * the display does with it. DisplayInputTest adds a fake game controller and a player car. A
 * typical check writes a state, runs a frame and reads the result. The display needs one frame to
 * start and a second to take over the car, and the fake controller must exist before the display
 * does.
 */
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
    // Destroy is followed by a frame before the handle is read, so that the removal has taken
    // place by then.
    Frame();
    // The second display still exists at this point, so an empty handle shows that the role is not
    // passed on to a survivor. A display created afterwards can claim it.
    EXPECT_EQ(HUDController::instance.Get(), nullptr);

    auto* next = GameObject::Create("INGAMEHUD")->AddComponent<HUDController>();
    EXPECT_EQ(HUDController::instance.Get(), next) << "a later race scene's display takes over";
}

} // namespace

// ---- The race display driven by the race ----

#include "devtools/CHEATS.h"
#include "foundation/game/GameManager.h"
#include "foundation/text/Language.h"
#include "foundation/testing/GameTest.h"
#include "race/flow/GameController.h"
#include "race/flow/Timer.h"
#include "race/testing/BareRace.h"
#include "screens_race/PauseMenuController.h"
#include "ui/MusicBarController.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/display/DamageController.h"
#include "vehicle/driving/carController.h"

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
        // The handler is registered under its name, which is how a message sent by name to the
        // object finds it.
        c.Method("OnGameStart", &StartRecorder::OnGameStart);
    }
    // Each arrival appends one entry to both lists, so the number of entries also tells how often
    // the race start was sent.
    void OnGameStart(const QvEvent& evt) {
        events.push_back(evt.name);
        times.push_back(engine::Time::GameTime());
    }
    // Runs parallel to `times`: the event at index i arrived at the game time at index i.
    std::vector<std::string> events;
    std::vector<float> times; // game seconds
};

using engine::GameObject;
using engine::LogLevel;
using GameState = GameController::GameState;

// Fixture for a display that is wired by hand. Language, cheats, the resource root and the time
// scale are global, so they are set or reset before each test and cleaned up again afterwards as
// far as later tests could notice.
class RaceDisplayTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        Language::ResetForTesting();
        CHEATS::ResetForTesting();
        // At double speed the game clock and the real clock differ, so code that counted real
        // seconds would miss the expected times. A frame of 0.01 real seconds moves the game clock
        // by 0.02.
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
        // The recorder sits on the controller's own object, so a message sent to that object
        // reaches both.
        starts = controller->GetGameObject()->AddComponent<StartRecorder>();
    }

    /// A display with its combo controller (and caption), its damage bar and, when asked, its
    /// race clock on the time text, as a track scene authors it.
    HUDController* MakeDisplay(bool withClock = true) {
        GameObject* display = GameObject::Create("INGAMEHUD");
        HUDController* made = display->AddComponent<HUDController>();
        ComboController* combo = display->AddComponent<ComboController>();
        // The references are filled in by hand before the first frame, because the display looks
        // at them when it starts.
        made->m_comboContoller = combo;
        made->damageController = display->AddComponent<DamageController>();
        GameObject* caption = GameObject::Create("HUD_MESSAGESDRIFT");
        caption->GetTransform()->SetParent(display->GetTransform());
        combo->m_txtDrift = caption->AddComponent<engine::SpriteText>();
        // Without this block `timerRef` stays empty, and a display without a clock does not finish
        // its initialisation by itself.
        if (withClock) {
            GameObject* time = GameObject::Create("TEXT_TIME");
            time->GetTransform()->SetParent(display->GetTransform());
            time->AddComponent<engine::SpriteText>();
            made->timerRef = time->AddComponent<Timer>();
        }
        return made;
    }

    // Needs a display from MakeDisplay(): both the combo controller and its caption are followed
    // without a check for null.
    static engine::SpriteText* Caption(const HUDController* hud) { return hud->m_comboContoller->m_txtDrift.Get(); }

    // Stays null, like `starts`, until MakeRace() has run. A test that skips MakeRace() works
    // without a race controller.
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
        // The flag is static and the first case leaves it cleared, so it is raised again for each
        // case. Otherwise the second case could not show that the display leaves it alone until
        // Initialize() is called.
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
        // Removed at once, so that the display of the next case does not start beside this one.
        engine::Object::DestroyImmediate(hud->GetGameObject());
    }
}

// 3, 2, 1, GO two game seconds apart and the race start at 8 s, frozen during a pause.
TEST_F(RaceDisplayTest, TheCountDownRunsOnTheGameClockAndStartsTheRaceOnce) {
    MakeRace(GameState::GameCountDown);
    HUDController* hud = MakeDisplay();
    GameObject* letterbox = GameObject::Create("Letterbox");
    hud->cinematicGO = letterbox;
    // Starts the display and its combo controller before the count-down. The hiding of the caption
    // at the start is then over and cannot undo what the first step shows.
    Frame(0.01);

    struct Step {
        float at; // game seconds after StartCountDown
        std::string caption;
        const char* shows; // the template copy of the step
    };
    std::vector<Step> seen;
    // Holds the last step noted. It begins at the value that means no step, so the first real
    // step, 3, counts as a change.
    int lastStep = -1;
    const auto note = [&](float t0) {
        const int step = hud->ShownCountDownStep();
        // Called after each frame but records changes of step alone, so `seen` gets one entry per
        // step and not one per frame.
        if (step == lastStep) return;
        lastStep = step;
        // GO has its own template, and the numbers share one. The suffix marks a copy made from
        // the template, so finding it shows that the step really put its copy into the scene.
        const char* copy = step == 0 ? "goPrefab(Clone)" : "countDownPrefab(Clone)";
        seen.push_back({engine::Time::GameTime() - t0, Caption(hud)->Text(),
                        GameObject::Find(copy) ? (step == 0 ? "GO" : "number") : "none"});
        // The scorer hides its drift caption when it starts; each step shows it.
        EXPECT_FALSE(Caption(hud)->IsHidden()) << "step " << step;
    };
    const float t0 = engine::Time::GameTime();
    hud->StartCountDown();
    note(t0);
    EXPECT_TRUE(Caption(hud)->GetGameObject()->ActiveSelf());
    bool paused = false;
    // Runs one game second past the expected race start at 8 s, so that a second start or a
    // further step would still be caught.
    while (engine::Time::GameTime() - t0 < 9.0f) {
        // The pause falls in the middle of step 2, which lasts from 2 s to 4 s. The flag lets this
        // block run once, since the condition on the time stays true afterwards.
        if (!paused && engine::Time::GameTime() - t0 >= 3.0f) {
            paused = true;
            hud->StartCountDown(); // a second start is ignored
            engine::Time::SetTimeScale(0.0f);
            // At double speed these frames would add 4 game seconds and take the count-down from 3
            // s to about 7 s, well into GO. With the scale at zero the step must still be 2, which
            // also shows that the repeated start did not go back to 3.
            Frames(200, 0.01); // two real seconds
            EXPECT_EQ(hud->ShownCountDownStep(), 2) << "nothing moves while the game clock stands";
            // The loop ends by game time, so it would never finish if the clock were left
            // standing.
            engine::Time::SetTimeScale(2.0f);
        }
        Frame(0.01);
        note(t0);
    }

    const std::vector<Step> expected = {
        {0.0f, "3", "number"}, {2.0f, "2", "number"}, {4.0f, "1", "number"}, {6.0f, "GO!", "GO"}};
    // Exactly four entries also means that the step number stays at 0 after GO, past the race
    // start and up to 9 s. A change to any other value, -1 included, would be noted as a fifth
    // step.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("step " + expected[i].caption);
        // One frame is 0.02 game seconds, so a step may be noticed up to a frame after it is due.
        // The remaining 0.001 leaves room for float rounding.
        EXPECT_NEAR(seen[i].at, expected[i].at, 0.021f);
        EXPECT_EQ(seen[i].caption, expected[i].caption);
        EXPECT_STREQ(seen[i].shows, expected[i].shows);
    }
    ASSERT_EQ(starts->events, std::vector<std::string>{GameEvent::START_GAME});
    EXPECT_NEAR(starts->times[0] - t0, 8.0f, 0.021f);
    // After the start the caption goes back to the combo controller: it carries the combo text
    // again and its object is switched off until it is needed.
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
    // The start event is checked right after this call without a frame in between, so with the
    // switch on it has to be sent inside StartCountDown() itself.
    hud->StartCountDown();
    EXPECT_EQ(starts->events, std::vector<std::string>{GameEvent::START_GAME});
    EXPECT_EQ(hud->ShownCountDownStep(), -1) << "no step is shown";
    EXPECT_FALSE(Caption(hud)->GetGameObject()->ActiveSelf());
    // Five real seconds are 10 game seconds, more than the 8 that a full count-down takes. One
    // that had been started in spite of the switch would have sent a second start by now.
    Frames(500, 0.01);
    EXPECT_EQ(starts->events.size(), 1u);
    EXPECT_EQ(GameObject::Find("countDownPrefab(Clone)"), nullptr);
    EXPECT_EQ(GameObject::Find("goPrefab(Clone)"), nullptr);
}

TEST_F(RaceDisplayTest, WithoutARaceControllerTheCountDownEndsWithAWarning) {
    // With the switch on, the call goes straight to the end of the count-down, where the missing
    // controller is noticed, so no frames are needed here.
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
        // The mode is global, so it has to be set for each case, and it is set before the display
        // of that case starts.
        GameManager::Instance().SetPlayMode(c.mode);
        controller->gameCurrentState = c.state;
        // Clears the car left by the previous case, so that the first frame initialises a display
        // that has no car, and taking the car can be watched separately.
        controller->aPlayerRef = nullptr;
        HUDController* hud = MakeDisplay();
        Frame(); // starts and initialises; no player car yet
        ASSERT_TRUE(hud->isInit);
        controller->aPlayerRef = player;
        Frame(); // only hands the car over
        EXPECT_EQ(hud->playerRef.Get(), player);
        EXPECT_EQ(hud->m_comboContoller->Car(), player);
        // The frame that takes the car does not move the clock yet, even in a state that runs it.
        // Counting therefore starts with the frames below.
        EXPECT_EQ(hud->ClockAdvanceCount(), 0);
        Frames(3);
        // One advance per frame: three frames give 3 in a state that runs the clock and 0 in the
        // others.
        EXPECT_EQ(hud->ClockAdvanceCount(), c.advances ? 3 : 0);
        hud->isInit = false; // nothing happens before the initialisation
        Frames(2);
        // Two more frames have passed, so a display that ignored `isInit` would stand at 5 here
        // instead of 3.
        EXPECT_EQ(hud->ClockAdvanceCount(), c.advances ? 3 : 0);
        // The count belongs to the display, so a new one for each case begins again at 0.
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
    // Several frames pass between the calls and the checks, which shows that the frame step does
    // not put the view flags back.
    Frames(5);
    EXPECT_FALSE(hud->IsCinematicView());
    EXPECT_TRUE(hud->IsHUDShown());
    EXPECT_TRUE(hud->IsReplayView());
    hud->HideHUD();
    EXPECT_FALSE(hud->IsHUDShown());

    menu->SetVisible(true);
    GameEvent resume(GameEvent::RESUME_GAME);
    // The event travels as a pointer to a local object, so it has to outlive the call. It does,
    // because the message is handled before SendMessage returns: the menu is already hidden on the
    // next line.
    hud->GetGameObject()->SendMessage("OnGameResume", engine::Value(static_cast<engine::Reflected*>(&resume)));
    EXPECT_FALSE(menu->IsVisible());
    GameEvent end(GameEvent::GAME_FINISHED);
    hud->GetGameObject()->SendMessage("OnGameEnd", engine::Value(static_cast<engine::Reflected*>(&end)));

    // A finish banks the running combo; time-up drops it.
    ComboController* combo = hud->m_comboContoller.Get();
    combo->m_currentComboSum = 500.0f;
    hud->OnGameFinished();
    // The running sum of 500 moves into the total.
    EXPECT_EQ(combo->TotalPoints(), 500);
    combo->m_currentComboSum = 300.0f;
    hud->OnTimeUp();
    EXPECT_EQ(combo->m_currentComboSum, 0.0f);
    // The 300 points were lost with the time-up: the running sum is back at 0 and the total is
    // still 500, not 800.
    EXPECT_EQ(combo->TotalPoints(), 500);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace HUDController_test

// ---- Controller driving, pause requests and the hub's events ----

#include "input/HandbrakeController.h"
#include "input/PedalController.h"
#include "input/SteeringWheelController.h"
#include "input/ThrottleController.h"
#include "foundation/plugin/VxCore.h"
#include "input/VxInput.h"
#include "input/testing/FakeController.h"
#include "ui/PopUpController.h"
#include "ui/UISoundController.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiManager.h"

#include <algorithm>

namespace HUDController_input_test {

using engine::GameObject;
using engine::LogLevel;
using GameState = GameController::GameState;
using eKey = VxInput::eKey;

// Extends the display fixture with what input needs. Deriving takes over its helpers and its
// set-up but not its tests, which GoogleTest keeps with the class they were written for.
class DisplayInputTest : public HUDController_test::RaceDisplayTest {
protected:
    void SetUp() override {
        RaceDisplayTest::SetUp();
        PopUpController::ResetForTesting();
        UISoundController::ResetForTesting();
        VxCore::ResetForTesting();
        // Comes last, after the resets, so that none of them can remove the fake controller again.
        InstallPad();
    }
    void TearDown() override {
        // The scene is cleared first, so that its objects are gone before the shared instances
        // they may reach are reset. The base class comes last, in the reverse order of SetUp().
        engine::Runtime::Get().Reset();
        VxCore::ResetForTesting();
        UISoundController::ResetForTesting();
        PopUpController::ResetForTesting();
        RaceDisplayTest::TearDown();
    }

    /// The stand-in game controller on the input hub, current and active. It is made before
    /// the display, whose event bindings reach the back-ends that exist when it is enabled.
    void InstallPad() { pad = &drift::testing::InstallFakeController(); }
    /// Exactly `keys` held from now on.
    void Hold(const std::vector<eKey>& keys) {
        // Goes through all keys and not just the given ones, so whatever an earlier step held is
        // let go. After Hold({Action0}), a call of Hold({Action2}) leaves only Action2 down.
        for (int k = 0; k < VxInput::kKeyCount; ++k) {
            const auto key = static_cast<eKey>(k);
            pad->Hold(key, std::find(keys.begin(), keys.end(), key) != keys.end());
        }
    }

    /// An initialised display that holds the player car of a bare race controller in `state`
    /// (switched off, so only the display moves the race; messages still reach it).
    void MakeDrivenRace(GameState state, ePlayMode mode = ePlayMode::playmode_career) {
        GameManager::Instance().SetPlayMode(mode);
        hud = MakeDisplay();
        controller = drift::testing::MakeBareRaceController(state, &log);
        controller->SetEnabled(false);
        // MakeDisplay() does not connect the two, so the race controller is told here which
        // display is its own.
        controller->hudController = hud;
        car = GameObject::Create("PlayerCar")->AddComponent<carController>();
        car->SetEnabled(false); // only its inputs are read
        controller->aPlayerRef = car;
        Frame(); // the display starts and initialises
        Frame(); // and takes the car
        // A failed ASSERT leaves this helper but not the test that called it, so the test would go
        // on with a display that has no car.
        ASSERT_EQ(hud->playerRef.Get(), car);
    }

    /// What the display sent the car in one frame, read from marks set before it: the motor
    /// goal and the gear (the forward motor keeps gear 5, the reverse motor sets -1).
    struct Sent {
        float goal;
        int gear;
        bool operator==(const Sent&) const = default;
    };
    // The goal is a mark that lies outside the values sent in these tests, which are -0.5, 0 and
    // 1. The gear alone could not tell silence from a forward order, because both leave it at 5.
    static constexpr Sent kNothing{99.0f, 5};
    // Each call runs one frame, so two calls in a row check two successive frames. Setting both
    // marks first also wipes what the previous frame left, such as gear -1 after reversing.
    Sent FrameSent() {
        car->SetSpeedUserGoal(kNothing.goal);
        car->SetGearCurrent(kNothing.gear);
        Frame();
        return {car->SpeedUserGoal(), car->GearCurrent()};
    }

    GameState State() const { return controller->gameCurrentState; }

    // Points to the fake controller installed last. After the input hub has been reset it must be
    // set again through InstallPad().
    drift::testing::FakeController* pad = nullptr;
    HUDController* hud = nullptr;
    carController* car = nullptr;
};

TEST_F(DisplayInputTest, ControllerKeysDriveTheMotorFromTheCountDownFadeToTheFinish) {
    MakeDrivenRace(GameState::GameRunning);
    struct Case {
        GameState state;
        bool drives;
    };
    for (const Case& c : {Case{GameState::GameInactive, false}, Case{GameState::GameIntro, false},
                          Case{GameState::GameIntroFade, false}, Case{GameState::GameCountDownFade, true},
                          Case{GameState::GameCountDownStart, true}, Case{GameState::GameCountDown, true},
                          Case{GameState::GameRunning, true}, Case{GameState::GamePaused, false},
                          Case{GameState::GameReplay, false}, Case{GameState::GameFinished, true},
                          Case{GameState::GameEnding, false}}) {
        SCOPED_TRACE("throttle key in state " + std::to_string(static_cast<int>(c.state)));
        controller->gameCurrentState = c.state;
        // The key is held in all cases, so a state that does not drive has to ignore a pressed
        // key. The paused case follows the running one, which shows that the throttle already
        // given is not lifted there either.
        Hold({eKey::Action0});
        EXPECT_EQ(FrameSent(), (c.drives ? Sent{1.0f, 5} : kNothing));
    }
}

// After the first throttle press every frame without it lifts off, also under the reverse
// key; the reverse key's release stops reversing exactly once. A touch or a click hands over
// to the touch controls, which send nothing until used: in the first frame without an active
// controller what it held lets go, once.
TEST_F(DisplayInputTest, TheThrottleLiftsOffEveryFrameAfterItsFirstPressAndReverseStopsOnce) {
    MakeDrivenRace(GameState::GameRunning);
    // The gear tells the two kinds of zero apart. A lift-off sends 0 and leaves gear 5, while the
    // stop of the reverse motor sends 0 with gear -1.
    const Sent accelerate{1.0f, 5}, liftOff{0.0f, 5}, reverse{-0.5f, -1}, stopReverse{0.0f, -1};
    struct Step {
        const char* label;
        std::vector<eKey> held;
        Sent sent;
        // Is -1 until the first throttle press and 1 from then on. It does not fall back on
        // release, which fits the lift-off in each later frame with an active controller.
        int throttleHandled;
        // Is -1 before the reverse key is first used, 1 while it is held and 0 once the stop has
        // been sent. That 0 keeps the stop from being repeated in the next frame.
        int reverseHandled;
        bool active = true;
    };
    // The steps form one sequence on the same display, and each relies on what the earlier ones
    // left in the two fields. They cannot be reordered or run singly. In the reverse step, for
    // example, the lift-off sends 0 first and the reverse motor then overwrites it with -0.5 and
    // gear -1.
    const std::vector<Step> steps = {
        {"no key before any press", {}, kNothing, -1, -1},
        {"throttle", {eKey::Action0}, accelerate, 1, -1},
        {"released", {}, liftOff, 1, -1},
        {"still released", {}, liftOff, 1, -1},
        {"reverse (after the lift-off of the frame)", {eKey::Action2}, reverse, 1, 1},
        {"reverse released: lift-off, then the stop", {}, stopReverse, 1, 0},
        {"nothing held: the lift-off only", {}, liftOff, 1, 0},
        {"throttle and reverse together", {eKey::Action0, eKey::Action2}, reverse, 1, 1},
        {"a click, both still held: lift-off, then the stop", {eKey::Action0, eKey::Action2}, stopReverse, 1, 0, false},
        {"both still held, no controller", {eKey::Action0, eKey::Action2}, kNothing, 1, 0, false},
        {"the controller again: throttle", {eKey::Action0}, accelerate, 1, 0},
        {"a click, throttle still held: lift-off", {eKey::Action0}, liftOff, 1, 0, false},
        {"throttle still held, no controller", {eKey::Action0}, kNothing, 1, 0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        Hold(step.held);
        pad->SetActivityState(step.active);
        // This call runs the frame, so it has to come before the two fields are read.
        EXPECT_EQ(FrameSent(), step.sent);
        EXPECT_EQ(hud->ThrottleHandled, step.throttleHandled);
        EXPECT_EQ(hud->ReverseHandled, step.reverseHandled);
    }
}

TEST_F(DisplayInputTest, WithoutAnActiveControllerTheKeysSendNothing) {
    MakeDrivenRace(GameState::GameRunning);
    // No throttle order has been sent so far, so there is nothing to let go and the marks stay
    // untouched. Further down the same silence comes only after one lift-off, because by then the
    // throttle had been given.
    pad->SetActive(false);
    Hold({eKey::Action0});
    EXPECT_EQ(FrameSent(), kNothing) << "a held key of a controller that is not in use";
    pad->SetActive(true);
    EXPECT_EQ(FrameSent(), (Sent{1.0f, 5}));
    pad->SetActivityState(false); // a touch of the screen
    EXPECT_EQ(FrameSent(), (Sent{0.0f, 5})) << "the held throttle lets go";
    EXPECT_EQ(FrameSent(), kNothing) << "the touch controls drive again";
}

// The pause key acts on its release within the frame, with an active controller while the
// race runs and with any while paused; the camera key while the race runs, also without one.
TEST_F(DisplayInputTest, ThePauseAndCameraKeysActOnTheirRelease) {
    MakeDrivenRace(GameState::GameRunning);
    const auto mode = [] { return static_cast<int>(GAME_SETTINGS::CameraMode()); };
    struct Step {
        const char* label;
        GameState state;
        bool active;
        eKey released;
        GameState after;
        // Counts how many modes the camera moves on. The four modes form a ring, so one step from
        // mode 3 leads to (3 + 1) % 4 = 0.
        int cameraSteps;
    };
    using S = GameState;
    const std::vector<Step> steps = {
        {"pause key of an idle controller", S::GameRunning, false, eKey::Action4, S::GameRunning, 0},
        {"pause key", S::GameRunning, true, eKey::Action4, S::GamePaused, 0},
        {"camera key while paused", S::GamePaused, true, eKey::Action3, S::GamePaused, 0},
        {"pause key while paused, idle controller", S::GamePaused, false, eKey::Action4, S::GameRunning, 0},
        {"camera key, idle controller", S::GameRunning, false, eKey::Action3, S::GameRunning, 1},
        {"camera key", S::GameRunning, true, eKey::Action3, S::GameRunning, 1},
        {"camera key in the count-down", S::GameCountDown, true, eKey::Action3, S::GameCountDown, 0},
        {"pause key in the count-down", S::GameCountDown, true, eKey::Action4, S::GameCountDown, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        // The state is written for each step, so a row does not depend on the result of the row
        // before it.
        controller->gameCurrentState = step.state;
        // Idle: not in use, and its keys count as no activity (as the keyboard's Escape).
        pad->SetActive(step.active);
        pad->SetActivity(step.active ? std::nullopt : std::optional<bool>(false));
        Frame(); // the stand-in's key edges of the previous step end
        const int before = mode();
        pad->Press(step.released);
        // Press and release get a frame each. If both fell into one, the test could not tell which
        // of them caused the change.
        Frame();
        EXPECT_EQ(State(), step.state) << "a press does nothing";
        pad->Release(step.released);
        Frame();
        EXPECT_EQ(State(), step.after);
        EXPECT_EQ(mode(), (before + step.cameraSteps) % 4);
        // The request raised by the release has already been used up in the same frame, unlike one
        // made through DoPause() between frames.
        EXPECT_FALSE(hud->bDoPause);
    }
}

// A pause request waits for the next frame and then acts by race state and play mode.
TEST_F(DisplayInputTest, APauseRequestPausesOrResumesByRaceStateAndPlayMode) {
    struct Case {
        const char* label;
        ePlayMode mode;
        GameState state;
        bool popup;
        GameState after;
        bool menuShown;
        bool popupLeft;
    };
    using M = ePlayMode;
    using S = GameState;
    const std::vector<Case> cases = {
        {"running: pauses with the menu", M::playmode_career, S::GameRunning, false, S::GamePaused, true, false},
        {"practice runs the same", M::playmode_practice, S::GameRunning, false, S::GamePaused, true, false},
        {"paused: resumes", M::playmode_career, S::GamePaused, false, S::GameRunning, false, false},
        {"paused with a popup: the popup closes", M::playmode_career, S::GamePaused, true, S::GamePaused, true,
         false},
        {"count-down: dropped", M::playmode_career, S::GameCountDown, false, S::GameCountDown, false, false},
        {"finished: dropped", M::playmode_career, S::GameFinished, true, S::GameFinished, false, true},
        {"multiplayer: not from this device", M::playmode_multiplayer, S::GameRunning, false, S::GameRunning, false,
         false},
        {"tutorial, intro: a popup closes", M::playmode_tutorial, S::GameIntro, true, S::GameIntro, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from an empty scene. From here until MakeDrivenRace() has run, the
        // pointers of the previous case must not be used.
        engine::Runtime::Get().Reset();
        VxCore::ResetForTesting();
        PopUpController::ResetForTesting();
        // A case that paused the race leaves the time scale at 0, so it is set again before the
        // next scene is built.
        engine::Time::SetTimeScale(2.0f);
        // The fake controller has to be back before MakeDrivenRace() makes the display, as in
        // SetUp().
        InstallPad();
        MakeDrivenRace(c.state, c.mode);
        PauseMenuController* menu = hud->pauseMenuController.Get();
        ASSERT_NE(menu, nullptr);
        // Writing the paused state directly does not show the menu the way a real pause does, so
        // the test shows it itself. The case with a popup then proves that closing the popup
        // leaves the menu up.
        if (c.state == S::GamePaused) menu->SetVisible(true);
        if (c.popup) PopUpController::ShowInfoPopup("title", "body", nullptr, "", false);

        hud->DoPause();
        // In multiplayer the request is refused inside the call, so the flag is never raised. In
        // the other modes it is raised whatever the race state, and the next frame decides.
        EXPECT_EQ(hud->bDoPause, c.mode != M::playmode_multiplayer);
        EXPECT_EQ(State(), c.state) << "nothing happens before the next frame";
        Frame();
        // A dropped request is cleared as well. If it were kept, one made in the count-down would
        // pause the race as soon as it ran.
        EXPECT_FALSE(hud->bDoPause);
        EXPECT_EQ(State(), c.after);
        EXPECT_EQ(menu->IsVisible(), c.menuShown);
        EXPECT_EQ(PopUpController::IsPopupActive(false), c.popupLeft);
        // The scale is 0 only when this request did the pausing. The cases that begin paused had
        // their state written directly, which never stopped the clock, so they expect 2.
        EXPECT_EQ(engine::Time::TimeScale(), c.after == S::GamePaused && c.state != S::GamePaused ? 0.0f : 2.0f)
            << "the car stops the clock as the race pauses";
    }
}

TEST_F(DisplayInputTest, PausingPlaysItsSoundAndResumingTheMenusThroughTheUISoundBank) {
    MakeDrivenRace(GameState::GameRunning);
    UISoundController* sounds = UISoundController::Instance();
    // Called directly, PauseGame() acts within the call: the second call already finds the race
    // paused and resumes it, with no frame in between.
    hud->PauseGame();
    EXPECT_EQ(sounds->LastSoundId(), UISound::EXTRA_SOUND);
    hud->PauseGame();
    EXPECT_EQ(sounds->LastSoundId(), UISound::TOGGLE_SOUND);
    EXPECT_EQ(State(), GameState::GameRunning);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "PauseGame---->2"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "PauseGame---->3"));
}

// The tutorial's quit question stands pending in place of its popup: the race pauses without
// the menu, and the next request answers it no, which resumes the race.
TEST_F(DisplayInputTest, InTheTutorialAPauseAsksToQuitAndTheNextRequestAnswersNo) {
    MakeDrivenRace(GameState::GameRunning, ePlayMode::playmode_tutorial);
    UISoundController* sounds = UISoundController::Instance();
    hud->DoPause();
    Frame();
    EXPECT_EQ(State(), GameState::GamePaused);
    EXPECT_TRUE(hud->IsTutorialQuitAsked());
    // In the other modes the same request brings up the menu. Here the pending question takes its
    // place.
    EXPECT_FALSE(hud->pauseMenuController->IsVisible());
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "the tutorial's quit question has no popup yet"));

    hud->DoPause();
    Frame();
    EXPECT_EQ(State(), GameState::GameRunning);
    EXPECT_FALSE(hud->IsTutorialQuitAsked());
    // A normal resume ends with TOGGLE_SOUND. The different sound shows that the race went on
    // through the answer to the question.
    EXPECT_EQ(sounds->LastSoundId(), UISound::SELECTION_SOUND);

    controller->gameCurrentState = GameState::GamePaused; // paused from elsewhere: no question
    hud->DoPause();
    Frame();
    EXPECT_EQ(State(), GameState::GamePaused) << "in the tutorial only the question's answer resumes";
}

// Select changes the camera while the race runs; device back asks for a pause; both stop
// once the display is switched off. Focus loss pauses only a running race.
TEST_F(DisplayInputTest, TheHubsSelectAndDeviceBackEventsAndFocusLossReachTheDisplayWhileItIsEnabled) {
    MakeDrivenRace(GameState::GameCountDown);
    const auto mode = [] { return static_cast<int>(GAME_SETTINGS::CameraMode()); };
    const int start = mode();

    // The hub's event is raised straight from the fake controller. The camera reacts inside the
    // call, so the mode can be read without running a frame.
    pad->OnSelect();
    EXPECT_EQ(mode(), start) << "not during the count-down";
    engine::Runtime::Get().RaiseApplicationFocus(false);
    // A request still pending after the loss of focus would act in this frame, so the frame is
    // needed to show that nothing pauses.
    Frame();
    EXPECT_EQ(State(), GameState::GameCountDown) << "focus lost during the count-down";

    controller->gameCurrentState = GameState::GameRunning;
    pad->OnSelect();
    EXPECT_EQ(mode(), (start + 1) % 4);
    engine::Runtime::Get().RaiseApplicationFocus(true);
    Frame();
    EXPECT_EQ(State(), GameState::GameRunning) << "focus gained";
    engine::Runtime::Get().RaiseApplicationFocus(false);
    EXPECT_EQ(State(), GameState::GameRunning) << "the request waits for the frame";
    Frame();
    EXPECT_EQ(State(), GameState::GamePaused);
    pad->OnDeviceBack();
    Frame();
    EXPECT_EQ(State(), GameState::GameRunning) << "device back while paused resumes";

    // The events that follow are checked without a frame, since an enabled display would change
    // the mode or raise the flag inside the call. The mode would then be two steps from the start
    // instead of one.
    hud->SetEnabled(false);
    pad->OnSelect();
    pad->OnDeviceBack();
    EXPECT_EQ(mode(), (start + 1) % 4);
    EXPECT_FALSE(hud->bDoPause);
}

// After a layout change the display has the controls in use rebuild their hit rectangles:
// the e-brake always, the pedals or the throttle by control type, the wheel with the wheel.
TEST_F(DisplayInputTest, UpdateUIControllersRebuildsTheHitRectanglesOfTheControlsInUse) {
    MakeDrivenRace(GameState::GameRunning);
    // Already true at this point, so each case clears it below. Otherwise its final check would
    // pass even if UpdateUIControllers() did nothing to it.
    EXPECT_TRUE(hud->pauseTouchAreaInit) << "set up in the first initialised frame";
    auto* ebrake = HandbrakeController::INSTANCE.Get();
    auto* pedals = PedalController::INSTANCE.Get();
    auto* throttle = ThrottleController::INSTANCE.Get();
    auto* wheel = SteeringWheelController::INSTANCE.Get();
    ASSERT_TRUE(ebrake && pedals && throttle && wheel);
    // Reads the left edge of each control's hit rectangle. The order is the same as in `rebuilt`,
    // so one index serves both lists.
    const auto lefts = [&] {
        return std::vector<float>{ebrake->ButtonRect().x, pedals->GasRect().x, throttle->ThrottleRect().x,
                                  wheel->SteeringRect().x};
    };
    struct Case {
        eControlType control;
        eSteeringType steering;
        std::vector<bool> rebuilt; // e-brake, pedals, throttle, wheel
    };
    using C = eControlType;
    using W = eSteeringType;
    for (const Case& c : {Case{C::throttle, W::accelerometer, {true, false, true, false}},
                          Case{C::pedal, W::virtual_wheel, {true, true, false, true}},
                          Case{C::pedal, W::accelerometer, {true, true, false, false}}}) {
        SCOPED_TRACE("control type " + std::to_string(static_cast<int>(c.control)) + ", steering type " +
                     std::to_string(static_cast<int>(c.steering)));
        GAME_SETTINGS::SetControlType(c.control);
        GAME_SETTINGS::SetSteeringType(c.steering);
        const std::vector<float> before = lefts();
        for (const char* name : {"HUD_EBRAKE", "HUD_GASPEDAL", "HUD_THROTTLEBAR_A", "HUD_STEERING"}) {
            engine::Transform* moved = hud->GetGameObject()->GetTransform()->Find(name);
            ASSERT_NE(moved, nullptr) << name;
            // A hit rectangle is a stored copy that does not follow its control. Moving the
            // control to the right therefore raises the left edge only if the rectangle is
            // rebuilt. Moves add up over the cases: the pedals are not rebuilt in the first case
            // and catch up with two moves in the second, which is why the check asks for greater
            // and not for an exact distance.
            moved->SetLocalPosition(moved->LocalPosition() + engine::Vector3(1.0f, 0.0f, 0.0f));
        }
        hud->pauseTouchAreaInit = false;
        hud->UpdateUIControllers();
        const std::vector<float> after = lefts();
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i] > before[i], c.rebuilt[i]) << "control " << i;
        EXPECT_TRUE(hud->pauseTouchAreaInit);
    }
}

TEST_F(DisplayInputTest, InitialisationBuildsTheTouchControlsAndTakesOrMakesThePauseMenu) {
    // Made before the display, so that the initialisation finds a menu in the scene and has no
    // need to make its own.
    auto* sceneMenu = GameObject::Create("PauseMenu")->AddComponent<PauseMenuController>();
    MakeDrivenRace(GameState::GameRunning);
    GameObject* root = hud->GetGameObject();
    EXPECT_EQ(hud->pauseMenuController.Get(), sceneMenu) << "the scene's menu";
    ASSERT_NE(hud->uiCamera.Get(), nullptr);
    EXPECT_EQ(hud->uiCamera->GetGameObject()->GetName(), engine::UiManager::kUICameraName);
    for (const char* name : {"HUD_EBRAKE/EBRAKE", "HUD_STEERING/STEERING", "HUD_GASPEDAL/GASPEDAL",
                             "HUD_THROTTLEBAR_A/THROTTLEBAR_ROOT/THROTTLEBAR_A", "HUD_THROTTLEBAR_B/THROTTLEBAR_ROOT/THROTTLEBAR_B"}) {
        EXPECT_NE(root->GetTransform()->Find(name), nullptr) << name;
    }
    // Their frame steps run in this order.
    const auto index = [root](const engine::Component* c) {
        const auto& all = root->Components();
        // A component that is not found, or a null one, gives the size of the list as its index.
        return std::find_if(all.begin(), all.end(), [c](const auto& each) { return each.get() == c; }) - all.begin();
    };
    const std::vector<long> order = {
        index(root->GetComponent<HandbrakeController>()), index(root->GetComponent<SteeringWheelController>()),
        index(root->GetComponent<ThrottleController>()), index(root->GetComponent<PedalController>())};
    // With the strict order checked below, this proves that all four exist: a missing one would
    // have the list size as its index, and the last index would then be at least that large.
    EXPECT_LT(order.back(), static_cast<long>(root->Components().size()));
    // is_sorted accepts equal neighbours, so adjacent_find rules them out. Two missing components
    // would share an index and be caught here.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) && std::adjacent_find(order.begin(), order.end()) == order.end());
    // The damage bar comes with the layout; the display's damage controller took it.
    const engine::Transform* bar = root->GetTransform()->Find(DamageController::DAMAGEBAR_NAME);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetGameObject()->GetComponent<engine::ProgressBar>(), nullptr);
    EXPECT_EQ(hud->damageController->DamageBar(), bar->GetGameObject()->GetComponent<engine::ProgressBar>());

    hud->Initialize();
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "already initialised; this call is ignored"));
    // The ignored call must not build the touch controls a second time, so the display still has
    // one of each kind checked here.
    EXPECT_EQ(root->GetComponents<HandbrakeController>().size(), 1u);

    // A display of its own camera keeps it; without a menu in the scene it makes one below itself.
    engine::Object::DestroyImmediate(sceneMenu->GetGameObject());
    // `hud` points to a removed object from here on, so the rest of the test works with `second`.
    // With the scene's menu gone too, the new display has none to find.
    engine::Object::DestroyImmediate(root);
    GameObject* other = GameObject::Create("INGAMEHUD");
    auto* second = other->AddComponent<HUDController>();
    auto* camera = GameObject::Create("OwnCamera")->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    second->uiCamera = camera;
    // Called before any frame has run, so what is checked up to the next Frame() comes from
    // Initialize() alone.
    second->Initialize();
    EXPECT_EQ(second->uiCamera.Get(), camera);
    ASSERT_NE(second->pauseMenuController.Get(), nullptr);
    EXPECT_EQ(second->pauseMenuController->GetGameObject()->GetTransform()->GetParent(), other->GetTransform());
    // A display without a damage controller gets one, which takes the bar when it starts.
    ASSERT_NE(second->damageController.Get(), nullptr);
    EXPECT_EQ(second->damageController->GetGameObject(), other);
    Frame();
    const engine::Transform* secondBar = other->GetTransform()->Find(DamageController::DAMAGEBAR_NAME);
    ASSERT_NE(secondBar, nullptr);
    EXPECT_EQ(second->damageController->DamageBar(), secondBar->GetGameObject()->GetComponent<engine::ProgressBar>());
}

} // namespace HUDController_input_test
