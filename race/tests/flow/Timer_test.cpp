#include "race/flow/Timer.h"

#include "content/tracks/TRACKS.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/testing/GameTest.h"
#include "race/flow/GameController.h"
#include "race/events/QvEvent.h"
#include "race/testing/BareRace.h"
#include "screens_race/TutorialController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/ui/SpriteText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Timer_test {

using GameState = GameController::GameState;

/// Real seconds of the test frames: 1/8 s of game time at the race's scale of 2, exact in
/// binary, so the counter reaches whole values exactly.
constexpr double kFrame = 0.0625;

/// Stands in for the race display: advances the clock every frame, as the display does in a
/// running race.
class ClockDriver : public engine::MonoBehaviour {
    ENGINE_CLASS(ClockDriver, engine::MonoBehaviour)
public:
    void Update() override {
        // The handle is filled in only after the component has been added, and an empty one just
        // skips the frame.
        if (Timer* clock = timer.Get()) clock->doUpdate();
    }
    engine::Handle<Timer> timer;
};

/// Beside the race controller: records the end events it is sent.
class RaceEndRecorder : public engine::MonoBehaviour {
    ENGINE_CLASS(RaceEndRecorder, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<RaceEndRecorder>& c) {
        // Nothing here calls OnGameEnd directly: the event finds it through this registered name,
        // so the string has to stay in step with whoever sends it.
        c.Method("OnGameEnd", &RaceEndRecorder::OnGameEnd);
    }
    void OnGameEnd(const QvEvent& evt) {
        // Both lists grow together, so ends[i] happened at endTimes[i].
        ends.push_back(evt.Type());
        endTimes.push_back(engine::Time::GameTime());
    }
    std::vector<std::string> ends;
    std::vector<float> endTimes;
};

// Fixture holding one running race and its recorder. Both pointers belong to the current runtime,
// so they are replaced together whenever a test asks for a new race.
class RaceClockTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CHEATS::ResetForTesting();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::Time::SetTimeScale(2.0f);
        GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
        MakeRace();
    }
    void TearDown() override {
        // The runtime goes first, so the race ends before the asset root and the cheat flags it
        // was built with are changed; the base class is torn down last.
        engine::Runtime::Get().Reset();
        engine::Resources::SetRoot("");
        CHEATS::ResetForTesting();
        GameTest::TearDown();
    }

    /// A bare race controller in the running state, with a recorder of its end events. The
    /// controller answers the end itself: it leaves the running state and starts its end
    /// sequence.
    void MakeRace() {
        race = drift::testing::MakeBareRaceController(GameState::GameRunning, &log);
        ends = race->GetGameObject()->AddComponent<RaceEndRecorder>();
    }

    /// A new runtime at the race's time scale with a new race: nothing of an earlier race's
    /// end sequence carries over.
    void NewRace() {
        // After the reset, earlier clock pointers must not be used again; race and ends are
        // renewed by MakeRace. The log is not cleared here, so error counts read after a loop
        // cover its cases together.
        engine::Runtime::Get().Reset();
        engine::Time::SetTimeScale(2.0f);
        MakeRace();
    }

    /// The clock on a text; its start runs with the next frame. With `driven` a stand-in
    /// display advances it every frame.
    Timer* MakeClock(bool driven = true) {
        engine::GameObject* text = engine::GameObject::Create("TEXT_TIME");
        text->AddComponent<engine::SpriteText>();
        Timer* clock = text->AddComponent<Timer>();
        if (driven) text->AddComponent<ClockDriver>()->timer = clock;
        return clock;
    }

    /// A started, running clock of `raceSeconds`, not yet advanced.
    Timer* RunningClock(float raceSeconds) {
        // Must precede the start-up frame, because the clock takes its race time from this value
        // when it starts.
        CONST::RACE_TIME = raceSeconds;
        Timer* clock = MakeClock(false);
        Frame(0.0);
        clock->resetTime();
        // Added only after the zero-length start-up frame and the reset, so no update has been
        // spent yet. Tests that count calls, such as the warning on the twentieth, depend on this.
        clock->GetGameObject()->AddComponent<ClockDriver>()->timer = clock;
        return clock;
    }

    // The name is that of the "RuningOutOfTime" template plus the clone suffix, so the spelling
    // must follow the template.
    static engine::GameObject* WarningObject() { return engine::GameObject::Find("RuningOutOfTime(Clone)"); }
    static engine::AudioSource* WarningSource() {
        engine::GameObject* warning = WarningObject();
        return warning ? warning->GetComponent<engine::AudioSource>() : nullptr;
    }

    /// Advances by frames of `realSeconds` until `done` or `maxFrames`; records the game time
    /// of every beep (a change of the beeps left).
    template <class Done> std::vector<float> RunRecordingBeeps(Timer* clock, double realSeconds, int maxFrames,
                                                                 Done done) {
        std::vector<float> beeps;
        int left = clock->TimeOutCount();
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Frame(realSeconds);
            // The count is compared once per frame, so a beep is dated with the game time of the
            // frame it fell in, and two beeps within one frame would be recorded as one.
            if (clock->TimeOutCount() != left) beeps.push_back(engine::Time::GameTime());
            left = clock->TimeOutCount();
        }
        return beeps;
    }

    GameController* race = nullptr;
    RaceEndRecorder* ends = nullptr;
};

// Covers what start-up does with the race time, the text and the running flag. A null expected
// text is not compared: in plain multiplayer the time comes from the track data and is not fixed
// here.
TEST_F(RaceClockTest, StartUpByPlayMode) {
    struct Case {
        const char* name;
        ePlayMode mode;
        bool forceMultiplayer;
        const char* driftType; // nullptr: not stored
        float expectedDownTime;
        const char* expectedText;
        bool hidden;
        bool stopped;
    };
    const float trackTime = TRACKS::GetTrackSpec(eTrack::alps2).m_raceTime;
    // If the track's time were also 75, the multiplayer case could not tell the track's value from
    // the preset race time.
    ASSERT_NE(trackTime, 75.0f);
    const std::vector<Case> cases = {
        {"career", ePlayMode::playmode_career, false, nullptr, 75.0f, "01:15", false, false},
        {"tournament", ePlayMode::playmode_tournament, false, nullptr, 75.0f, "01:15", false, false},
        {"stored practice drift type", ePlayMode::playmode_career, false, "PRACTICE", 75.0f, "00:00", false, false},
        {"practice keeps its own start value", ePlayMode::playmode_practice, false, nullptr, 120.0f, "", true, false},
        {"tutorial stops the clock", ePlayMode::playmode_tutorial, false, nullptr, 120.0f, "", false, true},
        {"multiplayer takes the track's race time", ePlayMode::playmode_multiplayer, false, nullptr, trackTime, nullptr,
         false, false},
        {"forced multiplayer", ePlayMode::playmode_multiplayer, true, nullptr, 100.0f, "01:40", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the drift type stored by an earlier case, which would otherwise change the start
        // text of the cases after it.
        engine::PlayerPrefs::DeleteAll();
        if (c.driftType) engine::PlayerPrefs::SetString(CONST::KEY_DRIFT_TYPE, c.driftType);
        GameManager::Instance().SetPlayMode(c.mode);
        CHEATS::s_forcePlayMode = c.forceMultiplayer ? ePlayMode::playmode_multiplayer : ePlayMode::playmode_none;
        CONST::TRACK_TYPE = eTrack::alps2;
        // Set afresh for each case because start-up in multiplayer overwrites it with the time it
        // chose.
        CONST::RACE_TIME = 75.0f;

        Timer* clock = MakeClock(false);
        // Called before the first frame, so the tutorial case shows that start-up stops even a
        // clock that was already told to run.
        clock->startTime();
        Frame();
        EXPECT_FLOAT_EQ(clock->downTime, c.expectedDownTime);
        if (c.mode == ePlayMode::playmode_multiplayer) {
            EXPECT_FLOAT_EQ(CONST::RACE_TIME, c.expectedDownTime);
        }
        if (c.expectedText) {
            EXPECT_EQ(clock->ShownText(), c.expectedText);
        }
        const auto* text = clock->GetComponent<engine::SpriteText>();
        EXPECT_EQ(text->IsHidden(), c.hidden);
        EXPECT_EQ(text->Text(), clock->ShownText());
        EXPECT_EQ(clock->IsTimerRunning(), !c.stopped);
        engine::Object::DestroyImmediate(clock->GetGameObject());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RaceClockTest, TheFirstNineteenCallsAreSilentAndAShortRaceWarnsOnTheTwentieth) {
    GAME_SETTINGS::SetSoundFxVolume(0.35f);
    Timer* clock = RunningClock(8.0f);
    EXPECT_EQ(clock->ShownText(), "00:08");

    // Each frame is 0.01 s real, 0.02 s of game time and 0.01 s on the clock, so 19 of them take 8
    // down to 7.81. The time moves on during these calls; only the text and the warning hold back.
    Frames(19, 0.01); // 0.19 s of the race: the seconds part is already 7
    EXPECT_NEAR(clock->getTime(), 7.81f, 1e-4f);
    EXPECT_EQ(clock->ShownText(), "00:08");
    EXPECT_FALSE(clock->IsWarningOn());
    EXPECT_EQ(WarningObject(), nullptr);

    Frame(0.01);
    EXPECT_EQ(clock->ShownText(), "00:07");
    ASSERT_TRUE(clock->IsWarningOn());
    // The first beep comes with the warning itself, taking the count from ten to nine.
    EXPECT_EQ(clock->TimeOutCount(), 9);
    engine::AudioSource* source = WarningSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.35f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// One real second is split into 40 frames. At scale 4 that is 4 game seconds, halved to 2 on the
// clock; at scale 0 the clock stands still. The race of 100 seconds keeps the counter far above
// the warning range.
TEST_F(RaceClockTest, TheClockMovesByTheFrameTimeTimesOneHalfAtEveryTimeScale) {
    struct Case {
        float scale;
        float expectedSeconds; // after 1 s of real time
    };
    for (const Case& c : std::vector<Case>{{2.0f, 1.0f}, {1.0f, 0.5f}, {4.0f, 2.0f}, {0.0f, 0.0f}}) {
        SCOPED_TRACE(c.scale);
        Timer* clock = RunningClock(100.0f);
        // Changed only once the clock is running, and put back to 2 at the end of the loop for the
        // next case.
        engine::Time::SetTimeScale(c.scale);
        Frames(40, 0.025);
        EXPECT_NEAR(clock->raceTime(), c.expectedSeconds, 1e-3f);
        engine::Object::DestroyImmediate(clock->GetGameObject());
        engine::Time::SetTimeScale(2.0f);
    }
}

// Feeds values straight into the update without running frames, so the attached driver never
// interferes. Going from 150 to 90 leaves the seconds part at 30, so the text stays at "02:30"
// although a minute has gone; 89.5 gives 29 and redraws it.
TEST_F(RaceClockTest, TheTextChangesWithTheSecondsPartOnly) {
    Timer* clock = RunningClock(200.0f);
    struct Step {
        float value;
        const char* expectedText;
    };
    const std::vector<Step> steps = {
        {150.0f, "02:30"},
        {90.0f, "02:30"}, // a whole minute less, same seconds part
        {89.5f, "01:29"},
        {-1.0f, "01:29"}, // below 0 nothing is shown
        {3599.9f, "59:59"},
        {6000.0f, "100:00"},
    };
    for (const Step& s : steps) {
        clock->doUpdate(s.value);
        EXPECT_EQ(clock->ShownText(), s.expectedText) << s.value;
    }
    EXPECT_FALSE(clock->IsWarningOn());

    // A value that is not a number is refused with one warning, and the last good time, 6000, is
    // kept.
    clock->doUpdate(std::nanf(""));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_FLOAT_EQ(clock->getTime(), 6000.0f);
}

TEST_F(RaceClockTest, TenBeepsTwoGameSecondsApartThenTimeUp) {
    Timer* clock = RunningClock(12.0f);
    // Frames of 1/16 s real, 1/8 s game: the counter reaches 10 in the 32nd, at game time 4.
    const std::vector<float> beeps = RunRecordingBeeps(clock, kFrame, 400, [&] { return !ends->ends.empty(); });
    // The counter falls by 1/16 per frame, so 12 reaches 10 after 32 frames. Beeps then follow at
    // game times 4, 6 and so on up to 22, and the end comes one interval after the last, at 24.
    ASSERT_EQ(beeps.size(), 10u);
    for (std::size_t i = 0; i < beeps.size(); ++i) EXPECT_NEAR(beeps[i], 4.0f + 2.0f * static_cast<float>(i), 1e-3f);
    ASSERT_EQ(ends->ends, std::vector<std::string>{"Game Time Up"});
    EXPECT_NEAR(ends->endTimes[0], 24.0f, 1e-3f);
    EXPECT_NEAR(clock->getTime(), 0.0f, 1e-3f); // close to the moment the counter reaches 0
    EXPECT_EQ(clock->TimeOutCount(), 0);
    EXPECT_FALSE(clock->IsWarningOn());

    // Another 12.5 game seconds, long enough for a repeated end event or a leftover warning object
    // to show.
    Frames(100, kFrame);
    EXPECT_EQ(ends->ends.size(), 1u);
    EXPECT_EQ(WarningObject(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// Separates two decisions: the state while counting settles whether the warning starts at all, and
// the state when the last interval runs out settles whether the race is told.
TEST_F(RaceClockTest, TimeUpOnlyInTheRunningState) {
    struct Case {
        const char* name;
        GameState whileCounting;
        GameState atTheLastBeep;
        bool warns;
        std::size_t expectedEnds;
    };
    const std::vector<Case> cases = {
        {"running", GameState::GameRunning, GameState::GameRunning, true, 1},
        {"finished before the last beep", GameState::GameRunning, GameState::GameFinished, true, 0},
        {"replay before the last beep", GameState::GameRunning, GameState::GameReplay, true, 0},
        {"waiting for the opponent", GameState::GameFinished, GameState::GameFinished, false, 0},
        {"count-down", GameState::GameCountDown, GameState::GameCountDown, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRace();
        race->gameCurrentState = c.whileCounting;
        Timer* clock = RunningClock(10.0f);
        // The warning starts with the 20th call; beeps every 16 frames until the 164th, the
        // end in the 180th.
        Frames(40, kFrame);
        EXPECT_EQ(clock->IsWarningOn(), c.warns);
        // This brings the total to 170 frames, between the last beep in the 164th and the end in
        // the 180th. The count is then 0 but the warning is still on, which is the moment to
        // switch the state.
        Frames(130, kFrame);
        if (c.warns) {
            EXPECT_EQ(clock->TimeOutCount(), 0);
        }
        EXPECT_EQ(clock->IsWarningOn(), c.warns);
        race->gameCurrentState = c.atTheLastBeep;
        // Passes frame 180. The warning is cleaned up in either state, but the end event is sent
        // only if the race is still running.
        Frames(30, kFrame);
        EXPECT_EQ(ends->ends.size(), c.expectedEnds);
        EXPECT_FALSE(clock->IsWarningOn());
        EXPECT_EQ(WarningObject(), nullptr);
        if (c.expectedEnds > 0) {
            EXPECT_EQ(race->gameCurrentState, GameState::GameFinished);
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RaceClockTest, WithoutTheWarningTemplateOrItsSourceTheBeepsCountSilentlyAndTimeUpFollows) {
    struct Case {
        const char* name;
        const char* templateJson; // nullptr: no template file
        const char* expectedError;
    };
    const std::vector<Case> cases = {
        {"no template", nullptr, "no template"},
        {"a template without an audio source", R"({"objects": [{"name": "RuningOutOfTime"}]})", "no audio source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRace();
        // The loop variable must stay a reference into the vector: the pointer difference gives
        // the case's index, 0 or 1, and so a separate asset folder for each.
        const std::string root = DataFolder() + "/assets" + std::to_string(&c - cases.data());
        std::filesystem::create_directories(root + "/Resources/Prefabs/UI");
        // The temporary stream closes at the end of the statement, so the template is complete on
        // disk before the clock asks for it.
        if (c.templateJson) std::ofstream(root + "/Resources/Prefabs/UI/RuningOutOfTime.prefab") << c.templateJson;
        engine::Resources::SetRoot(root);
        log.Clear();

        Timer* clock = RunningClock(12.0f);
        const std::vector<float> beeps = RunRecordingBeeps(clock, kFrame, 400, [&] { return !ends->ends.empty(); });
        EXPECT_EQ(beeps.size(), 10u);
        ASSERT_EQ(ends->ends, std::vector<std::string>{"Game Time Up"});
        EXPECT_NEAR(ends->endTimes[0], 24.0f, 1e-3f);
        // Ten beeps pass but just one error is logged: the problem is reported once, not per beep.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, c.expectedError));
        Frame(kFrame);
        EXPECT_EQ(WarningObject(), nullptr);
    }
}

TEST_F(RaceClockTest, ClearingTheTimerCancelsThePendingBeep) {
    Timer* clock = RunningClock(10.0f);
    Frames(22, kFrame); // the warning started in the 20th frame; the next beep is due in the 36th
    ASSERT_TRUE(clock->IsWarningOn());
    const int left = clock->TimeOutCount();
    clock->cleanupTimer();
    clock->stopTime();
    // The clock had 8.625 s left after 22 frames and these would take 12.5 s, so both the next
    // beep and the time-up would have fallen in this span.
    Frames(200, kFrame);
    EXPECT_EQ(clock->TimeOutCount(), left);
    EXPECT_TRUE(ends->ends.empty());
}

TEST_F(RaceClockTest, TheTutorialIsToldAndANewWarningCanFollow) {
    // Chosen before the clock exists, since its start-up reads the mode and leaves the clock
    // stopped until the reset below.
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tutorial);
    auto* tutorial = engine::GameObject::Create("TutorialController")->AddComponent<TutorialController>();
    Timer* clock = MakeClock();
    clock->downTime = 10.0f;
    Frame(0.0);
    EXPECT_FALSE(clock->IsTimerRunning());

    const std::size_t infos = log.Count(engine::LogLevel::Info);
    clock->resetTime(); // the tutorial's task starts the clock
    EXPECT_EQ(log.Count(engine::LogLevel::Info), infos + 1);
    Frames(20, kFrame);
    ASSERT_TRUE(clock->IsWarningOn());
    // Time-up follows 160 frames after the warning starts. In this mode it goes to the tutorial
    // controller, and the race gets no end event.
    Frames(200, kFrame);
    EXPECT_EQ(tutorial->TimesUpCount(), 1);
    EXPECT_TRUE(ends->ends.empty());
    EXPECT_FALSE(clock->IsWarningOn());

    clock->resetTime(); // the next task: the counter is at most 10 again
    // A single frame is enough this time: the reset does not bring back the silent first calls.
    Frame(kFrame);
    EXPECT_TRUE(clock->IsWarningOn());
    Frames(220, kFrame);
    EXPECT_EQ(tutorial->TimesUpCount(), 2);
    EXPECT_TRUE(ends->ends.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace Timer_test
