/*
 * Drives a replay recorder through recording, playback, the end of a replay and its queries, and
 * compares the results with values worked out by hand. The fixture supplies either a started car
 * with its recorder or a recorder on a bare object, and FillReplay writes snapshots straight into
 * the current replay, so a playback needs no recording before it. Steps() moves everything on by
 * physics steps; one snapshot stands for twenty of them, 0.4 s at the 0.02 s step, and the
 * expected clock values build on that. Order matters: fill, start, then step, because starting a
 * recording or ending a playback empties the replay.
 */
#include "race/replay/Recorder.h"

#include "foundation/game/GameUtil.h"
#include "race/replay/EndOfReplay.h"
#include "race/events/QvEvent.h"
#include "race/tests/replay/ReplayEndListener.h"
#include "vehicle/driving/carBumper.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Recorder_test {

using engine::Quaternion;
using engine::Vector3;
using GameState = GameController::GameState;
using Hermite = Recorder::eHermiteType;

/// Counts the "Skip" messages that reach the watcher's object.
class SkipCounter : public engine::MonoBehaviour {
    ENGINE_CLASS(SkipCounter, engine::MonoBehaviour)
public:
    // Messages are sent by method name, so Skip is registered under the same text that the
    // recorders send; under another name the count would stay at 0.
    static void Describe(engine::ClassBuilder<SkipCounter>& c) { c.Method("Skip", &SkipCounter::Skip); }
    void Skip() { ++skips; }
    int skips = 0;
};

using race_testing::ReplayEndListener;

// Checks each axis on its own, so a failure shows which one is off. The default tolerance leaves
// room for float rounding in interpolated poses and in the physics.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Measures the angle between the two rotations instead of comparing their four components, so one
// tolerance covers a turn about any axis.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_LT(Quaternion::Angle(actual, expected), 0.2f) << "rotation differs";
}

// The event lives on the stack and goes out as a pointer to its Reflected base, so a handler can
// use it only during the call. The tests rely on immediate delivery: they check the recorder's
// state right after this returns, without a step in between.
void SendRaceMessage(const carController* car, const std::string& method, const char* eventName) {
    GameEvent evt(eventName);
    car->GetGameObject()->SendMessage(method, engine::Value(static_cast<engine::Reflected*>(&evt)));
}

// Shared setup for the recorder tests. The car and recorder pointers stay null until StartCar has
// run; tests that use MakeRecorder alone work on the pointer it returns and leave both members
// unset.
class RecorderTest : public drift::testing::PlayerCarTest {
protected:
    /// Seconds of replay time between two snapshots at the 0.02 s step.
    static constexpr float kSpan = 0.4f;

    /// The player car resting on a ground box, started, with its recorder.
    carController* StartCar() {
        MakeGround();
        car = MakeCar();
        // One step lets the new components start before the recorder is fetched and used.
        Steps(1);
        recorder = car ? car->recRef.Get() : nullptr;
        // A non-fatal check, because the fatal kind in GoogleTest compiles only in functions that
        // return void. A missing recorder is therefore reported here, but the calling test carries
        // on.
        EXPECT_NE(recorder, nullptr);
        return car;
    }

    /// A started recorder on an object without a car: the replay and its queries alone.
    Recorder* MakeRecorder() {
        auto* lone = engine::GameObject::Create("replay")->AddComponent<Recorder>();
        Steps(1);
        return lone;
    }

    /// Replaces the replay by `count` hand-made snapshots: snapshot k at (10 k, 1, 0), upright,
    /// then whatever `fill(k, snap)` sets.
    template <class Fill> static void FillReplay(Recorder& target, int count, Fill fill) {
        // Only the replay is changed: the recorder's state, clock and index stay as they are until
        // a start call sets them. That is why a replay can also be swapped in while a recording is
        // running.
        Replay& replay = target.CurrentReplay();
        replay.Clear();
        for (int k = 0; k < count; ++k) {
            auto snap = std::make_unique<snapShot>();
            // The default pose comes first, so a fill callback may overwrite just the parts it
            // cares about, such as the height alone.
            snap->pos(Vector3(10.0f * static_cast<float>(k), 1.0f, 0.0f));
            snap->rot(Quaternion::identity);
            fill(k, *snap);
            replay.m_arSnapshots[static_cast<std::size_t>(k)] = std::move(snap);
        }
        // The slots are written by index and do not count as snapshots until this is set. With
        // count 0 the loop is skipped and the replay is simply empty.
        replay.m_nbSnaps = count;
    }
    static void FillReplay(Recorder& target, int count) {
        FillReplay(target, count, [](int, snapShot&) {});
    }

    static int Snaps(const Recorder& r) { return r.CurrentReplay().m_nbSnaps; }
    // Needs StartCar first, since it goes through the car pointer. The same holds for Bumper
    // below.
    engine::Rigidbody* Body() const { return car->GetComponent<engine::Rigidbody>(); }
    /// The bumper holder the car builder made under the body (dynamic bumpers).
    carBumper* Bumper(const char* name) const {
        // The holder is searched for by name and may be absent, in which case the result is null;
        // callers assert on it before they use the bumper.
        engine::GameObject* holder = GameUtil::FindChildByName(car->GetGameObject(), name);
        return holder ? holder->GetComponent<carBumper>() : nullptr;
    }

    carController* car = nullptr;
    Recorder* recorder = nullptr;
};

// ---- Recording ----

TEST_F(RecorderTest, TheFirstSnapshotIsTakenOnTheTwentiethStepAndOneEveryTwentyAfter) {
    StartCar();
    recorder->startRecording();
    EXPECT_EQ(recorder->State(), eRecorderState::state_recording);
    // Nineteen steps are one short of a sample. After 20 steps there is one snapshot, after 59
    // still two (taken at 20 and 40), and the 60th step brings the third.
    Steps(19);
    EXPECT_EQ(Snaps(*recorder), 0);
    Steps(1);
    EXPECT_EQ(Snaps(*recorder), 1);
    Steps(39);
    EXPECT_EQ(Snaps(*recorder), 2);
    Steps(1);
    EXPECT_EQ(Snaps(*recorder), 3);
    EXPECT_FLOAT_EQ(recorder->TotalRecordTime(), 3 * kSpan);
    // The length follows the physics step.
    engine::Time::SetFixedDeltaTime(0.01f);
    // Nothing is recorded again here: the same three snapshots now count as 20 * 0.01 = 0.2 s
    // each, so the length drops from 1.2 s to 0.6 s. The duration is worked out on demand from the
    // snapshot count and the current step, not stored.
    EXPECT_FLOAT_EQ(recorder->TotalRecordTime(), 3 * 0.2f);
}

TEST_F(RecorderTest, ASnapshotHoldsThePoseMotionRawSteeringScoreAndGearOfTheCar) {
    StartCar();
    // Each quantity gets its own distinct value, so a snapshot field filled from the wrong source
    // shows up as a mismatch.
    car->GetTransform()->SetPositionAndRotation(Vector3(1, 2, 3), Quaternion::Euler(0, 30, 0));
    Body()->SetVelocity(Vector3(4, 5, 6));
    Body()->SetAngularVelocity(Vector3(0.1f, 0.2f, 0.3f));
    car->SetSpeedCurrent(0.7f);
    car->SetMySpeed(12.0f);
    car->SetSlideSpeed(3.0f);
    car->SetSteeringSensitivity(2.0f);
    car->SetSteer(0.4f);
    car->SetGearCurrent(-1);
    hud->m_comboContoller->SetTotalPoints(1234);

    // The snapshot is requested directly, with no recording running and no step after the setters,
    // so physics has no chance to change the values. The caller owns the result and it is not
    // added to the replay.
    std::unique_ptr<snapShot> snap = recorder->GetSnapshot();
    ASSERT_NE(snap, nullptr);
    ExpectNear(snap->pos(), Vector3(1, 2, 3));
    ExpectSameRotation(snap->rot(), Quaternion::Euler(0, 30, 0));
    ExpectNear(snap->vel(), Vector3(4, 5, 6));
    ExpectNear(snap->avel(), Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(snap->motorSpeed, 0.7f);
    EXPECT_FLOAT_EQ(snap->carSpeed, 12.0f);
    EXPECT_FLOAT_EQ(snap->slideSpeed, 3.0f);
    EXPECT_FLOAT_EQ(snap->steer, 0.4f); // the input, not Steer() = 0.8
    EXPECT_EQ(snap->score, 1234);
    EXPECT_EQ(snap->gear, -1);

    // Without a display the score is 0; without a sensitivity factor the input is kept.
    car->hudController = nullptr;
    car->SetSteeringSensitivity(0.0f);
    snap = recorder->GetSnapshot();
    EXPECT_EQ(snap->score, 0);
    EXPECT_FLOAT_EQ(snap->steer, 0.4f);

    // A recorder without a car makes none, and a recording with it stores none.
    Recorder* lone = MakeRecorder();
    EXPECT_EQ(lone->GetSnapshot(), nullptr);
    // Recording itself starts normally without a car; the sample that falls due on the 20th step
    // yields null and is dropped, so the count does not grow.
    lone->startRecording();
    Steps(20);
    EXPECT_EQ(Snaps(*lone), 0);
}

TEST_F(RecorderTest, AtTimeScaleZeroNeitherRecordingNorPlaybackAdvances) {
    StartCar();
    recorder->startRecording();
    Steps(10);
    engine::Time::SetTimeScale(0.0f);
    Frames(100, kStepRealSeconds);
    // These direct calls bypass the frame loop, so the recorder has to check the time scale
    // itself. If they counted, 10 + 40 steps would already have given two snapshots.
    for (int i = 0; i < 40; ++i) recorder->FixedUpdate();
    engine::Time::SetTimeScale(2.0f);
    // The ten steps made before the halt still count: 10 + 9 is 19 and gives nothing, and the next
    // step completes the twenty.
    Steps(9);
    EXPECT_EQ(Snaps(*recorder), 0);
    Steps(1);
    EXPECT_EQ(Snaps(*recorder), 1);

    recorder->stopRecording();
    controller->gameCurrentState = GameState::GameReplay;
    // Ten snapshots replace the single recorded one, so that a start at index 2 lies well inside
    // the replay.
    FillReplay(*recorder, 10);
    recorder->startPlayAtIndex(2);
    engine::Time::SetTimeScale(0.0f);
    Frames(10, kStepRealSeconds);
    // Update is also called directly, to show that the clock stays at 2 * 0.4 = 0.8 s whichever
    // way the call arrives. Standing still does not end or pause the playback; the state remains
    // playing.
    recorder->Update();
    EXPECT_FLOAT_EQ(recorder->GetReplayPlaybackTime(), 2 * kSpan);
    EXPECT_EQ(recorder->State(), eRecorderState::state_playing);
    engine::Time::SetTimeScale(2.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(recorder->GetReplayPlaybackTime(), 2 * kSpan + 0.02f);
}

TEST_F(RecorderTest, ResumeRecordingAppendsAfterTheKeptSnapshotsAndStartRecordingBeginsAgain) {
    StartCar();
    recorder->startRecording();
    Steps(40);
    recorder->stopRecording();
    EXPECT_EQ(recorder->State(), eRecorderState::state_none);
    // These idle steps would be worth two more snapshots if stopRecording had left the sampling
    // on.
    Steps(40);
    ASSERT_EQ(Snaps(*recorder), 2);
    // Kept as an address, so the later comparison proves that resuming leaves the very same
    // snapshot object in place instead of building a new one.
    const snapShot* first = recorder->GetFirstPlaybackSnapshot();

    recorder->resumeRecording();
    EXPECT_EQ(recorder->GetCurrentSnapIndex(), 0);
    // The next sample falls due twenty steps after the resume, and it is appended as the third
    // snapshot behind the two kept ones.
    Steps(19);
    EXPECT_EQ(Snaps(*recorder), 2);
    Steps(1);
    EXPECT_EQ(Snaps(*recorder), 3);
    EXPECT_EQ(recorder->GetFirstPlaybackSnapshot(), first);

    // Starting, unlike resuming, empties the replay at once, before any step has run.
    recorder->startRecording();
    EXPECT_EQ(Snaps(*recorder), 0);
    Steps(20);
    EXPECT_EQ(Snaps(*recorder), 1);
}

TEST_F(RecorderTest, AFullRecordingDropsFurtherSamplesAndOnlyTheGhostRecordingModeComplains) {
    StartCar();
    recorder->startRecording();
    // Filled after startRecording, because that call clears the replay. One free slot is left, and
    // the sample on the 20th step takes it.
    FillReplay(*recorder, Recorder::MAXSNAP - 1);
    Steps(20);
    EXPECT_EQ(Snaps(*recorder), Recorder::MAXSNAP);
    // Two more samples fall due in these 40 steps. Both are dropped without touching the count
    // and, in the normal mode, without an error.
    Steps(40);
    EXPECT_EQ(Snaps(*recorder), Recorder::MAXSNAP);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    CHEATS::s_debugMode = CHEATS::eDebugMode::RecordingAI;
    // Three steps are far short of a sampling interval and still give three errors, so the full
    // check runs on each step and not just when a sample is due.
    Steps(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u); // once per physics step
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Maximum amount if replay snapshots has been reached. Please "
                                                 "allocate more memory for MAXSNAP constant!"));
}

TEST_F(RecorderTest, TheRaceMessagesStartAndStopTheRecordingOutsideTheTutorial) {
    StartCar();
    SendRaceMessage(car, "OnGameStart", GameEvent::START_GAME);
    EXPECT_EQ(recorder->State(), eRecorderState::state_recording);
    Steps(40);
    SendRaceMessage(car, "OnGameEnd", GameEvent::GAME_FINISHED);
    EXPECT_EQ(recorder->State(), eRecorderState::state_none);
    // Shows that the end message really stopped the sampling: 40 further steps add nothing to the
    // two snapshots.
    Steps(40);
    EXPECT_EQ(Snaps(*recorder), 2); // kept for the replay

    // In the tutorial the same start message is accepted without an error but leaves the recorder
    // idle.
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tutorial);
    SendRaceMessage(car, "OnGameStart", GameEvent::START_GAME);
    EXPECT_EQ(recorder->State(), eRecorderState::state_none);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// ---- Bumper changes ----

TEST_F(RecorderTest, ABumperChangeIsReplayedOnceFromItsSnapshotAndOnlyTheLatestOfAKind) {
    StartCar();
    carBumper* front = Bumper(carBumper::FRONTBUMPERNAME);
    carBumper* rear = Bumper(carBumper::REARBUMPERNAME);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(rear, nullptr);
    // The recorder reads the bumpers through these references on the car, so they are set before
    // recording begins.
    car->frontBumper = front;
    car->rearBumper = rear;

    recorder->startRecording();
    // This change is meant to be overwritten: front damage has a single slot, whichever end is
    // hit, so the later DamagedRight takes its place and nothing of it remains in the events.
    front->SetState(eBumperState::DamagedLeft);
    Steps(40); // snapshots 0, 1
    front->SetState(eBumperState::DamagedRight);
    Steps(20); // 2: the right end replaces the left
    front->SetState(eBumperState::Broken);
    rear->SetState(eBumperState::BrokenDelay);
    Steps(20); // 3: front broken; a pending fall records nothing
    rear->SetState(eBumperState::DamagedLeft);
    Steps(60); // 4 .. 6
    recorder->stopRecording();
    ASSERT_EQ(Snaps(*recorder), 7);
    // The slots are fixed by bumper and kind: front damaged, front broken, rear damaged, rear
    // broken. An event carries the index of the next snapshot to be taken, so a change made after
    // snapshots 0 and 1 is stored with 2. An unused slot holds -1 and None.
    const std::pair<int, eBumperState> recorded[] = {{2, eBumperState::DamagedRight},
                                                     {3, eBumperState::Broken},
                                                     {4, eBumperState::DamagedLeft},
                                                     {-1, eBumperState::None}};
    for (std::size_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(recorder->BumperEvents()[slot].snapIdx, recorded[slot].first) << "slot " << slot;
        EXPECT_EQ(recorder->BumperEvents()[slot].bumperState, recorded[slot].second) << "slot " << slot;
    }

    // Each restored state is noted with its playback index and taken back at once: an event
    // that fired twice would show up again.
    front->SetState(eBumperState::None);
    rear->SetState(eBumperState::None);
    controller->gameCurrentState = GameState::GameReplay;
    recorder->startPlayback();
    std::vector<std::pair<int, eBumperState>> frontSeen, rearSeen;
    // The frame limit only guards against a playback that never ends; seven snapshots of twenty
    // steps are over after 140 steps at the latest.
    for (int frame = 0; frame < 400 && recorder->State() == eRecorderState::state_playing; ++frame) {
        Steps(1);
        // The pairs are copies, but they hold pointers, so the entries land in the two vectors
        // outside the loop.
        for (auto [bumper, seen] : {std::pair{front, &frontSeen}, std::pair{rear, &rearSeen}}) {
            if (bumper->State() == eBumperState::None) continue;
            seen->emplace_back(recorder->GetCurrentSnapIndex(), bumper->State());
            bumper->SetState(eBumperState::None);
        }
    }
    EXPECT_EQ(recorder->State(), eRecorderState::state_none);
    EXPECT_EQ(frontSeen, (std::vector<std::pair<int, eBumperState>>{{2, eBumperState::DamagedRight},
                                                                    {3, eBumperState::Broken}}));
    EXPECT_EQ(rearSeen, (std::vector<std::pair<int, eBumperState>>{{4, eBumperState::DamagedLeft}}));
}

TEST_F(RecorderTest, WithoutDynamicBumpersNoBumperChangeIsRecordedOrReplayed) {
    StartCar();
    car->frontBumper = Bumper(carBumper::FRONTBUMPERNAME);
    ASSERT_NE(car->frontBumper.Get(), nullptr);
    // Lowered only after the car has been built, so that its front bumper exists and can still
    // change state below.
    CONST::DEVICE_CLASS = static_cast<eDeviceClassQvn>(0); // the slowest class: fixed bumpers
    ASSERT_FALSE(QUALITY_SPECS::HasDynamicBumpers());
    recorder->startRecording();
    car->frontBumper->SetState(eBumperState::Broken);
    Steps(40);
    // Slot 1 is the one for a broken front bumper. It keeps its unused values although the bumper
    // did break while two snapshots were taken.
    EXPECT_EQ(recorder->BumperEvents()[1].snapIdx, -1);
    EXPECT_EQ(recorder->BumperEvents()[1].bumperState, eBumperState::None);
}

// ---- Playback ----

struct BodyCase {
    const char* name;
    bool kinematic;
    bool applyVelocity;
};
// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class RecorderBodyTest : public RecorderTest, public ::testing::WithParamInterface<BodyCase> {};

// The expected position comes from the recorder's own spline query, whose formula is checked
// against fixed numbers in a separate test further down. What is tested here is that the car
// follows it on each frame.
TEST_P(RecorderBodyTest, PlaybackPosesTheCarAndGivesRecordedVelocitiesOnlyToASimulatedBody) {
    const BodyCase& c = GetParam();
    controller->gameCurrentState = GameState::GameReplay;
    StartCar();
    engine::Rigidbody* body = Body();
    body->SetIsKinematic(c.kinematic);
    // Up in the air and bending upwards: the spline differs from the straight line.
    FillReplay(*recorder, 10, [](int k, snapShot& s) {
        s.py = 5.0f + 0.5f * static_cast<float>(k * k);
        s.vel(Vector3(3, 0, 1));
        s.avel(Vector3(0, 0.5f, 0));
    });
    recorder->CanApplyVelocity(c.applyVelocity);
    // At half speed the recorded velocities are halved too: (3, 0, 1) becomes (1.5, 0, 0.5) and a
    // spin of 0.5 becomes 0.25.
    recorder->m_timeMult = 0.5f;
    recorder->startPlayAtIndex(2);
    // Thirty steps at half speed move the clock by 0.3 s, from 0.8 s to 1.1 s or 2.75 snapshots,
    // so the playback stays between snapshots 2 and 3.
    for (int frame = 0; frame < 30; ++frame) {
        Steps(1);
        ASSERT_EQ(recorder->State(), eRecorderState::state_playing);
        // The value is the clock in snapshots, for example 2.75; taking the index away leaves the
        // fraction that the spline expects.
        const float f = recorder->GetPlaybackSnapInterpolation();
        const int index = recorder->GetCurrentSnapIndex();
        ExpectNear(car->GetTransform()->Position(),
                   recorder->GetCubicHermiteSpline(index, f - static_cast<float>(index), Hermite::position));
        // Velocities are allowed in this case, yet a kinematic body must not end up with the
        // scaled recorded one. Its exact velocity is left open.
        if (c.kinematic) {
            EXPECT_FALSE(body->Velocity() == Vector3(1.5f, 0, 0.5f));
        } else {
            ExpectNear(body->Velocity(), c.applyVelocity ? Vector3(1.5f, 0, 0.5f) : Vector3::zero);
            ExpectNear(body->AngularVelocity(), c.applyVelocity ? Vector3(0, 0.25f, 0) : Vector3::zero);
        }
    }
    // A running playback leaves the kinematic flag as it found it; it is the end of a replay that
    // changes it.
    EXPECT_EQ(body->IsKinematic(), c.kinematic);
}

INSTANTIATE_TEST_SUITE_P(Bodies, RecorderBodyTest,
                         ::testing::Values(BodyCase{"SimulatedWithVelocities", false, true},
                                           BodyCase{"SimulatedAtRest", false, false},
                                           BodyCase{"Kinematic", true, true}),
                         [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

TEST_F(RecorderTest, APlaybackFrameDrivesTheMotionValuesGearAndLights) {
    controller->gameCurrentState = GameState::GameReplay;
    StartCar();
    ASSERT_NE(car->reverseLights.Get(), nullptr);
    // The values grow linearly with k, so the expected blend at any fraction t is the value at
    // snapshot 1 plus t times the slope.
    FillReplay(*recorder, 6, [](int k, snapShot& s) {
        const float kf = static_cast<float>(k);
        s.motorSpeed = -0.2f * kf;
        s.carSpeed = 4.0f * kf;
        s.slideSpeed = 2.0f * kf;
        s.steer = 0.1f * kf;
        s.gear = k < 3 ? -1 : 2;
    });
    recorder->m_timeMult = 0.5f;
    recorder->startPlayAtIndex(1);
    Steps(1);
    ASSERT_EQ(recorder->GetCurrentSnapIndex(), 1);
    // One step at half speed adds 0.01 s to 0.4 s, which is 1.025 snapshots, so t is 0.025. The
    // motor speed is then (-0.2 - 0.005) * 0.5 = -0.1025.
    const float t = recorder->GetPlaybackSnapInterpolation() - 1.0f;
    EXPECT_GT(t, 0.0f);
    EXPECT_FLOAT_EQ(car->SpeedLast(), 0.0f);
    EXPECT_NEAR(car->SpeedCurrent(), (-0.2f - 0.2f * t) * 0.5f, 1e-5f);
    EXPECT_NEAR(car->MySpeed(), (4.0f + 4.0f * t) * 0.5f, 1e-5f);
    EXPECT_NEAR(car->SlideSpeed(), (2.0f + 2.0f * t) * 0.5f, 1e-5f);
    EXPECT_NEAR(car->horizontal, 0.1f + 0.1f * t, 1e-5f); // steering is not scaled
    // The gear is a whole number and is taken from the snapshot at the current index, without
    // blending. The reverse lights follow it: on at -1, off once the playback is at snapshot 3
    // with gear 2.
    EXPECT_EQ(car->GearCurrent(), -1);
    EXPECT_TRUE(car->reverseLights->ActiveSelf());
    const float previous = car->SpeedCurrent();
    Steps(1);
    // Each frame first moves the current motor speed into the last one, so the two always hold
    // neighbouring frames; on the first frame the last speed is still 0.
    EXPECT_FLOAT_EQ(car->SpeedLast(), previous);

    recorder->startPlayAtIndex(3);
    Steps(1);
    EXPECT_EQ(car->GearCurrent(), 2);
    EXPECT_FALSE(car->reverseLights->ActiveSelf());
}

TEST_F(RecorderTest, ANegativeMultiplierRunsBackToTheStartAndWaitsThere) {
    controller->gameCurrentState = GameState::GameReplay;
    StartCar();
    FillReplay(*recorder, 10);
    recorder->startPlayAtIndex(3);
    recorder->m_timeMult = -1.0f;
    // The clock goes from 1.2 s down by 0.5 s to 0.7 s. That is 1.75 snapshots, hence index 1.
    Steps(25);
    EXPECT_NEAR(recorder->GetReplayPlaybackTime(), 3 * kSpan - 25 * 0.02f, 1e-4f);
    EXPECT_EQ(recorder->GetCurrentSnapIndex(), 1);
    // Another 100 steps would take the clock to -1.3 s. It is held at exactly 0 and the playback
    // stays active, so a positive multiplier can run it forwards again without a new start.
    Steps(100);
    EXPECT_EQ(recorder->GetReplayPlaybackTime(), 0.0f);
    EXPECT_EQ(recorder->GetCurrentSnapIndex(), 0);
    EXPECT_EQ(recorder->State(), eRecorderState::state_playing);
    ExpectNear(car->GetTransform()->Position(), Vector3(0, 1, 0));
    recorder->m_timeMult = 1.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(recorder->GetReplayPlaybackTime(), 0.02f);
}

// The parameter is the number of snapshots in the replay; 2 is the smallest count that leaves a
// pair to interpolate between.
class RecorderShortReplayTest : public RecorderTest, public ::testing::WithParamInterface<int> {};

TEST_P(RecorderShortReplayTest, AReplayOfFewerThanTwoSnapshotsEndsOnItsFirstFrame) {
    const int count = GetParam();
    controller->gameCurrentState = GameState::GameReplay;
    StartCar();
    FillReplay(*recorder, count);
    recorder->startPlayback();
    Steps(1);
    const bool ended = count < 2;
    EXPECT_EQ(recorder->State(), ended ? eRecorderState::state_none : eRecorderState::state_playing);
    // Ending empties the replay, so the count is 0 afterwards even where one snapshot had been
    // filled in.
    EXPECT_EQ(Snaps(*recorder), ended ? 0 : count);
    // The player car turns kinematic when its replay ends.
    EXPECT_EQ(Body()->IsKinematic(), ended);
}

INSTANTIATE_TEST_SUITE_P(Snapshots, RecorderShortReplayTest, ::testing::Values(0, 1, 2));

TEST_F(RecorderTest, TheFixedUpdateMultiplierScalesThePlaybackClockByTheStepRatio) {
    Recorder* lone = MakeRecorder();
    FillReplay(*lone, 10);
    // The ratio takes effect because this recorder is told to use it. Ten steps then advance the
    // clock by 0.2 s * 0.8 * 0.5 = 0.08 s.
    CONST::FIXED_UPDATE_RATIO = 0.5f;
    lone->UseFixedUpdateMultiplier(true);
    lone->m_timeMult = 0.8f;
    lone->startPlayback();
    Steps(10);
    EXPECT_NEAR(lone->GetReplayPlaybackTime(), 10 * 0.02f * 0.8f * 0.5f, 1e-5f);
}

// ---- End of a playback and the watcher ----

TEST_F(RecorderTest, EachRecorderTellsTheWatcherOnceAndTwoEndingTogetherEndTheReplayOnce) {
    controller->gameCurrentState = GameState::GameReplay;
    StartCar();
    Recorder* other = MakeRecorder();
    // The race controller answers "EndSequence3" itself; a stand-in object counts the messages.
    engine::GameObject* raceObject = engine::GameObject::Create("RaceStandIn");
    auto* listener = raceObject->AddComponent<ReplayEndListener>();
    // Builds a fresh watcher on each call, since one removes itself after the end of a replay. The
    // counter sits on the same object, so it receives each Skip message sent to the watcher,
    // including one the watcher no longer acts on.
    const auto makeWatcher = [raceObject] {
        engine::GameObject* watch = engine::GameObject::Create("ReplayWatch");
        auto* watcher = watch->AddComponent<EndOfReplay>();
        watcher->targetListener = raceObject;
        watcher->targetMessage = "EndSequence3";
        return std::pair{watcher, watch->AddComponent<SkipCounter>()};
    };
    auto [watcher, counter] = makeWatcher();

    for (Recorder* r : {recorder, other}) {
        // A replay with one snapshot ends on its first frame, which makes both recorders finish
        // within the same step.
        FillReplay(*r, 1);
        r->startPlayback();
    }
    Steps(1); // both run out in this frame
    // Two messages arrive, one from each recorder, but the watcher passes on only the first, so
    // the race object hears of a single end.
    EXPECT_EQ(counter->skips, 2);
    EXPECT_EQ(listener->ends, 1);
    EXPECT_TRUE(recorder->IsSkiped());
    EXPECT_TRUE(other->IsSkiped());
    Steps(1);
    EXPECT_EQ(engine::FindObjectOfType<EndOfReplay>(), nullptr); // it removed itself
    EXPECT_EQ(counter->skips, 2);

    // A recorder that has told one watcher stays quiet until a new playback clears its flag.
    auto [second, secondCounter] = makeWatcher();
    FillReplay(*other, 1);
    // This start keeps the flag from the earlier end. The playback still runs out and stops, but
    // the new watcher is not told.
    other->startPlayAtIndex(0);
    Steps(1);
    EXPECT_EQ(other->State(), eRecorderState::state_none);
    EXPECT_EQ(secondCounter->skips, 0);
    EXPECT_FALSE(second->m_hasSkipped);
    FillReplay(*other, 1);
    other->startPlayback();
    EXPECT_FALSE(other->IsSkiped());
    Steps(1);
    EXPECT_EQ(secondCounter->skips, 1);
    EXPECT_EQ(listener->ends, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RecorderTest, StartPlayAtIndexKeepsTheSkipFlagAndStartPlaybackClearsIt) {
    engine::GameObject::Create("ReplayWatch")->AddComponent<EndOfReplay>();
    Recorder* lone = MakeRecorder();
    FillReplay(*lone, 5);
    // Called directly, with no playback running: it marks the recorder as having told its watcher
    // and clears the five snapshots, which is why the replay is filled again below.
    lone->EndOfReplay();
    EXPECT_TRUE(lone->IsSkiped());
    EXPECT_EQ(Snaps(*lone), 0);

    FillReplay(*lone, 5);
    lone->startPlayAtIndex(2);
    EXPECT_TRUE(lone->IsSkiped());
    EXPECT_EQ(lone->GetCurrentSnapIndex(), 2);
    EXPECT_FLOAT_EQ(lone->GetReplayPlaybackTime(), 2 * kSpan);
    EXPECT_EQ(lone->State(), eRecorderState::state_playing);

    // Besides clearing the flag, this start goes back to snapshot 0 and clock 0, wherever the
    // previous one had begun.
    lone->startPlayback();
    EXPECT_FALSE(lone->IsSkiped());
    EXPECT_EQ(lone->GetCurrentSnapIndex(), 0);
    EXPECT_EQ(lone->GetReplayPlaybackTime(), 0.0f);
}

TEST_F(RecorderTest, PauseHoldsAPlaybackAndResumePauseOnlyResumesAPausedOne) {
    Recorder* lone = MakeRecorder();
    FillReplay(*lone, 10);
    lone->startPlayback();
    Steps(5);
    lone->pause();
    Steps(5);
    // Five steps were played and five were paused, so the clock shows 0.1 s and not 0.2 s.
    EXPECT_FLOAT_EQ(lone->GetReplayPlaybackTime(), 5 * 0.02f);
    lone->resumePause();
    EXPECT_EQ(lone->State(), eRecorderState::state_playing);
    // Despite its name this also stops a playback, leaving the state at none. Resuming from there
    // does nothing, because only a paused playback can be resumed.
    lone->stopRecording();
    lone->resumePause();
    EXPECT_EQ(lone->State(), eRecorderState::state_none);
    lone->stopPlayBack();
    // Stopping a playback discards the snapshots, whereas stopping with stopRecording keeps them.
    EXPECT_EQ(Snaps(*lone), 0);
}

TEST_F(RecorderTest, ApplySnapPutsTheCarExactlyAtOneSnapshot) {
    StartCar();
    FillReplay(*recorder, 3, [](int k, snapShot& s) {
        const float kf = static_cast<float>(k);
        s.pos(Vector3(kf, 1.0f, 2.0f * kf));
        s.rot(Quaternion::Euler(0, 10.0f * kf, 0));
        s.vel(Vector3(kf, 0, 0));
        s.avel(Vector3(0, kf, 0));
        s.motorSpeed = 0.1f * kf + 0.2f;
        s.carSpeed = 5.0f * kf;
        s.slideSpeed = kf;
        s.steer = -0.3f;
        s.score = 100 * k;
        s.gear = k;
    });
    // The order of the two passes matters: the first leaves the body moving, so the second shows
    // that zero velocities are actually written and not merely left alone.
    for (const bool applyVelocity : {true, false}) {
        SCOPED_TRACE(applyVelocity ? "with velocities" : "without velocities");
        recorder->CanApplyVelocity(applyVelocity);
        recorder->ApplySnap(1);
        ExpectNear(car->GetTransform()->Position(), Vector3(1, 1, 2));
        ExpectSameRotation(car->GetTransform()->Rotation(), Quaternion::Euler(0, 10, 0));
        ExpectNear(Body()->Velocity(), applyVelocity ? Vector3(1, 0, 0) : Vector3::zero);
        ExpectNear(Body()->AngularVelocity(), applyVelocity ? Vector3(0, 1, 0) : Vector3::zero);
        // Last and current motor speed are both set to 0.1 * 1 + 0.2 = 0.3, so no speed change is
        // implied by the jump. A playback frame, in contrast, keeps the previous value as the last
        // speed.
        EXPECT_FLOAT_EQ(car->SpeedLast(), 0.3f);
        EXPECT_FLOAT_EQ(car->SpeedCurrent(), 0.3f);
        EXPECT_FLOAT_EQ(car->MySpeed(), 5.0f);
        EXPECT_FLOAT_EQ(car->SlideSpeed(), 1.0f);
        EXPECT_FLOAT_EQ(car->horizontal, -0.3f);
        EXPECT_EQ(car->GearCurrent(), 1);
        // The recorded score is written back to the display as well, here 100 * 1.
        EXPECT_EQ(hud->m_comboContoller->TotalPoints(), 100);
    }

    // Valid indices are 0 to 2, so 7 is held to 2 and the car lands at (2, 1, 4). The next call,
    // on an empty replay, has no snapshot to fall back on and must leave that position unchanged.
    recorder->ApplySnap(7);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Recorder.ApplySnap: snapshot 7 is out of range 0..2; using 2."));
    ExpectNear(car->GetTransform()->Position(), Vector3(2, 1, 4));
    recorder->ClearSnapshots();
    recorder->ApplySnap(0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "Recorder.ApplySnap: snapshot 0 asked of an empty replay; the car stays where it is."));
    ExpectNear(car->GetTransform()->Position(), Vector3(2, 1, 4));
}

TEST_F(RecorderTest, AReplayThatCannotBeLoadedLogsAndLeavesTheCarUndriven) {
    engine::Resources::SetRoot(DataFolder()); // no replay records there
    Recorder* lone = MakeRecorder();
    // Both loaders are run through member pointers against the same expectations.
    for (auto load : {&Recorder::ReadReplay, &Recorder::ReplayTutorial}) {
        // Emptied on each pass, so the second loader cannot pass on the error logged by the first.
        log.Clear();
        // Puts the recorder into the playing state first, so that the state none below is the work
        // of the failed load.
        lone->startPlayback();
        (lone->*load)();
        EXPECT_EQ(lone->State(), eRecorderState::state_none);
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Replay not found! Check in REPLAYS for errors!"));
    }
}

// ---- Interpolation and queries ----

TEST_F(RecorderTest, TheSplinePassesThroughItsInnerPointsAndBendsBetweenThem) {
    Recorder* lone = MakeRecorder();
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    FillReplay(*lone, 4, [&points](int k, snapShot& s) {
        s.pos(points[k]);
        // Velocities are twice the positions and spins are their negatives. The same weights must
        // then give 2 or -1 times the position result, which shows that each type reads its own
        // field.
        s.vel(points[k] * 2.0f);
        s.avel(-points[k]);
    });
    struct Case {
        int index;
        float t;
        Hermite type;
        Vector3 expected;
    };
    // The middle case in numbers: x = (0 + 9 + 27 - 4) / 16 = 2 and y = (0 + 18 + 18 - 0) / 16 =
    // 2.25, above the straight line at y = 2. At index 0 the first point is used twice, so x = (0
    // + 0 + 9 - 3) / 16 = 0.375. A type outside the enum gives zero.
    const Case cases[] = {
        {1, 0.0f, Hermite::position, {1, 2, 0}},           // P1
        {1, 1.0f, Hermite::position, {3, 2, 0}},           // P2
        {1, 0.5f, Hermite::position, {2, 2.25f, 0}},       // (-P0 + 9 P1 + 9 P2 - P3) / 16
        {1, 0.5f, Hermite::velocity, {4, 4.5f, 0}},
        {1, 0.5f, Hermite::angular_velocity, {-2, -2.25f, 0}},
        {0, 0.5f, Hermite::position, {0.375f, 1, 0}},      // P0 stands in for the point before it
        {2, 1.0f, Hermite::position, {4, 0, 0}},           // the last point repeats after it
        {-5, 0.0f, Hermite::position, {0, 0, 0}},          // indices are held to the replay
        {9, 0.0f, Hermite::position, {4, 0, 0}},
        {1, 0.5f, static_cast<Hermite>(7), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + ", t " + std::to_string(c.t) + ", type " +
                     std::to_string(static_cast<int>(c.type)));
        ExpectNear(lone->GetCubicHermiteSpline(c.index, c.t, c.type), c.expected);
    }
    lone->ClearSnapshots();
    EXPECT_EQ(lone->GetCubicHermiteSpline(1, 0.5f, Hermite::position), Vector3::zero);
}

TEST_F(RecorderTest, IsCloseToEndFromTheThirdSnapshotBeforeTheEnd) {
    Recorder* lone = MakeRecorder();
    FillReplay(*lone, 10);
    // With ten snapshots the answer changes between index 6 and 7, that is at the count minus
    // three.
    const std::pair<int, bool> cases[] = {{0, false}, {6, false}, {7, true}, {9, true}};
    for (const auto& [index, close] : cases) {
        lone->startPlayAtIndex(index);
        EXPECT_EQ(lone->IsCloseToEnd(), close) << "index " << index;
    }
}

TEST_F(RecorderTest, TheScoreTimelineListsEachChangeWithTheReplayTimeItWasFirstSeen) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> scores;
        float step;
        std::vector<std::pair<std::int64_t, float>> expected;
    };
    // A score is compared only with the entry before it, so a total that returns is listed again:
    // 5, 7, 5 gives three entries. The time is the snapshot index times twenty steps, so 50 at
    // index 2 appears at 0.8 s, and at a 0.01 s step index 1 appears at 0.2 s.
    const Case cases[] = {
        {"empty", {}, 0.02f, {}},
        {"constant", {100, 100, 100}, 0.02f, {{100, 0.0f}}},
        {"rising", {0, 0, 50, 50, 120}, 0.02f, {{0, 0.0f}, {50, 0.8f}, {120, 1.6f}}},
        {"back to an earlier total", {5, 7, 5}, 0.02f, {{5, 0.0f}, {7, 0.4f}, {5, 0.8f}}},
        {"shorter physics step", {1, 2}, 0.01f, {{1, 0.0f}, {2, 0.2f}}},
    };
    Recorder* lone = MakeRecorder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetFixedDeltaTime(c.step);
        FillReplay(*lone, static_cast<int>(c.scores.size()),
                   [&c](int k, snapShot& s) { s.score = c.scores[static_cast<std::size_t>(k)]; });
        const std::vector<ScoreTime> timeline = lone->GetAllPlaybackScores();
        ASSERT_EQ(timeline.size(), c.expected.size());
        for (std::size_t i = 0; i < timeline.size(); ++i) {
            EXPECT_EQ(timeline[i].score, c.expected[i].first);
            EXPECT_NEAR(timeline[i].time, c.expected[i].second, 1e-5f);
        }
    }
}

TEST_F(RecorderTest, ReAlignmentStepsTowardsTheNearerSnapshotAndPutsTheClockInsideIt) {
    struct Case {
        int start;
        Vector3 pos;
        float timeDeltaNorm;
        int index;
        float clockSnaps; // the clock in snapshots
    };
    // The index moves by one at most, even when the position matches a snapshot two away: at x 70
    // the start 5 becomes 6, not 7. The fraction doubles the given value, after taking off 0.5 if
    // it is above 0.5, so 0.75 gives 0.5, 0.6 gives 0.2 and 0.5 gives 1.0. In that last case the
    // clock reads 6.0 while the index stays 5.
    const Case cases[] = {
        {5, {70, 1, 0}, 0.75f, 6, 6.5f}, // nearer the one two ahead
        {5, {30, 1, 0}, 0.25f, 4, 4.5f}, // nearer the one two behind
        {5, {50, 2, 0}, 0.5f, 5, 6.0f},  // 0.5 itself is not counted from 0.5
        {5, {55, 1, 0}, 0.0f, 5, 5.0f},
        {0, {-100, 1, 0}, 0.0f, 0, 0.0f}, // the clamped neighbour is no nearer
        {19, {500, 1, 0}, 0.6f, 19, 19.2f},
    };
    Recorder* lone = MakeRecorder();
    FillReplay(*lone, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start) + " at x " + std::to_string(c.pos.x));
        // Restarted for each case, because the previous adjustment has moved both the index and
        // the clock.
        lone->startPlayAtIndex(c.start);
        lone->AdjustSnapshotIndexToPosition(c.pos, c.timeDeltaNorm);
        EXPECT_EQ(lone->GetCurrentSnapIndex(), c.index);
        EXPECT_NEAR(lone->GetReplayPlaybackTime(), c.clockSnaps * kSpan, 1e-5f);
    }
}

TEST_F(RecorderTest, PositionRotationSpeedAndDirectionQueriesStayInsideTheReplay) {
    Recorder* lone = MakeRecorder();
    // Empty: zero vectors, the identity, no snapshots.
    EXPECT_EQ(lone->GetPlaybackSnapshotPosition(0), Vector3::zero);
    EXPECT_EQ(lone->GetOffsetPlaybackSnapshotPosition(1), Vector3::zero);
    EXPECT_EQ(lone->GetPositionAtCurrentPlaytime(), Vector3::zero);
    EXPECT_EQ(lone->GetCurrentPlaybackSnapshotRotation(true), Quaternion::identity);
    EXPECT_EQ(lone->GetCurrentPlaybackSnapshotRotation(false), Quaternion::identity);
    EXPECT_EQ(lone->GetPlaybackSpeed(), 0.0f);
    EXPECT_EQ(lone->GetPlaybackDirection(), Vector3::zero);
    EXPECT_EQ(lone->GetFirstPlaybackSnapshot(), nullptr);
    EXPECT_EQ(lone->GetLastPlaybackSnapshot(), nullptr);

    FillReplay(*lone, 5, [](int k, snapShot& s) {
        s.rot(Quaternion::Euler(0, 10.0f * static_cast<float>(k), 0));
        s.carSpeed = 2.0f * static_cast<float>(k);
    });
    EXPECT_EQ(lone->GetFirstPlaybackSnapshot(), lone->CurrentReplay().m_arSnapshots[0].get());
    EXPECT_EQ(lone->GetLastPlaybackSnapshot(), lone->CurrentReplay().m_arSnapshots[4].get());
    // Indices outside 0 to 4 are held to the nearer end, so -3 gives x 0 and 99 gives x 40.
    const std::pair<int, float> positions[] = {{-3, 0.0f}, {2, 20.0f}, {99, 40.0f}};
    for (const auto& [index, x] : positions)
        EXPECT_EQ(lone->GetPlaybackSnapshotPosition(index), Vector3(x, 1, 0)) << "index " << index;

    lone->startPlayAtIndex(2);
    EXPECT_EQ(lone->GetOffsetPlaybackSnapshotPosition(-10), Vector3(0, 1, 0));
    // Adding INT_MAX to the current index 2 would overflow an int, so the offset has to be limited
    // without forming that sum in an int. The result is the last snapshot.
    EXPECT_EQ(lone->GetOffsetPlaybackSnapshotPosition(INT_MAX), Vector3(40, 1, 0));
    EXPECT_FLOAT_EQ(lone->GetPlaybackSpeed(), 4.0f);
    // Snapshots 2 and 3 lie 10 apart along x, and the result has length 1, so the direction is
    // normalised.
    EXPECT_EQ(lone->GetPlaybackDirection(), Vector3(1, 0, 0));
    lone->startPlayAtIndex(3); // the second-last: no direction; the speed is still there
    EXPECT_EQ(lone->GetPlaybackDirection(), Vector3::zero);
    EXPECT_FLOAT_EQ(lone->GetPlaybackSpeed(), 6.0f);
    lone->startPlayAtIndex(4);
    // The last snapshot holds a speed of 8, but none is reported at the final index.
    EXPECT_EQ(lone->GetPlaybackSpeed(), 0.0f);

    // Halfway between snapshots 1 and 2.
    lone->startPlayAtIndex(1);
    // The position is that of snapshot 1, so the index stays there, and 0.25 doubles to a fraction
    // of 0.5. With the flag set, the rotation is blended between 10 and 20 degrees to 15; without
    // it, it is that of snapshot 1.
    lone->AdjustSnapshotIndexToPosition(Vector3(10, 1, 0), 0.25f);
    ExpectSameRotation(lone->GetCurrentPlaybackSnapshotRotation(true), Quaternion::Euler(0, 15, 0));
    ExpectSameRotation(lone->GetCurrentPlaybackSnapshotRotation(false), Quaternion::Euler(0, 10, 0));
    ExpectNear(lone->GetPositionAtCurrentPlaytime(), lone->GetCubicHermiteSpline(1, 0.5f, Hermite::position));
    // Outside the replay the rotation is that of the nearer end.
    const std::pair<int, float> outside[] = {{4, 40.0f}, {50, 40.0f}, {-3, 0.0f}};
    for (const auto& [index, yaw] : outside) {
        // The start accepts indices such as 50 and -3 without complaint, so the rotation query has
        // to hold them to the replay itself. Index 4 is the last snapshot, with nothing after it
        // to blend with.
        lone->startPlayAtIndex(index);
        ExpectSameRotation(lone->GetCurrentPlaybackSnapshotRotation(true), Quaternion::Euler(0, yaw, 0));
        ExpectSameRotation(lone->GetCurrentPlaybackSnapshotRotation(false), Quaternion::Euler(0, yaw, 0));
    }
}

} // namespace Recorder_test
