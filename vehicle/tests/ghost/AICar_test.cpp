// The ghost opponent on the CAR_SPECS ghost car with small synthetic runs: the playback-rate
// rule, the property getters, the opponent score, the race messages, collisions, lights,
// backfires, and the dormant fallback entered through the test seam.

#include "vehicle/testing/GhostCarTest.h"

#include "content/device/QUALITY_SPECS.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameUtil.h"
#include "race/track/CheckPoint.h"
#include "vehicle/effects/BackfireController.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/effects/Skidmarks.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace ai_car_test {

using drift::testing::GhostCarTest;
using engine::LogLevel;
using engine::Mathf;
using engine::Vector3;
using eAIState = AICar::eAIState;
using eAIStuckState = AICar::eAIStuckState;
using GameState = GameController::GameState;

/// One step of the critically damped smoothing from rest, as every smoothing of the ghost.
float Smoothed(float from, float to, float smoothTime, float dt) {
    // The velocity starts at 0 in each call, so the result is the first step of a smoothing that
    // begins at rest. From 1 to 1.5 with a smooth time of 0.8 s, a 0.02 s step gives only about
    // 1.0006, which is why the rate checks need a tolerance as small as 1e-5.
    float v = 0.0f;
    return Mathf::SmoothDamp(from, to, v, smoothTime, Mathf::Infinity, dt);
}

// Adds one shared starting point to the ghost fixture: a ghost whose playback has passed the
// opening seconds in which the rate rule does nothing. Tests that need the rule or the playing
// record start from RunningGhost(); the others build their own ghost with the run they need.
class AICarTest : public GhostCarTest {
protected:
    /// The ghost in a running race, 4 s into its run (past the rule's first 3 s), rate 1.
    AICar* RunningGhost() {
        AICar* ghost = MakeGhost(StraightRun());
        StartRace(ghost);
        PlacePlayer({100.0f, 0.0f, -100.0f});
        // 4 s of playback at rate 1 is 200 frames of 0.01 s real time; the far player has the
        // rule aim for 1.1, which the test resets below.
        Steps(200);
        // Callers take 1 as the known start for their own smoothing sums, so whatever the rule did
        // to the rate during the run-up has to be wiped out here.
        ghost->m_replayer->m_timeMult = 1.0f;
        return ghost;
    }
};

// ---- Playback-rate rule ----

TEST_F(AICarTest, ThePlaybackRateFollowsThePlayerByDistanceSideAndSpeed) {
    // One placement of the player and the rule's expected answer. The target and the smooth time
    // are a pair: one frame moves the rate by an amount that depends on both, so a right target
    // with a wrong smooth time still fails. The counters tell who is further along the track and
    // matter in the 50 m rows.
    struct Case {
        const char* name;
        Vector3 offset;    // the player from the ghost, the ghost moving along +z
        float playerSpeed; // m/s
        int ghostCounter, playerCounter;
        float target, smoothTime;
    };
    // The sideways offset that puts the player 25 degrees off the ghost's heading at 20 m ahead,
    // about 9.3 m. That is inside the 30 degree limit, and the straight distance is then about 22
    // m.
    const float ahead30 = 20.0f * std::tan(25.0f * Mathf::Deg2Rad);
    // Neighbouring rows change one input at a time. The two rows within 30 degrees differ only in
    // player speed, 30 against 45 m/s, which turns the target from 1.5 to 0.6. In the 50 m rows
    // the counters decide: 5 against 4 holds the ghost back at 0.9, while 4 against 5 or a tie
    // lets it run at 1.1.
    const Case cases[] = {
        {"10 m behind", {0, 0, -10}, 0, 0, 0, 1.5f, 0.8f},
        {"20 m behind", {0, 0, -20}, 0, 0, 0, 1.3f, 0.7f},
        {"30 m behind", {0, 0, -30}, 0, 0, 0, 0.9f, 0.5f},
        {"5 m ahead", {0, 0, 5}, 0, 0, 0, 0.2f, 0.1f},
        {"9 m ahead", {0, 0, 9}, 0, 0, 0, 0.4f, 0.3f},
        {"20 m ahead within 30 deg, slow player", {ahead30, 0, 20}, 30, 0, 0, 1.5f, 1.0f},
        {"20 m ahead within 30 deg, fast player", {ahead30, 0, 20}, 45, 0, 0, 0.6f, 0.5f},
        {"20 m ahead at 50 deg: the default", {20.0f * std::tan(50.0f * Mathf::Deg2Rad), 0, 20}, 30, 0, 0, 1.1f,
         0.2f},
        {"50 m away, the ghost ahead on the track", {0, 0, 50}, 0, 5, 4, 0.9f, 0.2f},
        {"50 m away, the player ahead on the track", {0, 0, 50}, 0, 4, 5, 1.1f, 0.2f},
        {"50 m away, level", {0, 0, -50}, 0, 4, 4, 1.1f, 0.2f},
    };
    AICar* ghost = RunningGhost();
    Recorder* replayer = ghost->m_replayer.Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one ghost, so the rate, both counters and the player's speed are set
        // again before each frame; otherwise a row would start from the rate the previous row
        // left.
        replayer->m_timeMult = 1.0f;
        ghost->DirectionCounter = c.ghostCounter;
        player->DirectionCounter = c.playerCounter;
        player->SetMySpeed(c.playerSpeed);
        // The ghost moves 0.2 m on in the frame before the rule runs.
        PlacePlayer(ghost->GetTransform()->Position() + Vector3(0.0f, 0.0f, 0.2f) + c.offset);
        Steps(1);
        // The expected value is a step from rest for every row, even though earlier rows have just
        // moved the rate. The check therefore also requires that the rule carries no smoothing
        // velocity from one frame to the next.
        EXPECT_NEAR(replayer->m_timeMult, Smoothed(1.0f, c.target, c.smoothTime, 0.02f), 1e-5f);
    }
}

TEST_F(AICarTest, EvadingOffTheCentreLineSmoothsSlowerThenTurnsBackToTheRun) {
    AICar* ghost = RunningGhost();
    // A centre line 5 m to the ghost's side.
    auto makeCp = [](const char* name, const Vector3& at) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->GetTransform()->SetPosition(at);
        return o->AddComponent<CheckPoint>();
    };
    const Vector3 here = ghost->GetTransform()->Position();
    // The two checkpoints lie 50 m behind and 50 m ahead of the ghost, both 5 m to the side, so
    // the line between them runs parallel to the ghost's path. The link from the first to the
    // second has to be set for the pair to form a line.
    CheckPoint* a = makeCp("cp_0001", {here.x + 5.0f, 0.0f, here.z - 50.0f});
    CheckPoint* b = makeCp("cp_0002", {here.x + 5.0f, 0.0f, here.z + 50.0f});
    a->nextCheckPoint = b;
    ghost->targetCheckpoint = a;
    // Without this guard a distance of 0 would count as being on the centre line, and the longer
    // smooth time expected below would not be the one under test.
    ASSERT_NE(ghost->GetDistanceFromRoadCenter(Vector3::zero), 0.0f);

    ghost->SetStatesForTesting(eAIState::state_replaying_evade, eAIStuckState::None);
    Recorder* replayer = ghost->m_replayer.Get();
    // The start has to be below 0.8, the rate at which the evade may end, so that the state can be
    // seen to last beyond the first frame.
    replayer->m_timeMult = 0.5f;
    // 20 m ahead at 50 degrees: the default target 1.1, at the evade's smooth time 0.4, then
    // the evade step towards 1.
    PlacePlayer(here + Vector3(0.0f, 0.0f, 0.2f) + Vector3(20.0f * std::tan(50.0f * Mathf::Deg2Rad), 0.0f, 20.0f));
    Steps(1);
    // Two smoothings run in one frame, the second starting from the result of the first. From 0.5
    // the rule's step towards 1.1 gives about 0.503, then the evade's step towards 1 gives about
    // 0.533. Swapping the order would give another value.
    EXPECT_NEAR(replayer->m_timeMult, Smoothed(Smoothed(0.5f, 1.1f, 0.4f, 0.02f), 1.0f, 0.1f, 0.02f), 1e-5f);
    EXPECT_EQ(ghost->State(), eAIState::state_replaying_evade) << "rate not yet above 0.8";
    // The player is not moved along with the ghost, but its sideways offset of about 23.8 m alone
    // keeps it more than 20 m away. Only the rate is left to hold the evade, and the limit of 30
    // frames turns an evade that never ends into a failed check instead of a hang.
    for (int i = 0; i < 30 && ghost->State() == eAIState::state_replaying_evade; ++i) Steps(1);
    EXPECT_EQ(ghost->State(), eAIState::state_replaying) << "player 20 m or more away and the rate above 0.8";
    EXPECT_GT(replayer->m_timeMult, 0.8f);
}

TEST_F(AICarTest, TheRateStaysInTheFirstThreeSecondsAndOutsideTheRunningAndFinishedPhases) {
    AICar* ghost = MakeGhost(StraightRun());
    StartRace(ghost);
    Recorder* replayer = ghost->m_replayer.Get();
    PlacePlayer({0.0f, 0.0f, -10.0f}); // close behind: the rule would aim for 1.5
    for (int i = 0; i < 140; ++i) { // 2.8 s of playback
        Steps(1);
        PlacePlayer(ghost->GetTransform()->Position() + Vector3(0.0f, 0.0f, -10.0f));
    }
    // Guards the check below: it proves that the playback clock is still inside the opening 3 s.
    // The rate is then compared exactly, because the rule must not have touched it at all, not
    // merely moved it a little.
    EXPECT_LE(replayer->GetReplayPlaybackTime(), 3.0f);
    EXPECT_EQ(replayer->m_timeMult, 1.0f);
    // Another 60 frames take the clock past 3 s, so from here the phase is the only thing that can
    // hold the rule back. The rule acts during these frames, hence the reset to 1 in each pass.
    Steps(60);
    for (GameState phase : {GameState::GamePaused, GameState::GameReplay, GameState::GameEnding}) {
        SCOPED_TRACE(static_cast<int>(phase));
        // The phase is written straight into the controller without sending a race message, so
        // nothing but the phase itself can make the difference.
        controller->gameCurrentState = phase;
        replayer->m_timeMult = 1.0f;
        PlacePlayer(ghost->GetTransform()->Position() + Vector3(0.0f, 0.0f, -10.0f));
        Steps(1);
        EXPECT_EQ(replayer->m_timeMult, 1.0f);
    }
    // The rate is still 1 from the last pass and the player was placed 10 m behind, so a rise
    // within one frame can only come from the rule.
    controller->gameCurrentState = GameState::GameFinished;
    Steps(1);
    EXPECT_GT(replayer->m_timeMult, 1.0f) << "the rule runs again after the finish";
}

// ---- Getters ----

TEST_F(AICarTest, GettersScaleByTheRateUpToOneAndSteeringFadesInBelowTenMetresPerSecond) {
    AICar* ghost = MakeGhost({});
    Recorder* replayer = ghost->m_replayer.Get();
    struct Case {
        float rate, mySpeed, steer;
        eAIState state;
        eAIStuckState stuck;
        float expectedSpeed, expectedSteer;
    };
    // The rate scales speeds down but never up: 20 m/s reads 4 at rate 0.2 and stays 20 at 1.5.
    // The steering fade uses the scaled speed, so in the first row it is 4 / 10 = 0.4 and 0.5
    // reads as 0.2. In the fourth row 2 is clamped to 1 and then halved at 5 m/s. The last two
    // rows return the stored values without clamp or scale.
    const Case cases[] = {
        {0.2f, 20.0f, 0.5f, eAIState::state_replaying, eAIStuckState::None, 4.0f, 0.5f * 0.4f},
        {1.0f, 20.0f, 0.5f, eAIState::state_replaying, eAIStuckState::None, 20.0f, 0.5f},
        {1.5f, 20.0f, 0.5f, eAIState::state_replaying, eAIStuckState::None, 20.0f, 0.5f},
        {1.0f, 5.0f, 2.0f, eAIState::state_replaying, eAIStuckState::None, 5.0f, 0.5f}, // clamped input, half speed
        {1.0f, 5.0f, -0.8f, eAIState::state_replaystuck, eAIStuckState::None, 5.0f, 0.4f}, // negated
        {0.2f, 20.0f, 2.0f, eAIState::state_end, eAIStuckState::None, 20.0f, 2.0f},      // stored
        {0.2f, 20.0f, 2.0f, eAIState::state_replaying, eAIStuckState::FindPath, 20.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " state " << static_cast<int>(c.state));
        replayer->m_timeMult = c.rate;
        ghost->SetStatesForTesting(c.state, c.stuck);
        ghost->SetMySpeed(c.mySpeed);
        ghost->SetSpeedCurrent(c.mySpeed);
        ghost->SetSpeedLast(c.mySpeed);
        ghost->SetSlideSpeed(c.mySpeed);
        ghost->SetSteer(c.steer);
        EXPECT_FLOAT_EQ(ghost->MySpeed(), c.expectedSpeed);
        EXPECT_FLOAT_EQ(ghost->SpeedCurrent(), c.expectedSpeed);
        EXPECT_FLOAT_EQ(ghost->SpeedLast(), c.expectedSpeed);
        EXPECT_FLOAT_EQ(ghost->SlideSpeed(), c.expectedSpeed);
        EXPECT_FLOAT_EQ(ghost->Steer(), c.expectedSteer);
        // Reads the field instead of the getter, because clamping, fading and the sign change
        // belong to reading only. The compare is exact for the same reason.
        EXPECT_EQ(ghost->horizontal, c.steer) << "the setter stores the value unchanged";
    }
}

// ---- Score ----

TEST_F(AICarTest, FinalScoreIsTheTruncatedProductAndTheMultiplierFallsPerStageLost) {
    CONST::TRACK_TYPE = eTrack::sanfrancisco1; // medium: 0.5
    GAME_SETTINGS::SetGameDifficulty(eGameDifficulty::medium);
    // Only the last of the ten snapshots carries a score. The total is odd on purpose: 1001 x 0.5
    // = 500.5, so truncation gives 500 where rounding up would give 501.
    AICar* ghost = MakeGhost(StraightRun(10, 10.0f, [](int k) { return k == 9 ? std::int64_t{1001} : 0; }));
    StartRace(ghost);
    struct Case {
        int timesLost;
        std::int64_t expected;
    };
    // The expected values fit a loss of 4 % per stage that stops at 20 %: 500.5 x 0.96 = 480.48
    // reads 480 and 500.5 x 0.8 = 400.4 reads 400. Nine lost stages give the same as five, which
    // pins the lower limit.
    for (const Case& c : {Case{0, 500}, Case{1, 480}, Case{5, 400}, Case{9, 400}}) {
        SCOPED_TRACE(c.timesLost);
        SESSION::STAT.TIMES_LOST = c.timesLost;
        EXPECT_EQ(ghost->GetFinalReplayerTotalScore(), c.expected);
    }
}

TEST_F(AICarTest, TheLabelShowsRecordedTotalsAndNeverGoesDown) {
    CONST::TRACK_TYPE = eTrack::sanfrancisco1;
    GAME_SETTINGS::SetGameDifficulty(eGameDifficulty::medium);
    AICar* ghost = MakeGhost(StraightRun());
    StartRace(ghost);
    // The total passed in is the recorded one; the label shows it times the 0.5 of this track and
    // difficulty, with a thousands separator.
    ghost->OnReplayUpdate(4000);
    EXPECT_EQ(label->Text(), "2,000");
    ghost->OnReplayUpdate(3000);
    EXPECT_EQ(label->Text(), "2,000") << "a smaller total is ignored";
    // The comparison value is kept unscaled, as 4000 and not as the 2,000 on the label. Mixing the
    // two scales would let the smaller total of 3000 through.
    EXPECT_EQ(ghost->lastScoreUpdate, 4000);
    // An interpolated 0 (past the last step) is not above the last value either.
    ghost->arScoreTimes = {{0, 0.0f}};
    // Moves the last update far into the past, so an interpolation is due in the very next frame
    // instead of 16 game seconds later.
    ghost->lastScoreUpdateTime = -100.0f;
    Steps(1);
    EXPECT_EQ(label->Text(), "2,000");
}

TEST_F(AICarTest, TheInterpolatedScoreFollowsTheStepsAndGoesThroughTheCheckedConversion) {
    AICar* ghost = MakeGhost(StraightRun());
    Recorder* replayer = ghost->m_replayer.Get();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* name;
        std::vector<ScoreTime> steps;
        int snapIndex; // the playback clock: index x 0.4 s
        bool finished;
        std::int64_t expected;
    };
    // Halfway values end in .5, so they truncate alike wherever the float clock rounds.
    const std::vector<ScoreTime> steps = {{0, 0.0f}, {201, 1.6f}, {402, 3.2f}};
    // At 0.8 s the value is 201 x 0.8 / 1.6 = 100.5, and at 2.4 s it is 201 + 201 x 0.5 = 301.5.
    // The order of the rows matters: the finished row expects the 301 left by the 2.4 s row, which
    // the rows returning 0 in between must not replace. In the last row the slope is -kMax per
    // second, so a clock of 0 extrapolates to twice kMax.
    const Case cases[] = {
        {"at the first step", steps, 0, false, 0},
        {"in the first span", steps, 2, false, 100},    // 0.8 s: 100.5 truncated, not rounded
        {"between later steps", steps, 6, false, 301},  // 2.4 s: 301.5
        {"past the last step", steps, 9, false, 0},
        {"fewer than two steps", {{500, 0.0f}}, 2, false, 0},
        {"no steps", {}, 2, false, 0},
        {"after the finish: the last value", steps, 9, true, 301},
        // A clock before the first step extrapolates past the 64-bit range: clamped, not UB.
        {"beyond int64", {{kMax, 1.0f}, {0, 2.0f}}, 0, false, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ghost->arScoreTimes = c.steps;
        ghost->crossedFinish = c.finished;
        // Starting at an index sets the playback clock, and the pause right after it keeps the
        // clock there while the score is read.
        replayer->startPlayAtIndex(c.snapIndex);
        replayer->pause();
        EXPECT_EQ(ghost->GetFakeInterpScore(), c.expected);
    }
}

TEST_F(AICarTest, ADueInterpolationWaitsForTheDriftAndComesEveryEightTimesTheTimeScale) {
    // The 200 snapshots are 0.4 s apart, so snapshot 100 lies at 40 s. Until then the recorded
    // total gives no reason to update the label, and the first text on it has to come from the
    // interpolation.
    AICar* ghost = MakeGhost(StraightRun(200, 10.0f, [](int k) { return k < 100 ? std::int64_t{0} : 10000; }));
    StartRace(ghost);
    const float start = engine::Time::GameTime();
    // The run shows 0 until 40 s; the interpolation between the steps at 0 s and 40 s grows.
    ghost->SetSlideSpeed(0.0f);
    Recorder* replayer = ghost->m_replayer.Get();
    PlacePlayer({100.0f, 0.0f, 0.0f});
    // 8 x time scale 2 = 16 game seconds = 800 frames; hold the rate at 1.
    int frames = 0;
    while (label->Text().empty() && frames < 2000) {
        // Has to be repeated before every frame: once the playback is past 3 s the rule would pull
        // the rate towards 1.1, and the playback clock would drift away from the game clock.
        replayer->m_timeMult = 1.0f;
        Steps(1);
        ++frames;
    }
    EXPECT_NEAR(engine::Time::GameTime() - start, 16.0f, 0.05f);
    // After 16 of the 40 s the interpolation stands at about 10000 x 16 / 40 = 4000. Only its
    // being above 0 matters here; the number is kept to see whether later frames change it.
    const std::int64_t first = ghost->lastScoreUpdate;
    EXPECT_GT(first, 0);

    // The next is due 16 game seconds later; the run drifts from a little before then.
    Recorder* source = replayer;
    // Changes the slide in all snapshots of the run, because the playing recorder writes the
    // recorded slide onto the ghost every frame and would overwrite a value set on the ghost
    // itself.
    auto setRunSlide = [source](float slide) {
        for (int k = 0; k < source->CurrentReplay().m_nbSnaps; ++k)
            source->CurrentReplay().m_arSnapshots[static_cast<std::size_t>(k)]->slideSpeed = slide;
    };
    // 790 frames are 15.8 game seconds, so the drift begins about 10 frames before the next update
    // is due. The 30 frames that follow carry the clock well past that moment while the drift
    // still holds.
    for (int i = 0; i < 790; ++i) {
        replayer->m_timeMult = 1.0f;
        Steps(1);
    }
    // Exactly 4 is the edge of the rule: it already counts as drifting, so the update must wait.
    setRunSlide(4.0f);
    for (int i = 0; i < 30; ++i) {
        replayer->m_timeMult = 1.0f;
        Steps(1);
    }
    EXPECT_EQ(ghost->lastScoreUpdate, first) << "no update while |slide| >= 4";
    // The due update is remembered in this flag rather than dropped. Without it the label would
    // have to wait a further 16 seconds after the drift.
    EXPECT_TRUE(ghost->doUpdateOnSlowDrift);
    setRunSlide(0.0f);
    replayer->m_timeMult = 1.0f;
    Steps(1); // the ghost's frame still sees the slide the recorder wrote last frame
    EXPECT_EQ(ghost->lastScoreUpdate, first);
    Steps(1);
    EXPECT_GT(ghost->lastScoreUpdate, first) << "shown on the first frame after the drift";
    EXPECT_FALSE(ghost->doUpdateOnSlowDrift);
}

// ---- Race ----

TEST_F(AICarTest, BeforeTheStartTheGhostIsKinematicAtTheRunsFirstSnapshot) {
    // The first snapshot gets a place and a heading of its own, off the line of the run, so a
    // ghost left where it was created could not pass for one that was placed.
    std::vector<snapShot> run = StraightRun();
    run[0].pos({3.0f, kRunHeight, 7.0f});
    run[0].rot(engine::Quaternion::Euler(0.0f, 30.0f, 0.0f));
    AICar* ghost = MakeGhost(run);
    controller->gameCurrentState = GameState::GameCountDown;
    Steps(2);
    EXPECT_TRUE(ghost->GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_LT((ghost->GetTransform()->Position() - run[0].pos()).Magnitude(), 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(ghost->GetTransform()->Rotation(), run[0].rot()), 0.01f);
    EXPECT_FLOAT_EQ(ghost->GetComponent<engine::Rigidbody>()->MaxAngularVelocity(), 2.0f);
}

TEST_F(AICarTest, TheStartMakesTheGhostDynamicRecordingAndPlayingWithABurnoutAboveHalfMotor) {
    // The two motor values lie on either side of the 0.5 limit. Each needs its own ghost, because
    // the burnout is decided from the recorded motor at the start; the ghost is destroyed and a
    // frame run before the next one is made.
    for (float motor : {0.4f, 0.6f}) {
        SCOPED_TRACE(motor);
        AICar* ghost = MakeGhost(StraightRun(50, 10.0f, [](int) { return std::int64_t{0}; }, motor));
        StartRace(ghost);
        EXPECT_FALSE(ghost->GetComponent<engine::Rigidbody>()->IsKinematic());
        EXPECT_EQ(ghost->recRef->State(), eRecorderState::state_recording);
        EXPECT_EQ(ghost->m_replayer->State(), eRecorderState::state_playing);
        EXPECT_EQ(ghost->arScoreTimes.size(), 1u);
        EXPECT_EQ(ghost->burnoutTimer != 0.0f, motor > 0.5f);
        Steps(1);
        EXPECT_EQ(ghost->State(), eAIState::state_replaying);
        engine::Object::Destroy(ghost->GetGameObject());
        Steps(1);
    }
}

TEST_F(AICarTest, AtTheFinishThePlaybackStopsTheSpeedsReadZeroAndTheCarCoasts) {
    AICar* ghost = MakeGhost(StraightRun());
    engine::GameObject* lap = engine::GameObject::Create("lap_0001_mesh");
    lap->SetLayer(21);
    // The trigger stands far from the run so that physics cannot report it by itself. The test
    // calls OnTriggerEnter by hand and so chooses the moment of the finish.
    lap->GetTransform()->SetPosition({500.0f, 0.0f, 500.0f});
    auto* trigger = lap->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    controller->AddLapPoint(lap);
    StartRace(ghost);
    Steps(20);
    ghost->OnTriggerEnter(trigger);
    EXPECT_TRUE(log.Has(LogLevel::Info, "AI Ended race!"));
    EXPECT_TRUE(ghost->crossedFinish);
    auto* body = ghost->GetComponent<engine::Rigidbody>();
    EXPECT_EQ(body->AngularDrag(), 500.0f);
    EXPECT_EQ(ghost->m_replayer->State(), eRecorderState::state_none);
    EXPECT_EQ(ghost->m_replayer->CurrentReplay().m_nbSnaps, 0);
    Steps(1);
    // Crossing the line does not change the state: the ghost still counts as replaying although
    // its playback has stopped and its record is empty. The zero readings below therefore cannot
    // come from a change to state_end.
    EXPECT_EQ(ghost->State(), eAIState::state_replaying);
    EXPECT_EQ(ghost->MySpeed(), 0.0f);
    EXPECT_EQ(ghost->SlideSpeed(), 0.0f);
    EXPECT_EQ(ghost->Steer(), 0.0f);
    // The drag after one frame is the base for the later check. After 300 more frames, 6 game
    // seconds, it must have risen by more than 1 yet still be below 5, so it approaches its end
    // value gradually rather than jumping there.
    const float drag = body->Drag();
    EXPECT_GT(drag, 0.5f);
    Steps(300);
    EXPECT_GT(body->Drag(), drag + 1.0f) << "the drag returns towards 5";
    EXPECT_LT(body->Drag(), 5.0f);
}

TEST_F(AICarTest, CollisionsByLayer) {
    AICar* ghost = MakeGhost(StraightRun());
    StartRace(ghost);
    Steps(5);
    ghost->m_replayer->pause(); // the body moves by physics alone from here
    auto* body = ghost->GetComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    engine::GameObject* other = engine::GameObject::Create("other");

    struct Case {
        const char* name;
        int layer;
        float speed;       // the ghost's MySpeed
        Vector3 normal;    // first contact normal, world space (the ghost faces +z)
        float pushed;      // expected velocity gained along the normal, m/s (mass 2000)
        float motorAfter;  // speedCurrent from 1
        float spinSign;    // sign of the yaw rate after the step, 0: none
    };
    // The expected pushes fit speed / 6 with a top of 5 m/s: 15 gives 2.5, 20 gives 3.33 and 45
    // gives 5 instead of 7.5. Both walls ahead cut the motor to 0.8 and start a spin, while the
    // wall beside only pushes. The car layers get no push at all.
    const Case cases[] = {
        {"player car", 11, 20.0f, {1, 0, 0}, 0.0f, 1.0f, 0.0f},
        {"opponent car", 28, 20.0f, {1, 0, 0}, 0.0f, 1.0f, 0.0f},
        {"wall beside, slow", 25, 15.0f, {1, 0, 0}, 2.5f, 1.0f, 0.0f},
        {"wall ahead, fast, normal to the left", 25, 45.0f, Vector3(-1, 0, -1).Normalized(), 5.0f, 0.8f, -1.0f},
        {"wall ahead head-on: sign(0) is +1", 25, 20.0f, {0, 0, -1}, 10.0f / 3.0f, 0.8f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ghost->GetTransform()->SetPositionAndRotation({0.0f, 10.0f, 0.0f}, engine::Quaternion::identity);
        body->SetVelocity(Vector3::zero);
        // The body gets a spin first, so the zero checked after the contact shows that it was
        // cleared, for the car layers as well. Both drags are 0 so that nothing but the push
        // changes the speed measured after the step.
        body->SetAngularVelocity({0.0f, 0.7f, 0.0f});
        body->SetDrag(0.0f);
        body->SetAngularDrag(0.0f);
        other->SetLayer(c.layer);
        // MySpeed() is scaled by rates below 1, so the contact sees the speed of the row only at a
        // rate of 1.
        ghost->m_replayer->m_timeMult = 1.0f;
        ghost->SetMySpeed(c.speed);
        ghost->SetSpeedCurrent(1.0f);
        engine::Collision hit;
        hit.gameObject = other;
        engine::ContactPoint contact;
        contact.normal = c.normal;
        hit.contacts.push_back(contact);
        ghost->OnContactEnterImpl(hit);
        // Checked before a physics step runs. The old spin is cleared at once, while the push and
        // the new spin show only after the step below.
        EXPECT_EQ(body->AngularVelocity(), Vector3::zero);
        EXPECT_FLOAT_EQ(ghost->speedCurrent, c.motorAfter);
        Steps(1);
        // The body was at rest before the contact, so its velocity along the normal is the whole
        // gain.
        EXPECT_NEAR(Vector3::Dot(body->Velocity(), c.normal), c.pushed, 0.1f);
        const float yaw = body->AngularVelocity().y;
        if (c.spinSign == 0.0f) EXPECT_NEAR(yaw, 0.0f, 1e-3f);
        else EXPECT_GT(yaw * c.spinSign, 0.1f);
    }
}

TEST_F(AICarTest, PauseStopsTimeAndMutesResumeRestoresTheRaceTimeScale) {
    AICar* ghost = MakeGhost(StraightRun());
    StartRace(ghost);
    Steps(10);
    const Vector3 before = ghost->GetTransform()->Position();
    Send(ghost, "OnGamePause");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    ASSERT_NE(ghost->carSounds.Get(), nullptr);
    EXPECT_TRUE(ghost->carSounds->IsMute());
    Steps(20);
    // Compared exactly, because with a time scale of 0 the ghost must not move at all during the
    // 20 frames.
    EXPECT_EQ(ghost->GetTransform()->Position(), before);
    Send(ghost, "OnGameResume");
    // Resuming has to bring back the race's own scale of 2; a plain 1 would run the rest of the
    // race at half speed.
    EXPECT_EQ(engine::Time::TimeScale(), 2.0f);
    EXPECT_FALSE(ghost->carSounds->IsMute());
    Steps(5);
    EXPECT_GT(ghost->GetTransform()->Position().z, before.z);
}

TEST_F(AICarTest, TheGameEndStopsRecordingEndsThePlaybackAndSizesTheReplaySkidMarks) {
    AICar* ghost = MakeGhost(StraightRun());
    StartRace(ghost);
    Steps(30);
    Send(ghost, "OnGameEnd");
    EXPECT_EQ(ghost->recRef->State(), eRecorderState::state_none);
    // Two recorders take part: recRef holds what the ghost has just driven and keeps its
    // snapshots, while m_replayer held the run being played back and is emptied.
    EXPECT_GT(ghost->recRef->CurrentReplay().m_nbSnaps, 0) << "kept for the replay";
    EXPECT_EQ(ghost->m_replayer->State(), eRecorderState::state_none);
    EXPECT_EQ(ghost->m_replayer->CurrentReplay().m_nbSnaps, 0);
    EXPECT_EQ(ghost->State(), eAIState::state_end);
    // In state_end the getter returns the stored speed without scaling, so this shows that the
    // speed itself was set to 0.
    EXPECT_EQ(ghost->MySpeed(), 0.0f);
    ASSERT_TRUE(QUALITY_SPECS::HasSkidMarks(true));
    ASSERT_NE(ghost->skid.Get(), nullptr);
    EXPECT_EQ(ghost->skid->MaxMarks(), QUALITY_SPECS::GetSkidMarkQuantity(true, true));
}

TEST_F(AICarTest, BackfiresFireOutsideTheStuckAndEvadeStates) {
    AICar* ghost = MakeGhost(StraightRun());
    Steps(1);
    ASSERT_TRUE(QUALITY_SPECS::HasBackfire());
    ASSERT_NE(ghost->backfireController, nullptr);
    // Not every slot has to hold an emitter, so the search takes the first of the four that does.
    // One flame is enough to tell whether a backfire was let through.
    engine::ParticleSystem* flame = nullptr;
    for (int slot = 0; slot < 4 && !flame; ++slot)
        flame = ghost->backfireController->Emitter(static_cast<eBackfireEmitter>(slot));
    ASSERT_NE(flame, nullptr) << "the ghost car has exhaust flames";
    for (eAIState state : {eAIState::state_replaying, eAIState::state_replaystuck, eAIState::state_replaying_evade,
                           eAIState::state_end}) {
        SCOPED_TRACE(static_cast<int>(state));
        ghost->SetStatesForTesting(state, eAIStuckState::None);
        // The flame has to be stopped before each call, or one lit in the previous state would
        // still read as playing in a state that must not fire.
        flame->Stop();
        ghost->OnBackfireAudio();
        const bool fires = state != eAIState::state_replaystuck && state != eAIState::state_replaying_evade;
        EXPECT_EQ(flame->IsPlaying(), fires);
    }
}

TEST_F(AICarTest, LightsFollowTheAiQualityFlagsWhenOnAndAllGoOff) {
    AICar* ghost = MakeGhost(StraightRun());
    Steps(1);
    // A light that does not exist counts as off, so the same check serves a quality level or car
    // without that light. The expected values come from the quality flags, and the headlights
    // share the flag of the beams.
    auto active = [](const engine::Handle<engine::GameObject>& o) { return o.Get() && o->ActiveSelf(); };
    ghost->ActiveLightSystem(true);
    EXPECT_EQ(active(ghost->headBeams), QUALITY_SPECS::HasLightBeams(eCarDriver::ai));
    EXPECT_EQ(active(ghost->headLights), QUALITY_SPECS::HasLightBeams(eCarDriver::ai));
    EXPECT_EQ(active(ghost->groundLight), QUALITY_SPECS::HasGroundLight(eCarDriver::ai));
    ghost->ActiveLightSystem(false);
    EXPECT_FALSE(active(ghost->headBeams));
    EXPECT_FALSE(active(ghost->headLights));
    EXPECT_FALSE(active(ghost->groundLight));
}

// ---- Without a record ----

TEST_F(AICarTest, WithoutARecordTheGhostStaysAtItsStartReadsZeroAndShowsNoScore) {
    const Vector3 start(5.0f, kRunHeight, -20.0f);
    // Both ways of having no record must end alike: a recorder that has been stopped, and one
    // still active on an empty record. The ghost is removed at the end of each pass so that the
    // second starts with its own.
    for (bool hasRecordObject : {false, true}) {
        SCOPED_TRACE(hasRecordObject ? "a record without snapshots" : "no record");
        // The race's read failed (the recorder is idle) or found an empty record.
        AICar* ghost = MakeGhost({}, start);
        if (!hasRecordObject) ghost->m_replayer->stopPlayBack();
        controller->gameCurrentState = GameState::GameCountDown;
        Steps(3);
        auto moved = [&] {
            const Vector3 d = ghost->GetTransform()->Position() - start;
            return Vector3(d.x, 0.0f, d.z).Magnitude(); // it may settle on its wheels
        };
        EXPECT_LT(moved(), 0.2f) << "no pre-start placement";
        controller->gameCurrentState = GameState::GameRunning;
        Send(ghost, "OnGameStart");
        EXPECT_EQ(ghost->GetFinalReplayerTotalScore(), 0);
        // 2000 frames are 40 game seconds and two interpolation periods are 32, so a label that
        // wrongly showed an interpolated score would have had its chance by now.
        Steps(2000); // past two interpolation periods
        EXPECT_EQ(ghost->MySpeed(), 0.0f);
        EXPECT_EQ(ghost->SpeedCurrent(), 0.0f);
        EXPECT_EQ(ghost->Steer(), 0.0f);
        EXPECT_LT(moved(), 0.2f);
        EXPECT_TRUE(label->Text().empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        engine::Object::Destroy(ghost->GetGameObject());
        Steps(1);
    }
}

// ---- Dormant fallback ----

class AICarFallbackTest : public AICarTest {};

TEST_F(AICarFallbackTest, TheStuckTestReportsAfterOneSecondWithinOneMetre) {
    AICar* ghost = MakeGhost(StraightRun());
    Steps(1);
    // A kinematic body is not moved by gravity or its wheels, so the distance stays at 0 and only
    // the time decides when the test reports.
    ghost->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    EXPECT_FALSE(ghost->IsStuck()) << "the first call takes the position";
    int frames = 0;
    bool stuck = false;
    while (!stuck && frames < 200) {
        Steps(1);
        ++frames;
        stuck = ghost->IsStuck();
    }
    // The tolerance of 0.03 s allows about one frame either way around the 50 frames that make a
    // second.
    EXPECT_NEAR(static_cast<float>(frames) * 0.02f, 1.0f, 0.03f);
    EXPECT_FALSE(ghost->IsStuck()) << "the counter restarts";
    ghost->GetTransform()->SetPosition(ghost->GetTransform()->Position() + Vector3(1.5f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_FALSE(ghost->IsStuck());
    EXPECT_EQ(ghost->m_stuckCounter, 0.0f) << "a move beyond 1 m resets the counter";
    ghost->crossedFinish = true;
    // With the counter already far above a second, only the finish can keep the answer false.
    ghost->m_stuckCounter = 5.0f;
    EXPECT_FALSE(ghost->IsStuck());
}

TEST_F(AICarFallbackTest, ReplayStuckRunsBackUntilThePlayerIsFarThenEvadesAndRejoins) {
    AICar* ghost = RunningGhost();
    Recorder* replayer = ghost->m_replayer.Get();
    ghost->SetStatesForTesting(eAIState::state_replaystuck, eAIStuckState::None);
    for (int i = 0; i < 10; ++i) {
        // The player is moved along with the ghost every frame to stay 3 m beside it. Letting the
        // ghost back away would soon open the distance that ends this state.
        PlacePlayer(ghost->GetTransform()->Position() + Vector3(3.0f, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_LT(replayer->m_timeMult, 0.8f) << "towards -0.5";
    EXPECT_EQ(ghost->State(), eAIState::state_replaystuck);
    PlacePlayer(ghost->GetTransform()->Position() + Vector3(25.0f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_EQ(ghost->State(), eAIState::state_replaying_evade);
    EXPECT_NE(ghost->burnoutTimer, 0.0f);
    // The player is kept 25 m away, beyond the 20 m the evade asks for, so the state ends as soon
    // as the rate has climbed above 0.8 again.
    for (int i = 0; i < 100 && ghost->State() == eAIState::state_replaying_evade; ++i) {
        PlacePlayer(ghost->GetTransform()->Position() + Vector3(25.0f, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_EQ(ghost->State(), eAIState::state_replaying);
    EXPECT_GT(replayer->m_timeMult, 0.8f);
}

TEST_F(AICarFallbackTest, SplineWeightsPassThroughTheSecondAndThirdPoints) {
    const Vector3 p0(0, 0, 0), p1(1, 0, 0), p2(2, 1, 0), p3(3, 0, 5);
    EXPECT_LT((AICar::SplinePoint(p0, p1, p2, p3, 0.0f) - p1).Magnitude(), 1e-6f);
    EXPECT_LT((AICar::SplinePoint(p0, p1, p2, p3, 1.0f) - p2).Magnitude(), 1e-6f);
    // At 0.5: (-p0 + 9 p1 + 9 p2 - p3) / 16.
    const Vector3 mid = (p0 * -1.0f + p1 * 9.0f + p2 * 9.0f + p3 * -1.0f) / 16.0f;
    EXPECT_LT((AICar::SplinePoint(p0, p1, p2, p3, 0.5f) - mid).Magnitude(), 1e-6f);
}

TEST_F(AICarFallbackTest, FindPathEndsNearTheRecordsEnd) {
    AICar* ghost = RunningGhost();
    Recorder* replayer = ghost->m_replayer.Get();
    const int count = replayer->CurrentReplay().m_nbSnaps;
    // Three snapshots before the end there is too little run left to rejoin, so a single
    // UpdateStuck() has to give up and end the playback.
    replayer->startPlayAtIndex(count - 3);
    replayer->pause();
    ghost->SetStatesForTesting(eAIState::state_replaying, eAIStuckState::FindPath);
    ghost->UpdateStuck();
    EXPECT_EQ(ghost->State(), eAIState::state_end);
    EXPECT_EQ(ghost->StuckState(), eAIStuckState::None);
    EXPECT_EQ(replayer->State(), eRecorderState::state_none);
}

TEST_F(AICarFallbackTest, FindPathAimsAlongTheRunAndRejoinsItFastAndAligned) {
    AICar* ghost = RunningGhost();
    Recorder* replayer = ghost->m_replayer.Get();
    // The pause freezes the current snapshot, so the offsets used by UpdateStuck() and by the
    // checks refer to the same points in every call.
    replayer->pause();
    ghost->SetStatesForTesting(eAIState::state_replaying, eAIStuckState::FindPath);
    const Vector3 p0 = replayer->GetOffsetPlaybackSnapshotPosition(0);
    engine::Transform* transform = ghost->GetTransform();
    PlacePlayer({200.0f, 0.0f, 0.0f});

    // Slow, 1 m beside the run, a quarter along the segment to the snapshot two ahead (8 m).
    transform->SetPositionAndRotation(p0 + Vector3(1.0f, 0.0f, 2.0f), engine::Quaternion::identity);
    ghost->SetMySpeed(5.0f);
    ghost->UpdateStuck();
    // The recorded 10 m/s over 0.4 s puts the snapshots 4 m apart. Two ahead is 8 m, and the car's
    // 2 m along it give 2 / 8 = 0.25.
    EXPECT_NEAR(ghost->tNorm, 0.25f, 1e-4f);
    EXPECT_LT((ghost->closestPoint - (p0 + Vector3(0.0f, 0.0f, 2.0f))).Magnitude(), 1e-4f);
    EXPECT_LT(ghost->v3Target.x, 0.5f) << "the target is on the run";
    EXPECT_GT(ghost->v3Target.z, p0.z + 2.0f);
    EXPECT_LT(ghost->horizontal, 0.0f) << "steers left, towards the run";
    // The speed goal depends on the steering just chosen: at -0.5 it would be 1.5 x 0.07 + 0.5 =
    // 0.605.
    EXPECT_NEAR(ghost->m_speedGoal, (1.0f - ghost->horizontal) * 0.07f + 0.5f, 1e-6f);
    EXPECT_EQ(ghost->State(), eAIState::state_replaying);

    // Fast, on the run, aligned with it: the morph back onto it.
    transform->SetPosition(ghost->closestPoint + Vector3(0.3f, 0.0f, 0.0f));
    ghost->direction = Vector3::forward;
    ghost->SetMySpeed(20.0f);
    ghost->UpdateStuck();
    EXPECT_EQ(ghost->State(), eAIState::state_morphreplay);
    EXPECT_EQ(ghost->StuckState(), eAIStuckState::None);
    EXPECT_EQ(replayer->State(), eRecorderState::state_playing);
    EXPECT_NEAR(replayer->m_timeMult, 2.0f, 1e-5f) << "MySpeed over the recorded 10 m/s";
    EXPECT_EQ(ghost->lerpTime, 0.0f);
    // The morph takes 3 / 0.02 = 150 frames to return to the plain run.
    replayer->m_timeMult = 1.0f;
    // Checked one frame short of the 150 and then two frames later, so that rounding in the summed
    // frame times cannot decide the result.
    Steps(149);
    EXPECT_EQ(ghost->State(), eAIState::state_morphreplay);
    Steps(2);
    EXPECT_EQ(ghost->State(), eAIState::state_replaying);
}

TEST_F(AICarFallbackTest, FindPathRejoinNeedsSpeedNearnessAndAlignment) {
    struct Case {
        const char* name;
        float speed, side, heading; // m/s, metres off the run, degrees off its direction
        bool rejoins;
    };
    // Each failing row breaks exactly one condition and keeps the other two. The pairs close in on
    // the limits: 15 m/s is not enough but 16 is, 0.5 m is near enough but 0.7 is not, and 5
    // degrees is aligned but 8 is not.
    const Case cases[] = {
        {"all met", 16.0f, 0.5f, 5.0f, true},
        {"too slow", 15.0f, 0.5f, 5.0f, false},
        {"too far", 20.0f, 0.7f, 5.0f, false},
        {"not aligned", 20.0f, 0.5f, 8.0f, false},
    };
    AICar* ghost = RunningGhost();
    Recorder* replayer = ghost->m_replayer.Get();
    PlacePlayer({200.0f, 0.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A rejoin starts the playback again, so the pause and the states have to be set anew for
        // each row.
        replayer->pause();
        ghost->SetStatesForTesting(eAIState::state_replaying, eAIStuckState::FindPath);
        // Giving the closest point in advance lets one call decide about the rejoin; the test
        // before this one used a first call to find it.
        ghost->hasClosestPoint = true;
        const Vector3 onRun = replayer->GetOffsetPlaybackSnapshotPosition(0);
        ghost->closestPoint = onRun;
        ghost->GetTransform()->SetPositionAndRotation(onRun + Vector3(c.side, 0.0f, 0.0f), engine::Quaternion::identity);
        ghost->direction = engine::Quaternion::Euler(0.0f, c.heading, 0.0f) * Vector3::forward;
        ghost->SetMySpeed(c.speed);
        ghost->UpdateStuck();
        EXPECT_EQ(ghost->State() == eAIState::state_morphreplay, c.rejoins);
    }
}

TEST_F(AICarFallbackTest, FindPathShiftsAwayFromAPlayerAheadAndBacksUpFromATargetBehind) {
    AICar* ghost = RunningGhost();
    Recorder* replayer = ghost->m_replayer.Get();
    replayer->pause();
    engine::Transform* transform = ghost->GetTransform();
    const Vector3 p0 = replayer->GetOffsetPlaybackSnapshotPosition(0);

    // The player 10 m ahead on the run, close to the line from the car to the spline point:
    // the target is the snapshot two behind, moved sideways by 17 - 0.5 |s - player|.
    ghost->SetStatesForTesting(eAIState::state_replaying, eAIStuckState::FindPath);
    transform->SetPositionAndRotation(p0, engine::Quaternion::identity);
    PlacePlayer(p0 + Vector3(0.0f, 0.0f, 10.0f));
    ghost->SetMySpeed(5.0f);
    ghost->UpdateStuck();
    const float shiftWithoutCentre = ghost->v3Target.x - p0.x;
    // Without a target checkpoint the distance is 0 and sign(-0) = +1: shift to +x (right).
    EXPECT_GT(shiftWithoutCentre, 0.0f);
    // The run goes straight along z and the shift is sideways, so the target's z stays exactly
    // that of the snapshot two behind.
    EXPECT_EQ(ghost->v3Target.z, replayer->GetOffsetPlaybackSnapshotPosition(-2).z)
        << "the player close on the line ahead: the target is the snapshot two behind";

    // The car 30 m on, the player between it and the spline point ahead: the target (two
    // snapshots behind the run's current one) lies behind the car while the player is in front.
    ghost->SetStatesForTesting(eAIState::state_replaying, eAIStuckState::FindPath);
    // The car stands at 30 m and the player at 34 m, while the target lies about 8 m before p0.
    // Driving forward would meet the player, so the only way to the target is backwards.
    transform->SetPositionAndRotation(p0 + Vector3(0.0f, 0.0f, 30.0f), engine::Quaternion::identity);
    PlacePlayer(p0 + Vector3(0.0f, 0.0f, 34.0f));
    ghost->SetSteer(0.0f);
    ghost->UpdateStuck();
    EXPECT_FLOAT_EQ(ghost->m_speedGoal, -0.8f) << "backing up: -((1 - steer) x 0.05 + 0.75)";
}

// ---- Operations without a caller ----

TEST_F(AICarFallbackTest, BrakeAndMotorHelpersAndTheFallbackMotor) {
    AICar* ghost = MakeGhost(StraightRun());
    Steps(1);
    ghost->updateBreak(true);
    EXPECT_TRUE(ghost->EBrake());
    ghost->updateBreak(false);
    EXPECT_FALSE(ghost->EBrake());
    ghost->updateMotor(0.4f);
    EXPECT_FLOAT_EQ(ghost->speedCurrent, 0.6f);
    controller->gameCurrentState = GameState::GameFinished;
    EXPECT_TRUE(ghost->IsRunningGameState());
    controller->gameCurrentState = GameState::GameReplay;
    EXPECT_FALSE(ghost->IsRunningGameState());

    // The motor: only in FindPath, towards m_speedGoal at 0.23 s, times 40000.
    ghost->SetStatesForTesting(eAIState::state_replaying, eAIStuckState::None);
    ghost->speedCurrent = 0.2f;
    // Outside FindPath the motor gives no force, but the call still copies speedCurrent into
    // speedLast.
    EXPECT_EQ(ghost->calcEngine(), 0.0f);
    EXPECT_FLOAT_EQ(ghost->speedLast, 0.2f);
    ghost->SetStatesForTesting(eAIState::state_replaying, eAIStuckState::FindPath);
    ghost->m_speedGoal = 1.0f;
    // Called once and kept, because each call moves speedCurrent a further step. With a fixed step
    // of 0.02 s, 0.2 would become about 0.211 and the force about 8400.
    const float force = ghost->calcEngine();
    EXPECT_FLOAT_EQ(ghost->speedCurrent, Smoothed(0.2f, 1.0f, 0.23f, engine::Time::FixedDeltaTime()));
    EXPECT_FLOAT_EQ(force, ghost->speedCurrent * 40000.0f);
}

} // namespace ai_car_test
