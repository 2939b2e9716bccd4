// The race controller on the car park track: creation, the wait for the display, the start
// sequence and the end sequence as timelines on the game clock, start positions, statistics,
// the winner rule, pause and resume, the replay start, and scenes that lack what a race needs.

#include "race/flow/GameController.h"

#include "content/tracks/TRACKS.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/plugin/VxCore.h"
#include "input/HandbrakeController.h"
#include "input/PedalController.h"
#include "input/SteeringWheelController.h"
#include "input/ThrottleController.h"
#include "race/dressing/AnimateCrowd.h"
#include "race/camera/CameraFollow.h"
#include "race/replay/EndOfReplay.h"
#include "race/track/EnvironmentOcclusionSystem.h"
#include "race/flow/GameIntro.h"
#include "race/flow/LevelLoading.h"
#include "race/replay/Recorder.h"
#include "race/camera/ReplayCameraController.h"
#include "race/flow/Timer.h"
#include "screens_race/HUDController.h"
#include "screens_race/TutorialController.h"
#include "ui/FadeIn.h"
#include "ui/MusicBarController.h"
#include "ui/PopUpController.h"
#include "ui/UISoundController.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/display/DamageController.h"
#include "vehicle/score/SESSION.h"
#include "vehicle/ghost/snapShot.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"
#include "engine/data/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/SpriteText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game_controller_test {

using engine::GameObject;
using engine::Vector3;
using GameState = GameController::GameState;

/// Records the race messages that reach its object: "OnGameStart Start Game", "Cleanup", ...
class RaceMessageLog : public engine::MonoBehaviour {
    // Attached to the player car, the display and the letterbox, so that a test can tell which of
    // them a race message reached and how many times.
    ENGINE_CLASS(RaceMessageLog, engine::MonoBehaviour)
public:
    // Messages are sent by method name, so a handler missing from this list would not be found and
    // its entry would not appear.
    static void Describe(engine::ClassBuilder<RaceMessageLog>& c) {
        c.Method("OnGameStart", &RaceMessageLog::OnGameStart);
        c.Method("OnGamePause", &RaceMessageLog::OnGamePause);
        c.Method("OnGameResume", &RaceMessageLog::OnGameResume);
        c.Method("OnGameEnd", &RaceMessageLog::OnGameEnd);
        c.Method("Cleanup", &RaceMessageLog::Cleanup);
        c.Method("DoWideOut", &RaceMessageLog::DoWideOut);
    }
    // The method and the event name go into one string, so a right call with a wrong event does
    // not match the expected entry.
    void OnGameStart(const QvEvent& evt) { entries.push_back("OnGameStart " + evt.name); }
    void OnGamePause(const QvEvent& evt) { entries.push_back("OnGamePause " + evt.name); }
    void OnGameResume(const QvEvent& evt) { entries.push_back("OnGameResume " + evt.name); }
    void OnGameEnd(const QvEvent& evt) { entries.push_back("OnGameEnd " + evt.name); }
    void Cleanup() { entries.emplace_back("Cleanup"); }
    void DoWideOut() { entries.emplace_back("DoWideOut"); }

    // Compares whole entries: "OnGamePause" alone does not match "OnGamePause Pause Game".
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }
    bool Has(const std::string& entry) const { return Count(entry) > 0; }

    std::vector<std::string> entries;
};

/// A step of a timeline: from `at` game seconds on the race is in `state` (`orLater`: in
/// that state or a later one) and `done` holds; one frame before, the race was still in the
/// previous row's state and `done` did not hold yet. `act` is what the test itself does at
/// that moment (the intro's or the count-down's end, the finish).
struct Row {
    // Counted from the base time given to RunTimeline, not from the previous row.
    float at;
    GameState state;
    const char* what;
    // Runs at the row's time, before the state and `done` are checked, so both see its effect.
    std::function<void()> act = {};
    // Also called one frame earlier, where it must be false; it has to cope with objects that do
    // not exist yet.
    std::function<bool()> done = {};
    bool orLater = false;
};

class GameControllerTest : public drift::testing::PlayerCarTest {
protected:
    /// Real seconds of a frame: 0.1 game seconds at time scale 2, five physics steps.
    static constexpr double kFrameReal = 0.05;
    // Follows from the real frame length and the time scale: 0.05 s x 2 = 0.1 s. If one of them
    // changes, this has to change too, or the checks "one frame before" land on the wrong frame.
    static constexpr float kFrameGame = 0.1f;
    /// The smallest committed track, the car park (three sections).
    static constexpr const char* kTrackScene = "track_13";

    void SetUp() override {
        PlayerCarTest::SetUp();
        // These classes keep state outside the scene, such as the level name to load and the
        // current popup, which would otherwise carry over from the test before.
        LevelLoading::ResetForTesting();
        PopUpController::ResetForTesting();
        VxCore::ResetForTesting();
        UISoundController::ResetForTesting();
        // A small stand-alone scene takes the place of the results screen. It counts its loads,
        // which lets the end sequence tests tell one hand-over from two.
        engine::SceneManager::RegisterScene("race_results", [this] {
            ++resultsLoads;
            GameObject::Create("RESULTS");
        });
        log.Clear();
    }
    void TearDown() override {
        // The fixture below is torn down first; the shared state is cleared after it, in the
        // reverse order of SetUp, so nothing that teardown does to it reaches the next test.
        PlayerCarTest::TearDown();
        UISoundController::ResetForTesting();
        VxCore::ResetForTesting();
        PopUpController::ResetForTesting();
        LevelLoading::ResetForTesting();
    }

    // ---- A race on the car park ----

    /// Loads the track, a display (initialising itself in its start when `displayReady`) and
    /// the race object in `mode`; `beforeRace` runs between the scene load and the race
    /// object's creation.
    void MakeTrackRace(ePlayMode mode, bool displayReady = true, const std::function<void()>& beforeRace = {}) {
        // Mode and game state are set before the race object exists, since its creation and set-up
        // choose by them. The game state also serves later as the previous scene that the results
        // remember.
        GameManager::Instance().SetPlayMode(mode);
        GameManager::Instance().SetGameState(eGameState::gamestate_track_13);
        engine::InstallSceneFiles();
        drift::content::LoadBareTrackScene(kTrackScene); // the test's own race and display take its race's place
        CONST::TRACK_TYPE = eTrack::parking;
        sound = UISoundController::Instance();
        // The display has to stand before the race starts: a race that finds none stays inactive,
        // even if one is added later.
        MakeDisplay(displayReady);
        if (beforeRace) beforeRace();
        // The creation steps run inside this call. The set-up waits for a frame in which the
        // display is ready.
        race = GameObject::Create("Race")->AddComponent<GameController>();
        // The raw pointer dangles once the results scene has replaced the track; the handle turns
        // null and can be asked.
        raceHandle = race;
    }

    /// A display as the race reads it: combo controller, damage bar, music bar, the race clock
    /// on its time text and the letterbox object. Without `ready` the damage bar is held back,
    /// so the display does not initialise until CompleteDisplay.
    void MakeDisplay(bool ready) {
        GameObject* display = GameObject::Create("INGAMEHUD");
        hud = display->AddComponent<HUDController>();
        hud->m_comboContoller = display->AddComponent<ComboController>();
        // The one part held back. With it missing the display stays uninitialised, which is how a
        // test keeps the race waiting for as long as it likes.
        if (ready) hud->damageController = display->AddComponent<DamageController>();
        hud->m_prevMusicBar = display->AddComponent<MusicBarController>();
        // Sits on the display itself, while the letterbox gets a log of its own, so the messages
        // to the two can be told apart.
        displayLog = display->AddComponent<RaceMessageLog>();
        GameObject* time = GameObject::Create("TEXT_TIME");
        time->GetTransform()->SetParent(display->GetTransform(), false);
        time->AddComponent<engine::SpriteText>();
        timer = time->AddComponent<Timer>();
        hud->timerRef = timer;
        GameObject* letterbox = GameObject::Create("CINEMATIC");
        letterbox->GetTransform()->SetParent(display->GetTransform(), false);
        letterboxLog = letterbox->AddComponent<RaceMessageLog>();
        hud->cinematicGO = letterbox;
    }
    /// Gives the held-back damage bar to the display, which then initialises, as a display
    /// built by code does.
    void CompleteDisplay() {
        hud->damageController = hud->GetGameObject()->AddComponent<DamageController>();
        // Called by hand, because the display's own start may have passed by the time the missing
        // part arrives.
        hud->Initialize();
    }

    /// The first frame, which runs the race set-up; its game time starts the timelines.
    float StartUp() {
        Frame(kFrameReal);
        player = race->GetPlayer();
        // An EXPECT and not an ASSERT, because a fatal assertion can only be used in a function
        // that returns void. The null check below then keeps the helper from crashing.
        EXPECT_NE(player, nullptr);
        if (player) {
            // The car exists only after the set-up, so its log starts here and holds no messages
            // from the set-up frame.
            playerLog = player->GetGameObject()->AddComponent<RaceMessageLog>();
            recorder = player->recRef.Get();
        }
        // The time after the frame is returned, so row 0 of a timeline describes the state right
        // after the set-up.
        return Now();
    }

    /// The race running: the intro ended at once, then the fades and the display's count-down
    /// ran their course.
    void StartRacing() {
        StartUp();
        EndIntro();
        // Three seconds of fade to black and two of fade from black lead to the count-down.
        RunTo(Now() + 5.0f);
        EXPECT_EQ(race->gameCurrentState, GameState::GameCountDown);
        // The count-down lasts eight seconds, so a race runs 13 s after its intro ends.
        RunTo(Now() + 8.0f);
        EXPECT_EQ(race->gameCurrentState, GameState::GameRunning);
    }

    /// What the intro does when its last point ends (unless it already did).
    void EndIntro() {
        // The tutorial has no intro and the skip switch ends it in the set-up frame. A second
        // "StartSequence1" would then start the sequence again.
        if (race->gameCurrentState != GameState::GameIntro) return;
        // The intro is removed before the message, so it cannot end by itself later and send the
        // same message again.
        if (GameIntro* intro = race->m_introInstnace.Get()) engine::Object::DestroyImmediate(intro);
        race->GetGameObject()->SendMessage("StartSequence1");
    }
    void Send(const char* method, const char* eventName) {
        // The event lives on the stack, so receivers can use it during the call but must copy what
        // they want to keep.
        GameEvent evt(eventName);
        // The cast picks the reflected base pointer explicitly, which is the form the message
        // argument is wrapped in.
        race->GetGameObject()->SendMessage(method, engine::Value(static_cast<engine::Reflected*>(&evt)));
    }

    static float Now() { return engine::Time::GameTime(); }
    // Runs whole frames until the time is reached. The margin of 0.001 s absorbs rounding: ten
    // frames of 0.1 s may add up to slightly less than 1, and without it an eleventh would run.
    // The game clock must be moving; with the time scale at 0 the loop would not end.
    void RunTo(float gameTime) {
        while (Now() < gameTime - 0.001f) Frame(kFrameReal);
    }

    // Walks the rows in time order and pins each change to a single frame. For a base of 20 and a
    // row at 4 it checks the old state at 23.9, runs one more frame, performs the row's action and
    // checks the new state at 24.0. A change that comes a frame early fails the first check, one
    // that comes late fails the second. Rows must be sorted by time, since the clock cannot go
    // back.
    void RunTimeline(float base, GameState before, const std::vector<Row>& rows) {
        GameState previous = before;
        bool previousOrLater = false;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            // A row at 0 describes the present moment, so there is no earlier frame left to check.
            if (row.at > 0.0f) {
                RunTo(base + row.at - kFrameGame);
                ExpectState(previous, previousOrLater, "one frame before");
                if (row.done) {
                // Without this a condition that was true all along would pass and prove nothing
                // about the step.
                EXPECT_FALSE(row.done()) << "one frame before";
            }
            }
            RunTo(base + row.at);
            // The state one frame before was checked without the action, so a change seen now
            // comes from the action or from this frame.
            if (row.act) row.act();
            ExpectState(row.state, row.orLater, "at its time");
            if (row.done) {
                EXPECT_TRUE(row.done()) << "at its time";
            }
            // The row just reached becomes the state that must hold until one frame before the
            // next row.
            previous = row.state;
            previousOrLater = row.orLater;
        }
    }
    void ExpectState(GameState expected, bool orLater, const char* when) const {
        // Asked through the handle, because reading the raw pointer of a destroyed controller
        // would be undefined. A fatal failure here leaves this helper, not the test that called
        // it.
        ASSERT_NE(raceHandle.Get(), nullptr) << when;
        const int state = static_cast<int>(race->gameCurrentState);
        if (orLater) {
            EXPECT_GE(state, static_cast<int>(expected)) << when;
        } else {
            EXPECT_EQ(state, static_cast<int>(expected)) << when;
        }
    }

    /// The car stands on the marker (within the settling of its suspension).
    static bool AtMarker(const carBase* car, const GameObject* marker) {
        // A missing car or marker counts as "not there", so callers can pass the result of a
        // failed search.
        if (!car || !marker) return false;
        const Vector3 a = car->GetTransform()->Position();
        const Vector3 b = marker->GetTransform()->Position();
        // Measures on the ground plane and leaves out the height, because the suspension lets the
        // car sink or rise while it settles.
        return std::hypot(a.x - b.x, a.z - b.z) < 0.2f;
    }
    // Null before StartUp has found the player, so it can be called at that stage too.
    engine::Rigidbody* PlayerBody() const { return player ? player->GetComponent<engine::Rigidbody>() : nullptr; }

    /// The chase camera on "Main Camera" follows the player's camera node.
    bool ChaseCameraFollows() const {
        // Looks along the whole chain: the camera object, its follow component, the node it
        // targets, and that node's parent, which must be the player's car. A missing link gives
        // false instead of a crash, since a timeline also asks one frame before the chase camera
        // is set up.
        const GameObject* camera = GameObject::Find("Main Camera");
        const CameraFollow* follow = camera ? camera->GetComponent<CameraFollow>() : nullptr;
        const engine::Transform* node = follow ? follow->target.Get() : nullptr;
        return node && follow->IsActive() && follow->playerRef.Get() == player &&
               node->GetGameObject()->CompareTag("cameraNode") && node->GetParent() == player->GetTransform() &&
               (node->LocalPosition() - Vector3(0.0f, 9.0f, -10.0f)).Magnitude() < 0.001f;
    }
    // The recorder is picked up in StartUp; before that the answer is false.
    bool IsPlayingBack() const { return recorder && recorder->State() == eRecorderState::state_playing; }

    GameController* race = nullptr;
    engine::Handle<GameController> raceHandle;
    carController* player = nullptr;
    Recorder* recorder = nullptr;
    Timer* timer = nullptr;
    UISoundController* sound = nullptr;
    RaceMessageLog* playerLog = nullptr;
    RaceMessageLog* displayLog = nullptr;
    RaceMessageLog* letterboxLog = nullptr;
    int resultsLoads = 0;
};

// ---- Creation and the wait for the display ----

TEST_F(GameControllerTest, TheCreationStepsRunInTheCreationCallAndTheSetUpWaitsForTheDisplay) {
    // Stored before the race exists, because the camera mode is read during its creation. The
    // value 3 differs from the default, so a mode that was not read would show.
    PlayerPrefsExt::SetInt(CONST::KEY_CAMERA_LEVEL, 3);
    // The display is made without its damage bar, which separates the creation steps from the
    // set-up that follows the display.
    MakeTrackRace(ePlayMode::playmode_career, false);
    // Before any frame: name, race time of the track, camera mask and mode, black screen, crowd.
    EXPECT_EQ(race->GetGameObject()->GetName(), "GameController");
    EXPECT_EQ(GameController::GetInstance(), race);
    // Compared with the track table, not with a number, so a change of the table does not break
    // the test.
    EXPECT_EQ(CONST::RACE_TIME, TRACKS::GetTrackSpec(eTrack::parking).m_raceTime);
    EXPECT_EQ(GameObject::Find("Main Camera")->GetComponent<engine::Camera>()->CullingMask(),
              GameController::kMainCameraCullingMask);
    EXPECT_EQ(CONST::CAMERA_MODE, eCameraMode::High);
    ASSERT_NE(race->blackScreen.Get(), nullptr);
    // The argument asks for inactive children too, so the component is found in whatever state the
    // black screen is in.
    const FadeIn* fade = race->blackScreen->GetComponentInChildren<FadeIn>(true);
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->IsEnabled()); // black at once, no fade
    EXPECT_NE(race->GetComponent<AnimateCrowd>(), nullptr);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::SleepTimeout::NeverSleep);
    // No car yet: cars belong to the set-up, which has to wait for the display.
    EXPECT_EQ(race->GetPlayer(), nullptr);

    // The display is not ready: nothing is built however many frames pass.
    Frames(10, kFrameReal);
    // One second of game time has passed, and the race still has neither a player nor checkpoints.
    EXPECT_EQ(race->gameCurrentState, GameState::GameInactive);
    EXPECT_FALSE(race->isInit);
    EXPECT_EQ(race->GetPlayer(), nullptr);
    EXPECT_TRUE(race->Checkpoints().empty());

    // The first frame in which it is: the track, the cars, the sections, the intro.
    CompleteDisplay();
    // A single frame has to be enough once the display is ready; the whole set-up happens in it.
    Frame(kFrameReal);
    EXPECT_TRUE(race->isInit);
    EXPECT_EQ(race->gameCurrentState, GameState::GameIntro);
    ASSERT_NE(race->GetPlayer(), nullptr);
    EXPECT_FALSE(race->Checkpoints().empty());
    EXPECT_NE(race->OcclusionSystem(), nullptr);
    EXPECT_NE(race->m_introInstnace.Get(), nullptr);
    // Waiting is a normal condition, so neither the ten idle frames nor the late start may log an
    // error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(GameControllerTest, TheStoredCameraModeDefaultsToOneAndAValueOutOfRangeIsWarnedAbout) {
    struct CameraCase {
        const char* name;
        int stored; // -100: nothing stored
        eCameraMode mode;
        bool warned;
    };
    // The last row stores 7, which is no mode: it must end in the same mode as "nothing stored",
    // with a warning to tell the two apart.
    const CameraCase cases[] = {
        {"nothing stored", -100, eCameraMode::Hood, false},
        {"low", 0, eCameraMode::Low, false},
        {"high", 3, eCameraMode::High, false},
        {"out of range", 7, eCameraMode::Hood, true},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One controller can exist at a time and a second removes its own object, so the old one
        // has to go before the next case creates its own.
        engine::Object::DestroyImmediate(controller->GetGameObject());
        PlayerPrefsExt::DeleteKey(CONST::KEY_CAMERA_LEVEL);
        if (c.stored != -100) PlayerPrefsExt::SetInt(CONST::KEY_CAMERA_LEVEL, c.stored);
        // Cleared to a value that no case expects, so a mode left from the case before cannot
        // pass.
        CONST::CAMERA_MODE = eCameraMode::None;
        log.Clear();
        controller = GameObject::Create("Race")->AddComponent<GameController>();
        // No frame is needed before this check: the mode is set within the creation call.
        EXPECT_EQ(CONST::CAMERA_MODE, c.mode);
        EXPECT_EQ(log.HasContaining(engine::LogLevel::Warning, "stored camera mode"), c.warned);
    }
}

// ---- Start sequence ----

TEST_F(GameControllerTest, ACareerRaceStartsThroughIntroFadesAndCountDownOnTheGameClock) {
    // The rows follow the start of a race with an intro. The test ends the intro itself at 2 s, so
    // the later times are 2 + 3 = 5 for the end of the fade to black, 5 + 2 = 7 for the count-down
    // and 7 + 8 = 15 for the race.
    MakeTrackRace(ePlayMode::playmode_career);
    const float t0 = StartUp();
    RunTimeline(t0, GameState::GameInactive,
                {
                    {0.0f, GameState::GameIntro, "the set-up starts the intro and the music behind the black screen",
                     {},
                     [&] {
                         // The fade must still be absent here, since it belongs to the end of the
                         // intro.
                         return race->m_introInstnace.Get() && race->blackScreen.Get() && !race->fadeIn.Get() &&
                                sound->CurrentMusic() == "game";
                     }},
                    {1.0f, GameState::GameIntro, "the black screen goes after 1 s", {},
                     [&] { return !race->blackScreen.Get(); }},
                    {2.0f, GameState::GameIntroFade, "the intro ends: the letterbox goes, the fade to black comes",
                     [&] { EndIntro(); }, [&] { return race->fadeIn.Get() && letterboxLog->Has("DoWideOut"); }},
                    {5.0f, GameState::GameCountDownFade, "3 s later: chase camera, driving controls, fade from black",
                     {},
                     [&] {
                         // The session's start time is taken at this step, 5 s in, and not when
                         // the race starts running at 15 s; play time is measured from here.
                         return race->fadeOut.Get() && !race->fadeIn.Get() && ChaseCameraFollows() &&
                                hud->IsHUDShown() && !hud->IsCinematicView() &&
                                std::abs(SESSION::START_TIME - (t0 + 5.0f)) < 0.001f;
                     }},
                    {7.0f, GameState::GameCountDown, "2 s later the count-down starts and the fade has gone", {},
                     [&] { return !race->fadeOut.Get(); }},
                    {15.0f, GameState::GameRunning, "8 s later the display's count-down starts the race and its clock",
                     {},
                     [&] {
                         // Exactly one start message: a repeated one would reach the car twice.
                         return timer->IsTimerRunning() && playerLog->Count("OnGameStart Start Game") == 1 &&
                                hud->ShownCountDownStep() == 0;
                     }},
                });
}

TEST_F(GameControllerTest, TheTutorialGoesStraightToItsFadesAndStartsWithoutCountDownOrClock) {
    // The tutorial has no intro, so the timeline begins with the fade to black: 3 s for that fade,
    // 2 s for the next, and the race runs at 5 s, 10 s earlier than in the career test.
    MakeTrackRace(ePlayMode::playmode_tutorial);
    const float t0 = StartUp();
    const GameObject* tutorialObject = GameObject::Find("TutorialController");
    // The tutorial controller is made by the set-up, so it is looked up after StartUp; the pointer
    // is needed in the conditions below.
    ASSERT_NE(tutorialObject, nullptr);
    const TutorialController* tutorial = tutorialObject->GetComponent<TutorialController>();
    ASSERT_EQ(race->tutorialController.Get(), tutorial);
    RunTimeline(t0, GameState::GameInactive,
                {
                    {0.0f, GameState::GameIntroFade, "no intro: from 0 straight to the fade to black, menu music", {},
                     [&] {
                         return !race->m_introInstnace.Get() && race->fadeIn.Get() && sound->CurrentMusic() == "menu";
                     }},
                    {1.0f, GameState::GameIntroFade, "the black screen still lasts 1 s", {},
                     [&] { return !race->blackScreen.Get(); }},
                    {3.0f, GameState::GameCountDownFade, "the display hides, the tutorial's cameras and popup come", {},
                     [&] {
                         // Null until the popup is shown, so the conditions after it are reached
                         // only when there is one.
                         const PopUpController::InfoPopup* popup = PopUpController::CurrentPopup();
                         return !hud->IsHUDShown() && tutorial->CameraSystemInitCount() == 1 && popup &&
                                popup->titleText == "TUTORIAL" && popup->bodyText.find("TUTORIAL") != std::string::npos;
                     }},
                    {5.0f, GameState::GameRunning, "no count-down: \"Start Game\" at once, the clock is not restarted",
                     {}, [&] { return playerLog->Has("OnGameStart Start Game") && !timer->IsTimerRunning(); }},
                });
}

TEST_F(GameControllerTest, TheSkipSwitchMakesBothFadesInstantButKeepsTheBlackScreenForOneSecond) {
    // The switch is set before the race exists, because the intro already ends within the set-up
    // frame.
    CHEATS::s_skipCountDown = true;
    MakeTrackRace(ePlayMode::playmode_career);
    const float t0 = StartUp();
    // Since the base state is still the inactive one, row 0 shows that intro, intro fade and the
    // step to the next fade all fit in the first frame. The black screen runs on its own timer and
    // is not shortened.
    RunTimeline(t0, GameState::GameInactive,
                {
                    // The intro ends on its first step, in the set-up frame, and its fade takes 0 s.
                    {0.0f, GameState::GameCountDownFade, "the intro and the intro fade take 0 s", {},
                     [&] { return !race->m_introInstnace.Get() && !race->fadeIn.Get() && race->fadeOut.Get(); }},
                    {0.1f, GameState::GameRunning, "the count-down fade takes 0 s and the count-down is skipped", {},
                     [&] {
                         // The race clock must run although the count-down that starts it in a
                         // normal race was skipped.
                         return !race->fadeOut.Get() && playerLog->Count("OnGameStart Start Game") == 1 &&
                                timer->IsTimerRunning();
                     }},
                    {1.0f, GameState::GameRunning, "the black screen goes after 1 s all the same", {},
                     [&] { return !race->blackScreen.Get(); }},
                });
}

// ---- Start positions ----

TEST_F(GameControllerTest, EachPlayModeStartsItsCarsOnTheirMarkers) {
    enum class Opponent { none, ghost, remote };
    struct StartCase {
        const char* name;
        ePlayMode mode;
        CHEATS::eDebugMode debug;
        GameKitSessionMode session;
        int playerStart;
        Opponent opponent;
    };
    // The first and the fourth row share the tournament mode. Recording puts the player at start 1
    // with no opponent, while the normal tournament gives start 1 to the ghost and start 2 to the
    // player. In multiplayer the session decides: the server stands at 1 and the client at 2.
    const StartCase cases[] = {
        {"recording ghost runs in a tournament", ePlayMode::playmode_tournament, CHEATS::eDebugMode::RecordingAI,
         GameKitSessionMode::Server, 1, Opponent::none},
        {"multiplayer server", ePlayMode::playmode_multiplayer, CHEATS::eDebugMode::None, GameKitSessionMode::Server,
         1, Opponent::remote},
        {"multiplayer client", ePlayMode::playmode_multiplayer, CHEATS::eDebugMode::None, GameKitSessionMode::Client,
         2, Opponent::remote},
        {"tournament", ePlayMode::playmode_tournament, CHEATS::eDebugMode::None, GameKitSessionMode::Server, 2,
         Opponent::ghost},
        {"career", ePlayMode::playmode_career, CHEATS::eDebugMode::None, GameKitSessionMode::Server, 1,
         Opponent::none},
        {"practice", ePlayMode::playmode_practice, CHEATS::eDebugMode::None, GameKitSessionMode::Server, 1,
         Opponent::none},
        {"tutorial", ePlayMode::playmode_tutorial, CHEATS::eDebugMode::None, GameKitSessionMode::Server, 1,
         Opponent::none},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Debug mode and session are set before the race is made, because the set-up places the
        // cars by them.
        CHEATS::s_debugMode = c.debug;
        CONST::SESSION_MODE = c.session;
        // A fresh track is loaded for each case, so cars and markers from the case before are not
        // found again.
        MakeTrackRace(c.mode);
        StartUp();
        const GameObject* start1 = race->StartPosition1();
        const GameObject* start2 = race->StartPosition2();
        ASSERT_TRUE(start1 && start2);
        // The opponent is expected on whichever marker the player does not have, so one column
        // describes both positions.
        const GameObject* mine = c.playerStart == 1 ? start1 : start2;
        const GameObject* theirs = c.playerStart == 1 ? start2 : start1;
        EXPECT_TRUE(AtMarker(player, mine));
        EXPECT_LT(engine::Quaternion::Angle(player->GetTransform()->Rotation(), mine->GetTransform()->Rotation()),
                  1.0f);
        // Checked in both directions: a ghost has to exist in its own row and must be missing in
        // the others.
        EXPECT_EQ(race->GetAI() != nullptr, c.opponent == Opponent::ghost);
        EXPECT_EQ(race->GetRemoteCar() != nullptr, c.opponent == Opponent::remote);
        if (c.opponent == Opponent::ghost) {
            EXPECT_TRUE(AtMarker(race->GetAI(), theirs));
        }
        if (c.opponent == Opponent::remote) {
            EXPECT_TRUE(AtMarker(race->GetRemoteCar(), theirs));
        }
        EXPECT_EQ(GameObject::Find("NtTimer") != nullptr, c.mode == ePlayMode::playmode_multiplayer);
        // Clears the debug mode, so the recording set in the first row does not reach the next
        // one.
        CHEATS::ResetForTesting();
    }
}

TEST_F(GameControllerTest, ATournamentTakesTheGhostsFinalScoreAtTheStartAndRunsOnWithoutARecord) {
    // The car park has no leader records: the race's read fails. The second case then gives
    // the ghost a run of its own, ending at 1001 points (car park, medium: 0.35).
    GAME_SETTINGS::SetGameDifficulty(eGameDifficulty::medium);
    for (bool withRun : {false, true}) {
        SCOPED_TRACE(withRun ? "a run ending at 1001" : "no record");
        MakeTrackRace(ePlayMode::playmode_tournament);
        // The text field is not part of the fixture's display. It is added before the set-up so
        // that the race has a place to show the ghost's score.
        hud->opponentTotalScoreText = GameObject::Create("TEXT_TOTAL_SCORE_OPPONENT")->AddComponent<engine::SpriteText>();
        // Clears what loading the track logged, so the error looked for below comes from the
        // set-up.
        log.Clear();
        StartUp();
        AICar* ghost = race->GetAI();
        ASSERT_NE(ghost, nullptr);
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Replay not found! Check in REPLAYS for errors!"));
        const engine::Transform* start = race->StartPosition1()->GetTransform();
        if (withRun) {
            // Writes a run into the ghost's own replay after the failed read and before the race
            // starts, which is when the score is taken.
            Replay& replay = ghost->m_replayer->CurrentReplay();
            for (int k = 0; k < 100; ++k) {
                auto snap = std::make_unique<snapShot>();
                // Moves 4 units forward per snapshot, 396 in all, so a ghost that plays the run
                // clearly leaves its marker.
                snap->pos(start->Position() + start->Forward() * (4.0f * static_cast<float>(k)));
                snap->rot(start->Rotation());
                // The last snapshot carries the final score. The others rise in tens to 980, so a
                // score taken from the wrong snapshot gives another result.
                snap->score = k == 99 ? 1001 : 10 * k;
                // The count grows with each stored snapshot; the replay would not see entries
                // beyond it.
                replay.m_arSnapshots[static_cast<std::size_t>(replay.m_nbSnaps++)] = std::move(snap);
            }
        }
        EndIntro();
        // 5 s of fades and 8 s of count-down after the intro.
        RunTo(Now() + 13.0f);
        ASSERT_EQ(race->gameCurrentState, GameState::GameRunning);
        // 1001 x 0.35 = 350.35, which is cut to 350.
        EXPECT_EQ(SESSION::STAT.OPPONENT_SCORE, withRun ? 350 : 0);
        RunTo(Now() + 5.0f);
        EXPECT_EQ(AtMarker(ghost, race->StartPosition1()), !withRun) << "without a run the ghost stays at start 1";
        EXPECT_EQ(!hud->opponentTotalScoreText->Text().empty(), withRun) << "no score is shown without a run";
        // The race ends as usual.
        player->OnFinishRace();
        // The cars are reset 7 s after the finish, and the ghost's part ends there; the replay
        // follows 3 s later.
        RunTo(Now() + 7.0f);
        EXPECT_EQ(ghost->State(), AICar::eAIState::state_end);
        RunTo(Now() + 3.0f);
        EXPECT_EQ(race->gameCurrentState, GameState::GameReplay);
    }
}

TEST_F(GameControllerTest, TheSpawnSwitchMovesStartOneAndShowsEverySectionAtTheCountDownFade) {
    struct SpawnCase {
        const char* name;
        bool spawnNode;
        // One digit per section of the track, 1 for visible: "110" hides the third.
        const char* sectionsAtFade;
    };
    const Vector3 spawnAt(12.0f, 0.5f, -30.0f);
    const engine::Quaternion spawnTurn = engine::Quaternion::Euler(0.0f, 75.0f, 0.0f);
    for (const SpawnCase& c : {SpawnCase{"normal start", false, "110"}, SpawnCase{"spawn switch", true, "111"}}) {
        SCOPED_TRACE(c.name);
        CHEATS::ResetForTesting();
        // The node is made between the scene load and the race, so it belongs to the new scene and
        // is there when the race reads the switch.
        MakeTrackRace(ePlayMode::playmode_career, true, [&] {
            if (!c.spawnNode) return;
            GameObject* node = GameObject::Create("SpawnHere");
            node->GetTransform()->SetPositionAndRotation(spawnAt, spawnTurn);
            CHEATS::s_carSpawnNode = node;
        });
        log.Clear();
        StartUp();
        // In the normal case there is no such object; the search gives null and AtMarker answers
        // false, as expected.
        EXPECT_EQ(AtMarker(player, GameObject::Find("SpawnHere")), c.spawnNode);
        // True in both cases: the switch moves the marker of start 1 to the node, and the car goes
        // to the marker as usual.
        EXPECT_TRUE(AtMarker(player, race->StartPosition1()));
        EXPECT_EQ(log.HasContaining(engine::LogLevel::Info, "New Spawn Position"), c.spawnNode);
        EndIntro();
        // The fade to black takes 3 s, and the sections are shown or hidden when it ends.
        RunTo(Now() + 3.0f);
        ASSERT_EQ(race->gameCurrentState, GameState::GameCountDownFade);
        std::string shown;
        for (const EnvironmentSection& section : race->OcclusionSystem()->m_sections)
            shown += section.isVisible ? '1' : '0';
        EXPECT_EQ(shown, c.sectionsAtFade);
    }
}

// ---- Pause, resume, volume ----

TEST_F(GameControllerTest, PauseAndResumeReachTheCarsClockMusicAndDisplayAndAPauseRepeats) {
    MakeTrackRace(ePlayMode::playmode_career);
    StartRacing();
    // Sent to the race object, which has to pass it on to the car, the clock and the music; the
    // checks below look at each of them.
    Send("OnGamePause", GameEvent::PAUSE_GAME);
    EXPECT_EQ(race->gameCurrentState, GameState::GamePaused);
    EXPECT_FALSE(timer->IsTimerRunning());
    EXPECT_FALSE(sound->IsMusicPlaying());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f); // the player car stops the clock
    // Paused again: everything is sent again.
    Send("OnGamePause", GameEvent::PAUSE_GAME);
    EXPECT_EQ(race->gameCurrentState, GameState::GamePaused);
    // The second pause finds the race already paused. It keeps the state but is passed on again,
    // so the car has two entries.
    EXPECT_EQ(playerLog->Count("OnGamePause Pause Game"), 2);
    // No delayed call and no race time pass while paused.
    const float pausedAt = Now();
    // Counts frames, because RunTo waits for a game time that cannot come while the clock stands
    // still.
    Frames(20, kFrameReal);
    EXPECT_EQ(Now(), pausedAt);

    Send("OnGameResume", GameEvent::RESUME_GAME);
    EXPECT_EQ(race->gameCurrentState, GameState::GameRunning);
    EXPECT_TRUE(timer->IsTimerRunning());
    EXPECT_TRUE(sound->IsMusicPlaying());
    // Back to the race's own scale of 2, not to 1.
    EXPECT_EQ(engine::Time::TimeScale(), 2.0f);
    EXPECT_TRUE(playerLog->Has("OnGameResume Resume Game"));
    EXPECT_TRUE(displayLog->Has("OnGameResume Resume Game"));
}

TEST_F(GameControllerTest, TheVolumeListenerLivesFromTheSetUpToTheCleanUp) {
    MakeTrackRace(ePlayMode::playmode_career);
    // The race object exists but no frame has run, so the listener must not be registered yet.
    VxCore::Instance().OnVolumeChange();
    EXPECT_EQ(sound->VolumeAdjustCount(), 0); // not before the set-up
    StartUp();
    VxCore::Instance().OnVolumeChange();
    // One change, one adjustment: a listener registered twice would count 2.
    EXPECT_EQ(sound->VolumeAdjustCount(), 1);
    race->CleanUpLevel();
    VxCore::Instance().OnVolumeChange();
    // Still 1: the clean-up took the listener away, although the controller itself is still there.
    EXPECT_EQ(sound->VolumeAdjustCount(), 1);
}

// The touch controls built their hit rectangles when they started; the count-down fade and
// every screen-size change from the set-up to the clean-up rebuild them where the controls are.
TEST_F(GameControllerTest, TheTouchControlsHitRectanglesAreRebuiltAtTheCountDownFadeAndOnAScreenResize) {
    // Restores the screen size when the test ends, also when a fatal assertion leaves it early;
    // otherwise later tests would run in the resized window.
    struct ScreenBack {
        ~ScreenBack() { engine::Screen::ResetForTesting(); }
    } screenBack;
    MakeTrackRace(ePlayMode::playmode_career);
    StartUp();
    Frame(kFrameReal); // the controls' first frame
    // The controls are reached through their own handles, which are set once their first frame has
    // run.
    const HandbrakeController* ebrake = HandbrakeController::INSTANCE.Get();
    const PedalController* pedals = PedalController::INSTANCE.Get();
    const ThrottleController* throttle = ThrottleController::INSTANCE.Get();
    const SteeringWheelController* wheel = SteeringWheelController::INSTANCE.Get();
    ASSERT_TRUE(ebrake && pedals && throttle && wheel);
    // The left edge of each rectangle is enough to notice a rebuild, since the controls are moved
    // sideways and the window is made narrower.
    const auto lefts = [&] {
        return std::vector<float>{ebrake->ButtonRect().x, pedals->GasRect().x, throttle->ThrottleRect().x,
                                  wheel->SteeringRect().x};
    };
    // Moves the objects without telling the controls, so a rectangle stays at its old place until
    // something rebuilds it.
    const auto shiftControls = [&] {
        for (const char* name : {"HUD_EBRAKE", "HUD_GASPEDAL", "HUD_THROTTLEBAR_A", "HUD_STEERING"}) {
            engine::Transform* root = hud->GetGameObject()->GetTransform()->Find(name);
            ASSERT_NE(root, nullptr) << name;
            root->SetLocalPosition(root->LocalPosition() + engine::Vector3(1.0f, 0.0f, 0.0f));
        }
    };
    // What the core object does after a frame in which the window's size changed.
    const auto resize = [](int width, int height) {
        engine::Screen::SetResolution(width, height);
        VxCore::Instance().ForceResize();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool rebuilt;
    };
    // The steps build on each other and must keep their order. The shift in the first one changes
    // no rectangle; the second shows it, because the fade rebuilds them at the moved places. The
    // last one changes the size again, after the clean-up, and nobody may react.
    const std::vector<Step> steps = {
        {"moved during the intro: nothing rebuilds them", [&] { shiftControls(); Frame(kFrameReal); }, false},
        {"the count-down fade",
         [&] {
             EndIntro();
             RunTo(Now() + 3.0f);
             EXPECT_EQ(race->gameCurrentState, GameState::GameCountDownFade);
         },
         true},
        {"a narrower window", [&] { resize(960, 720); }, true},
        {"after the clean-up",
         [&] {
             race->CleanUpLevel();
             resize(1280, 720);
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::vector<float> before = lefts();
        step.act();
        const std::vector<float> after = lefts();
        // Asks for the same answer from each of the four controls, so one that is left out of a
        // rebuild is named by its number.
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i] != before[i], step.rebuilt) << "control " << i << " (e-brake, pedals, throttle, wheel)";
    }
}

// ---- End sequence ----

TEST_F(GameControllerTest, ACareerFinishFadesResetsReplaysAndLoadsTheResultsDirectly) {
    MakeTrackRace(ePlayMode::playmode_career);
    StartRacing();
    // A second of racing first, so that the finish does not fall on the frame in which the race
    // started.
    RunTo(Now() + 1.0f);
    const float e = Now();
    float recorded = 0.0f;
    // Measured from the finish: the fade to black comes at 4 s, the reset at 7 s, the replay at 10
    // s, and its fade is gone at 13 s. The race stays in the finished state until the replay
    // begins.
    RunTimeline(e, GameState::GameRunning,
                {
                    {0.0f, GameState::GameFinished, "the finish: scoring locked, statistics compiled",
                     [&] {
                         // Somewhere down the road, so that the reset to the start line shows.
                         player->GetTransform()->SetPosition(player->GetTransform()->Position() + Vector3(0, 0, 25));
                         player->OnFinishRace();
                     },
                     [&] { return playerLog->Has("Cleanup") && SESSION::END_TIME == e && !timer->IsTimerRunning(); }},
                    {4.0f, GameState::GameFinished, "4 s later the fade to black", {},
                     [&] { return race->fadeIn.Get() != nullptr; }},
                    {7.0f, GameState::GameFinished, "3 s later the cars stand on the start line, kinematic", {},
                     [&] {
                         // The car was moved 25 units down the road at the finish, so standing on
                         // the marker now means that it was put back. It is kinematic so that
                         // physics does not move it against the playback.
                         return AtMarker(player, race->StartPosition1()) && PlayerBody()->IsKinematic() &&
                                playerLog->Has("OnGameEnd Game Finished") && displayLog->Has("OnGameEnd Game Finished");
                     }},
                    {10.0f, GameState::GameReplay, "3 s later the replay", {},
                     [&] {
                         // Read inside the condition, because the length is needed after the
                         // timeline. The call one frame earlier stores a value too, and this one
                         // replaces it.
                         recorded = recorder->TotalRecordTime();
                         return IsPlayingBack() && race->fadeOut.Get() && !race->fadeIn.Get() &&
                                race->GetComponent<EndOfReplay>() && race->m_replayCameraController.Get() &&
                                hud->IsReplayView() && sound->CurrentMusic() == "replay" && sound->IsMusicLooped() &&
                                !GameObject::Find("End_Glow");
                     }},
                    {13.0f, GameState::GameReplay, "3 s later the fade from black goes", {},
                     [&] { return !race->fadeOut.Get(); }},
                });
    // Recording went on from the race start to the reset: 1 s of racing and 7 s after the finish
    // make about 8 s.
    EXPECT_GT(recorded, 7.0f); // from the start to the reset
    EXPECT_TRUE(PlayerBody()->IsKinematic());

    // The replay ends when the recording runs out.
    while (race->gameCurrentState == GameState::GameReplay && Now() < e + 60.0f) Frame(kFrameReal);
    // The loop above ends at the first frame outside the replay state, or after 60 s, in which
    // case the state check below fails.
    const float r = Now();
    EXPECT_EQ(race->gameCurrentState, GameState::GameEnding);
    EXPECT_FALSE(IsPlayingBack());
    // The replay began at e + 10, so the difference is its playing time. It has to match the
    // length of the recording.
    EXPECT_NEAR(r - (e + 10.0f), recorded, 0.5f);
    EXPECT_NE(race->fadeIn.Get(), nullptr);

    RunTo(r + 3.0f - kFrameGame);
    // One frame before the third second the results must not be loaded yet.
    EXPECT_EQ(resultsLoads, 0);
    RunTo(r + 3.0f);
    EXPECT_EQ(resultsLoads, 1);
    // Loading the results destroyed the track's race, so the raw pointer must not be used from
    // here on.
    EXPECT_EQ(raceHandle.Get(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->GetName(), "race_results");
    EXPECT_TRUE(LevelLoading::m_levelName().empty()); // not through the loader
    EXPECT_EQ(GameManager::Instance().GameState(), eGameState::gamestate_race_results);
}

TEST_F(GameControllerTest, APracticeFinishLeavesThroughTheLoaderSevenSecondsLaterWithoutReplay) {
    MakeTrackRace(ePlayMode::playmode_practice);
    StartRacing();
    RunTo(Now() + 1.0f);
    const float e = Now();
    // Without a replay the sequence is shorter: the fade comes at 4 s as in a career, and at 7 s
    // the race goes to its ending instead of resetting the cars.
    RunTimeline(e, GameState::GameRunning,
                {
                    {0.0f, GameState::GameFinished, "the finish", [&] { player->OnFinishRace(); }},
                    {4.0f, GameState::GameFinished, "4 s later the fade to black", {},
                     [&] { return race->fadeIn.Get() != nullptr; }},
                    {7.0f, GameState::GameEnding, "3 s later the results, through the loader", {},
                     [&] {
                         // The loader has been given the name but has not loaded the scene, so the
                         // count is still 0. The body that is not kinematic shows that the reset
                         // for a replay was left out.
                         return LevelLoading::m_levelName() == "race_results" && resultsLoads == 0 &&
                                !race->GetComponent<EndOfReplay>() && !IsPlayingBack() &&
                                !PlayerBody()->IsKinematic();
                     }},
                });
}

TEST_F(GameControllerTest, EndingTheReplayEarlyStillWaitsThreeSecondsAndLoadsTheResultsOnce) {
    struct SkipCase {
        const char* name;
        std::vector<float> endsAt; // seconds after the replay start
        bool throughWatcher;
    };
    // The first case ends the replay once by "Skip". The second sends "EndSequence3" twice in the
    // same frame and again one second later.
    const SkipCase cases[] = {
        {"a touch as the replay starts", {0.0f}, true},
        {"two ends together and a third a second later", {0.0f, 0.0f, 1.0f}, false},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The member counts over the whole test, so it starts again for each case.
        resultsLoads = 0;
        MakeTrackRace(ePlayMode::playmode_career);
        StartRacing();
        player->OnFinishRace();
        // The replay starts 10 s after the finish, as in the career timeline.
        const float replayAt = Now() + 10.0f;
        RunTo(replayAt);
        ASSERT_EQ(race->gameCurrentState, GameState::GameReplay);
        for (float at : c.endsAt) {
            RunTo(replayAt + at);
            race->GetGameObject()->SendMessage(c.throughWatcher ? "Skip" : "EndSequence3");
            // Holds after repeated ends too: the first one changes the state and the later ones
            // leave it there.
            EXPECT_EQ(race->gameCurrentState, GameState::GameEnding);
        }
        // The three seconds count from the first end. If the third end restarted them, the load
        // would come at 4 s and the check at 3 s would fail.
        RunTo(replayAt + 3.0f - kFrameGame);
        EXPECT_EQ(resultsLoads, 0);
        RunTo(replayAt + 3.0f);
        EXPECT_EQ(resultsLoads, 1);
        // A second hand-over would have made the results their own previous scene.
        EXPECT_EQ(GameManager::Instance().GamePrevState(), eGameState::gamestate_track_13);
        EXPECT_EQ(GameManager::Instance().GameState(), eGameState::gamestate_race_results);
        RunTo(replayAt + 6.0f);
        // Running on to 6 s leaves room for a second load, which the end at 1 s would have caused
        // at 4 s.
        EXPECT_EQ(resultsLoads, 1);
    }
}

// ---- Statistics, winner, replay start, spawn points ----

/// The fixture's bare race controller with the player car on flat ground and a race clock on
/// a display that never initialises: the end operations called one by one.
class GameControllerCarTest : public drift::testing::PlayerCarTest {
protected:
    void SetUp() override {
        PlayerCarTest::SetUp();
        MakeGround();
        car = MakeCar();
        // The controller built no race and so has no player; the end operations need the car to
        // read its damage and speed.
        controller->SetPlayer(car);
        GameObject* time = GameObject::Create("TEXT_TIME");
        timer = time->AddComponent<Timer>();
        // The game clock stops at 0.5 s, a value a float holds exactly.
        Frame(0.25);
        // The clock joins the display after its start: the display never initialises, so the
        // bare controller never builds a race of its own around the test's car.
        hud->timerRef = timer;
        // A round number from which the play time follows: 200 minus the time left.
        CONST::RACE_TIME = 200.0f;
    }

    static float Now() { return engine::Time::GameTime(); }

    carController* car = nullptr;
    Timer* timer = nullptr;
};

TEST_F(GameControllerCarTest, TheStatisticsFollowTheEndReason) {
    struct ScoreCase {
        const char* name;
        ePlayMode mode;
        const char* reason;
        std::int64_t points;
        float damage;
        float clock;      // the race clock's time left
        float sinceFade;  // game seconds from the count-down fade to the end
        float timeLeft;
        float raceTime;   // -1: the race clock's elapsed time
        bool timeUp;
        std::int64_t totalScore;
        int gain;
        int damagePercent;
    };
    // In the career rows a second left is worth 45 points and a percent of damage costs 50. The
    // low finish gives 40 + 2 x 45 = 130. 100000 points with 10 s left give 100450, less 40 x 50 =
    // 2000 for damage of 0.409. The gain is 10 for each whole thousand, so 98450 gives 980, and
    // 130 gives the minimum of 100. The practice rows halve the game time: 12.5 rounds to 12 and
    // 13.5 to 14.
    const ScoreCase cases[] = {
        {"time up scores nothing", ePlayMode::playmode_career, GameEvent::GAME_TIME_UP, 5000, 0.3f, 3.0f, 100.0f, 0.0f,
         200.0f, true, 0, 0, 30},
        {"leaving practice: half the game time, halves to even", ePlayMode::playmode_practice, GameEvent::PRACTICE_END,
         4000, 0.0f, 120.0f, 25.0f, 0.0f, 12.0f, false, 0, 0, 0},
        {"a practice finish keeps the untouched clock", ePlayMode::playmode_practice, GameEvent::GAME_FINISHED, 4000,
         0.0f, 120.0f, 27.0f, 120.0f, 14.0f, false, 0, 100, 0},
        {"a low finish still gains 100", ePlayMode::playmode_career, GameEvent::GAME_FINISHED, 40, 0.0f, 2.0f, 50.0f,
         2.0f, -1.0f, false, 130, 100, 0},
        {"damage above 1 counts as 100 %", ePlayMode::playmode_career, GameEvent::GAME_FINISHED, 100000, 1.7f, 10.0f,
         50.0f, 10.0f, -1.0f, false, 100450 - 5000, 950, 100},
        {"damage below 0 counts as none", ePlayMode::playmode_career, GameEvent::GAME_FINISHED, 100000, -0.2f, 10.0f,
         50.0f, 10.0f, -1.0f, false, 100450, 1000, 0},
        {"damage percent is truncated", ePlayMode::playmode_career, GameEvent::GAME_FINISHED, 100000, 0.409f, 10.0f,
         50.0f, 10.0f, -1.0f, false, 100450 - 2000, 980, 40},
    };
    ComboController* combo = hud->m_comboContoller.Get();
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the result of the case before, so a field that UpdateScore leaves out does not
        // pass with an old value.
        SESSION::ResetForTesting();
        GameManager::Instance().SetPlayMode(c.mode);
        CONST::TRACK_TYPE = eTrack::parking; // cash: whole thousands of the total x 10
        combo->m_totalPoints = c.points;
        combo->m_bestCombo = 1234;
        combo->m_longestDrift = 2.5f;
        combo->m_totalDrift = 17.25f;
        car->topSpeed = 88;
        car->offtrackCount = 3;
        car->damage = c.damage;
        timer->downTime = c.clock;
        // The time is set before the reset, and the finish rows then read it back as the time
        // left.
        timer->resetTime();
        // Dates the start back, so no frames have to run. With the clock at 0.5 s and 100 s of
        // racing it becomes -99.5, which a float holds exactly, so the times can be compared for
        // equality.
        SESSION::START_TIME = Now() - c.sinceFade;

        controller->UpdateScore(c.reason);
        EXPECT_EQ(SESSION::END_TIME, Now());
        EXPECT_EQ(SESSION::STAT.TIME_LEFT, c.timeLeft);
        EXPECT_EQ(SESSION::STAT.RACE_TIME, c.raceTime < 0.0f ? timer->raceTime() : c.raceTime);
        // Time up counts as 0 left and therefore as the full 200 s played, whatever the clock
        // showed.
        EXPECT_EQ(SESSION::STAT.PLAY_TIME, 200.0f - c.timeLeft);
        EXPECT_EQ(SESSION::IS_TIME_UP, c.timeUp);
        EXPECT_EQ(SESSION::STAT.VEHCLE_DMG, c.damagePercent);
        // Practice has its points checked in the race result; the other modes are checked by their
        // total score.
        if (c.mode != ePlayMode::playmode_practice) {
            EXPECT_EQ(SESSION::RECORD.TOTAL_SCORE, c.totalScore);
        } else {
            EXPECT_EQ(SESSION::RECORD.RACE_RESULT, c.points);
        }
        EXPECT_EQ(SESSION::RECORD.GAIN, c.gain);
        EXPECT_EQ(SESSION::STAT.BEST_COMBO, 1234);
        EXPECT_EQ(SESSION::STAT.LONGEST_DRIFT, 2); // 2.5 to the even neighbour
        EXPECT_EQ(SESSION::STAT.TOTAL_DRIFT_LEN, 17.25f);
        EXPECT_EQ(SESSION::STAT.TOP_SPEED, 88);
        EXPECT_EQ(SESSION::STAT.OFF_TRACK, 3);
    }
    // A finish without a race clock counts 0 left and says so.
    hud->timerRef = nullptr;
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
    log.Clear();
    // The clock was taken from the display just before, and the score must still be worked out
    // instead of failing on the null.
    controller->UpdateScore(GameEvent::GAME_FINISHED);
    EXPECT_EQ(SESSION::STAT.TIME_LEFT, 0.0f);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "no race clock"));
}

TEST_F(GameControllerCarTest, TheOnlineWinnerHasTheHigherScoreThenMoreTimeLeft) {
    struct WinCase {
        const char* name;
        ePlayMode mode;
        std::int64_t score, opponentScore;
        float timeLeft, opponentTimeLeft;
        bool won;
    };
    // Time decides only between equal scores: the first two rows give the winner the smaller
    // amount of time and the loser the larger. An exact tie gives no win, so on both devices the
    // players see the same result.
    const WinCase cases[] = {
        {"higher score with less time", ePlayMode::playmode_multiplayer, 900, 800, 5.0f, 50.0f, true},
        {"lower score with more time", ePlayMode::playmode_multiplayer, 800, 900, 50.0f, 5.0f, false},
        {"equal score, more time", ePlayMode::playmode_multiplayer, 900, 900, 12.5f, 12.0f, true},
        {"equal score, less time", ePlayMode::playmode_multiplayer, 900, 900, 12.0f, 12.5f, false},
        {"equal score and time: nobody wins", ePlayMode::playmode_multiplayer, 900, 900, 12.0f, 12.0f, false},
        {"not online: untouched", ePlayMode::playmode_career, 100, 900, 0.0f, 0.0f, true},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::Instance().SetPlayMode(c.mode);
        // Starts as won, so a loss has to be written. The career row would lose by its scores and
        // stays true, which shows that the rule was not applied.
        SESSION::STAT.PLAYER_WON = true;
        SESSION::RECORD.TOTAL_SCORE = c.score;
        SESSION::STAT.OPPONENT_SCORE = c.opponentScore;
        SESSION::STAT.TIME_LEFT = c.timeLeft;
        controller->opponentTimeLeft = c.opponentTimeLeft;
        controller->PrepareForEnding(GameEvent(GameEvent::GAME_FINISHED));
        EXPECT_EQ(SESSION::STAT.PLAYER_WON, c.won);
        // The winner is settled before the fade, which is a delayed call and still pending here.
        EXPECT_TRUE(controller->IsInvoking("EndFade"));
        // Drops the pending call, so the next case cannot pass the check above with the call of
        // this one.
        controller->CancelInvoke();
    }
}

TEST_F(GameControllerCarTest, TheReplayStartsEveryRecorderAndAFastFirstSnapshotStartsWithABurnOut) {
    Recorder* recorder = car->recRef.Get();
    ASSERT_NE(recorder, nullptr);
    // One motor speed on each side of 0.5, the value at which the first snapshot begins to count
    // as fast.
    for (const float motor : {0.3f, 0.8f}) {
        SCOPED_TRACE(motor);
        Replay& replay = recorder->CurrentReplay();
        replay.Clear();
        for (int k = 0; k < 3; ++k) {
            auto snap = std::make_unique<snapShot>();
            // The later snapshots stand at 0, so a burn-out can come from the first one alone.
            snap->motorSpeed = k == 0 ? motor : 0.0f;
            replay.m_arSnapshots[static_cast<std::size_t>(k)] = std::move(snap);
        }
        // Set by hand, because the snapshots were written straight into the array; the playback
        // goes by this count.
        replay.m_nbSnaps = 3;
        car->burnoutTimer = 0.0f;
        // Locked beforehand to show that the start of the replay releases the particles.
        car->isParticleLock = true;
        controller->StartReplays();
        EXPECT_EQ(recorder->State(), eRecorderState::state_playing);
        EXPECT_FALSE(car->isParticleLock);
        EXPECT_EQ(car->carSounds->FadeState(), CarSoundController::eFadeState::In);
        EXPECT_EQ(car->burnoutTimer > 0.0f, motor > 0.5f);
        EXPECT_TRUE(hud->IsReplayView());
    }
    controller->SetReplayTimeMult(0.25f);
    // The controller passes the speed on to the recorder, where the playback uses it.
    EXPECT_EQ(recorder->m_timeMult, 0.25f);
}

TEST_F(GameControllerCarTest, ResetToNearestSpawnPointTakesTheNearestOrElseTheRaceObjectsPose) {
    controller->GetTransform()->SetPositionAndRotation({-7.0f, 1.0f, 3.0f}, engine::Quaternion::Euler(0, 90, 0));
    car->GetTransform()->SetPosition({0.0f, 0.6f, 0.0f});
    // No spawn point has been added yet, so the car goes to the position of the race object
    // itself.
    controller->ResetToNearestSpawnPoint();
    EXPECT_LT((car->GetTransform()->Position() - Vector3(-7.0f, 1.0f, 3.0f)).Magnitude(), 0.001f);

    // The farthest point is added first, so simply taking the first one in the list would give the
    // wrong place.
    for (const Vector3& at : {Vector3(50, 0, 0), Vector3(10, 0, 0), Vector3(-10, 0, 0)}) {
        GameObject* point = GameObject::Create("spawn");
        point->GetTransform()->SetPosition(at);
        controller->AddSpawnPoint(point);
    }
    // Both near points lie at the square root of 10² + 1² from the car, about 10.05, so the order
    // of adding decides.
    car->GetTransform()->SetPosition({0.0f, 0.0f, 1.0f}); // as near to 10 as to -10: the first wins
    controller->ResetToNearestSpawnPoint();
    EXPECT_LT((car->GetTransform()->Position() - Vector3(10, 0, 0)).Magnitude(), 0.001f);
}

// ---- Scenes that lack what a race needs ----

TEST_F(GameControllerTest, WithoutADisplayWhenTheRaceStartsOneErrorAndTheRaceStaysInactive) {
    // The fixture's own controller and display have to go, or the new race would remove itself or
    // find a display after all.
    engine::Object::DestroyImmediate(controller->GetGameObject());
    engine::Object::DestroyImmediate(hud->GetGameObject());
    log.Clear();
    race = GameObject::Create("Race")->AddComponent<GameController>();
    Frame(kFrameReal);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "no race display"));
    // A display that comes later changes nothing.
    MakeDisplay(true);
    // The race looked for its display once, at its start. Ten more frames with a complete one must
    // not wake it.
    Frames(10, kFrameReal);
    EXPECT_EQ(race->gameCurrentState, GameState::GameInactive);
    EXPECT_EQ(race->GetPlayer(), nullptr);
    // Counted over the whole log, because an error repeated in each frame would also satisfy the
    // check above.
    std::size_t errors = 0;
    for (const engine::LogMessage& m : log.Messages()) errors += m.text.find("no race display") != std::string::npos;
    EXPECT_EQ(errors, 1u);
}

TEST_F(GameControllerTest, MissingSceneObjectsAreReportedAndTheRaceRunsToItsReplay) {
    struct MissingCase {
        const char* object;
        engine::LogLevel level;
        const char* text;
    };
    // The texts are searched as they are logged; the one for "environment" contains the characters
    // %s themselves.
    const MissingCase cases[] = {
        {"rootenv", engine::LogLevel::Error, "Cannot find rootenv in this level!"},
        {"environment", engine::LogLevel::Error, "Cannot find [%s] game object in scene!"},
        {"End_Glow", engine::LogLevel::Warning, "Cannot find gameobject named End_Glow."},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.object);
        MakeTrackRace(ePlayMode::playmode_career, true, [&] {
            // Renamed and not destroyed: the search by name fails as if the object were missing,
            // while its children stay in the scene.
            GameObject::Find(c.object)->SetName(std::string(c.object) + "_gone");
            // Clears the messages of the scene load, so the count at the end covers what the race
            // reports.
            log.Clear();
        });
        StartRacing();
        player->OnFinishRace();
        // Ten seconds after the finish is the time at which the replay starts with a complete
        // scene, and a missing object must not delay it.
        RunTo(Now() + 10.0f);
        EXPECT_EQ(race->gameCurrentState, GameState::GameReplay);
        EXPECT_TRUE(IsPlayingBack());
        std::size_t reports = 0;
        for (const engine::LogMessage& m : log.Messages())
            reports += m.level == c.level && m.text.find(c.text) != std::string::npos;
        // Exactly one report: a missing object is named, but not again at each later step that
        // would have used it.
        EXPECT_EQ(reports, 1u);
        // Without "environment" there is no section visibility: the fade and the replay skip it.
        EXPECT_EQ(race->OcclusionSystem() == nullptr, std::string(c.object) == "environment");
    }
}

TEST_F(GameControllerTest, ASecondRaceControllerRemovesItsOwnObject) {
    MakeTrackRace(ePlayMode::playmode_career);
    GameObject* second = GameObject::Create("SecondRace");
    // The object is expected to disappear, so it is watched through a handle.
    const engine::Handle<GameObject> secondHandle(second);
    second->AddComponent<GameController>();
    // The newcomer must not take the place of the first, not even before it is removed.
    EXPECT_EQ(GameController::GetInstance(), race);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "already has its race controller"));
    StartUp();
    // Checked after a frame, by the end of which the object must be gone.
    EXPECT_EQ(secondHandle.Get(), nullptr);
    EXPECT_EQ(GameController::GetInstance(), race);
    EXPECT_EQ(race->gameCurrentState, GameState::GameIntro);
    int players = 0;
    // Looks through all objects for the player's name: a second controller that had run its set-up
    // would have made a second car.
    for (const GameObject* go : GameObject::All()) players += go && go->GetName() == CAR_SPECS::CARNAME_PLAYER;
    EXPECT_EQ(players, 1);
}

} // namespace game_controller_test
