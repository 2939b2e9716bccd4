/*
 * Samples a car into a list of snapshots during physics steps and, in the other mode, drives the
 * same car from that list frame by frame. One state value decides which of FixedUpdate and Update
 * does anything, so recording and playback never run together on one component. Playback is led by
 * a clock in seconds: Update advances it, derives the snapshot index and fraction from it, and
 * hands both to PlayFrame. Reads of snapshots by index go through a clamped count and mostly
 * through SnapAt, so an empty or short replay gives neutral values. Reaching the end clears the
 * snapshots, so a replay must be recorded or loaded again before it can be played again.
 */
#include "race/replay/Recorder.h"

#include "content/device/QUALITY_SPECS.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "race/replay/EndOfReplay.h"
#include "race/replay/REPLAYS.h"
#include "screens_race/HUDController.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/driving/carBase.h"
#include "vehicle/driving/carBumper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Null when the car has no HUD or the HUD has no combo controller, so both callers test the
// result; a snapshot taken then stores a score of 0.
ComboController* ComboOf(const carBase& car) {
    const HUDController* hud = car.hudController.Get();
    return hud ? hud->m_comboContoller.Get() : nullptr;
}

/// Event slots per bumper: damaged, then broken.
constexpr int kFrontSlot = 0;
// A bumper's slot is its first slot plus 0 for damaged or plus 1 for broken, so rear broken is 2 +
// 1 = 3. ReplayBumperEvents also uses this value as the border between front and rear slots.
constexpr int kRearSlot = 2;

} // namespace

// Registers only the three playback settings with the engine; the state, clock, index and
// snapshots exist at run time alone.
void Recorder::Describe(engine::ClassBuilder<Recorder>& c) {
    c.Field("m_timeMult", &Recorder::m_timeMult);
    c.Field("m_useFixedUpdateMultiplier", &Recorder::m_useFixedUpdateMultiplier);
    c.Field("m_canApplyVelocity", &Recorder::m_canApplyVelocity);
}

void Recorder::Start() {
    // Until this runs the car handle is empty and GetSnapshot returns null, so a recording started
    // earlier stores nothing.
    m_carRef = GetComponent<carBase>();
    m_body = GetComponent<engine::Rigidbody>();
    m_arBumperEvents.fill(bumperBreakEvent{});
}

// ---- Helpers ----

float Recorder::SnapshotSpan() { return static_cast<float>(c_updateSkip) * engine::Time::FixedDeltaTime(); }

// The count can be changed from outside through CurrentReplay(), so it is held to the number of
// slots before anything indexes with it.
int Recorder::SnapCount() const {
    const int slots = static_cast<int>(m_currentReplay.m_arSnapshots.size());
    return std::clamp(m_currentReplay.m_nbSnaps, 0, slots);
}

const snapShot& Recorder::SnapAt(int i) const {
    // The w of 1 makes the rotation the identity; with all four parts at zero it would not be a
    // rotation at all. The object is static because SnapAt returns a reference that must outlive
    // the call.
    static const snapShot atRest = [] {
        snapShot s;
        s.qw = 1.0f;
        return s;
    }();
    const int last = SnapCount() - 1;
    if (last < 0) return atRest;
    // With 10 snapshots, index -3 reads snapshot 0 and index 12 reads snapshot 9, which lets
    // callers ask for neighbours without checking the ends.
    const snapShot* snap = m_currentReplay.m_arSnapshots[static_cast<std::size_t>(std::clamp(i, 0, last))].get();
    return snap ? *snap : atRest;
}

float Recorder::TotalRecordTime() const { return static_cast<float>(m_currentReplay.m_nbSnaps) * SnapshotSpan(); }

// ---- Recording and playback control ----

void Recorder::startRecording() {
    // Only the count goes back to zero here. Older snapshots stay in their slots until new samples
    // replace them, and no reader reaches them because reads stop at the count.
    m_snapIdx = 0;
    m_currentReplay.m_nbSnaps = 0;
    m_nbUpdate = 0;
    m_state = eRecorderState::state_recording;
}

// The snapshot count is kept, which is what makes FixedUpdate append. The step counter restarts,
// so the next sample comes a full 20 steps later.
void Recorder::resumeRecording() {
    m_nbUpdate = 0;
    m_snapIdx = 0;
    m_state = eRecorderState::state_recording;
}

// The snapshots are kept, so the run just recorded can be played back; stopPlayBack, in contrast,
// discards them.
void Recorder::stopRecording() { m_state = eRecorderState::state_none; }

void Recorder::pause() { m_state = eRecorderState::state_paused; }

void Recorder::resumePause() {
    // A pause resumes as playback whatever ran before it; resumeRecording is the way back to
    // recording.
    if (m_state == eRecorderState::state_paused) m_state = eRecorderState::state_playing;
}

void Recorder::startPlayback() {
    // Clearing the flag lets the end of this playback send "Skip" again.
    m_isSkiped = false;
    m_snapIdx = 0;
    m_playbackTimeSum = 0.0f;
    m_nbUpdate = 0;
    m_state = eRecorderState::state_playing;
}

void Recorder::startPlayAtIndex(int index) {
    m_snapIdx = index;
    // The clock must match the index, because Update works the index out from the clock on its
    // next frame and would otherwise jump elsewhere. With a 0.02 s step the span is 0.4 s, so
    // index 5 sets the clock to 2.0 s.
    m_playbackTimeSum = static_cast<float>(index) * SnapshotSpan();
    m_state = eRecorderState::state_playing;
}

void Recorder::stopPlayBack() {
    m_state = eRecorderState::state_none;
    ClearSnapshots();
}

void Recorder::ClearSnapshots() {
    // Slots above a count set out of range by hand are left alone rather than overrun.
    m_currentReplay.m_nbSnaps = SnapCount();
    m_currentReplay.Clear();
}

void Recorder::ReadReplay() {
    // Success changes only the state and the loaded replay; the clock and index keep their values,
    // and startPlayback is what sets them to zero.
    if (REPLAYS::ReadReplay(m_currentReplay, GAME_SETTINGS::GameDifficulty(), eReplayType::Leader, CONST::TRACK_TYPE)) {
        m_state = eRecorderState::state_playing;
        return;
    }
    engine::Log::Error("Replay not found! Check in REPLAYS for errors!", GetGameObject());
    m_state = eRecorderState::state_none;
}

void Recorder::ReplayTutorial() {
    if (REPLAYS::ReplayTutorialReplay(m_currentReplay)) {
        m_state = eRecorderState::state_playing;
        return;
    }
    engine::Log::Error("Replay not found! Check in REPLAYS for errors!", GetGameObject());
    m_state = eRecorderState::state_none;
}

void Recorder::EndOfReplay() {
    // Leaving the playing state first keeps Update from advancing a replay that is being torn
    // down.
    m_state = eRecorderState::state_none;
    // The watcher acts on its first "Skip" only, so the first car to run out ends the replay.
    if (::EndOfReplay* watcher = engine::FindObjectOfType<::EndOfReplay>(); watcher && !m_isSkiped) {
        // The flag is set only when a watcher was found and is about to be told, so without a
        // watcher it stays false.
        m_isSkiped = true;
        watcher->GetGameObject()->SendMessage("Skip");
    }
    // The car is told before the snapshots are cleared, so its handler still finds the replay in
    // place.
    if (carBase* car = m_carRef.Get()) car->OnReplayEnd();
    ClearSnapshots();
}

// Writes recorded values unscaled by m_timeMult and leaves the clock and playback index alone, so
// a running playback carries on from its own position.
void Recorder::ApplySnap(int snapIdx) {
    const int count = SnapCount();
    if (count == 0) {
        engine::Log::Warning("Recorder.ApplySnap: snapshot " + std::to_string(snapIdx) +
                                 " asked of an empty replay; the car stays where it is.",
                             GetGameObject());
        return;
    }
    if (snapIdx < 0 || snapIdx >= count) {
        const int used = std::clamp(snapIdx, 0, count - 1);
        engine::Log::Warning("Recorder.ApplySnap: snapshot " + std::to_string(snapIdx) + " is out of range 0.." +
                                 std::to_string(count - 1) + "; using " + std::to_string(used) + ".",
                             GetGameObject());
        snapIdx = used;
    }
    const snapShot& snap = SnapAt(snapIdx);
    GetTransform()->SetPositionAndRotation(snap.pos(), snap.rot());
    if (engine::Rigidbody* body = m_body.Get(); body && !body->IsKinematic()) {
        body->SetVelocity(m_canApplyVelocity ? snap.vel() : Vector3::zero);
        body->SetAngularVelocity(m_canApplyVelocity ? snap.avel() : Vector3::zero);
    }
    carBase* car = m_carRef.Get();
    if (!car) return;
    // Last and current speed get the same value, so the jump to this snapshot does not look like
    // an acceleration.
    car->SetSpeedLast(snap.motorSpeed);
    car->SetSpeedCurrent(snap.motorSpeed);
    car->SetMySpeed(snap.carSpeed);
    car->SetSlideSpeed(snap.slideSpeed);
    car->SetSteer(snap.steer);
    car->SetGearCurrent(snap.gear);
    if (ComboController* combo = ComboOf(*car)) combo->SetTotalPoints(snap.score);
}

// ---- Recording, once per physics step ----

void Recorder::FixedUpdate() {
    // Returning before the counter moves means steps at time scale 0 do not count towards the next
    // sample.
    if (m_state != eRecorderState::state_recording || engine::Time::TimeScale() == 0.0f) return;
    Replay& replay = m_currentReplay;
    // 1. One sample every c_updateSkip steps while there is room.
    ++m_nbUpdate;
    // The counter is raised before this test, so the first sample falls on step 20, not step 0;
    // the next are at 40 and 60. The count check keeps the slot index inside the array.
    if (m_nbUpdate % c_updateSkip == 0 && replay.m_nbSnaps < MAXSNAP) {
        const carBase* car = m_carRef.Get();
        // The count is not raised yet, so it is the index of the snapshot stored just below, and
        // the bumper change becomes due together with that pose.
        if (car && QUALITY_SPECS::HasDynamicBumpers()) RecordBumperEvents(*car, replay.m_nbSnaps);
        // The one allocation of the recording: a snapshot per sample.
        if (std::unique_ptr<snapShot> snap = GetSnapshot()) {
            replay.m_arSnapshots[static_cast<std::size_t>(replay.m_nbSnaps)] = std::move(snap);
            // The count grows only after a snapshot is stored, so a null from GetSnapshot leaves
            // no gap in the list.
            ++replay.m_nbSnaps;
        }
    }
    // 2. A full recording ends silently, except for the developer recording ghost runs.
    if (CHEATS::s_debugMode == CHEATS::eDebugMode::RecordingAI && replay.m_nbSnaps >= MAXSNAP)
        engine::Log::Error(
            "Maximum amount if replay snapshots has been reached. Please allocate more memory for MAXSNAP constant!",
            GetGameObject());
}

void Recorder::RecordBumperEvents(const carBase& car, int snapIdx) {
    RecordBumperEvent(car.frontBumper.Get(), kFrontSlot, snapIdx);
    RecordBumperEvent(car.rearBumper.Get(), kRearSlot, snapIdx);
}

void Recorder::RecordBumperEvent(const carBumper* bumper, int firstSlot, int snapIdx) {
    if (!bumper) return;
    const eBumperState state = bumper->State();
    // Each slot keeps the latest change of its kind only.
    bumperBreakEvent& damaged = m_arBumperEvents[static_cast<std::size_t>(firstSlot)];
    bumperBreakEvent& broken = m_arBumperEvents[static_cast<std::size_t>(firstSlot + 1)];
    // Going from left to right damage overwrites the slot with the later index, while an unchanged
    // state keeps the index at which it first appeared.
    if ((state == eBumperState::DamagedLeft || state == eBumperState::DamagedRight) && state != damaged.bumperState) {
        damaged.bumperState = state;
        // Damaged and broken have separate slots so that a later break does not erase the damage
        // before it, and playback can show both in turn.
        damaged.snapIdx = snapIdx;
    } else if (state == eBumperState::Broken && broken.bumperState != eBumperState::Broken) {
        broken.bumperState = eBumperState::Broken;
        broken.snapIdx = snapIdx;
    }
}

// Ownership passes to the caller. Without a rigid body the velocities keep the snapshot's
// defaults.
std::unique_ptr<snapShot> Recorder::GetSnapshot() const {
    const carBase* car = m_carRef.Get();
    if (!car) return nullptr;
    auto snap = std::make_unique<snapShot>();
    const engine::Transform* transform = GetTransform();
    snap->pos(transform->Position());
    snap->rot(transform->Rotation());
    if (const engine::Rigidbody* body = m_body.Get()) {
        snap->vel(body->Velocity());
        snap->avel(body->AngularVelocity());
    }
    snap->motorSpeed = car->SpeedCurrent();
    snap->carSpeed = car->MySpeed();
    snap->slideSpeed = car->SlideSpeed();
    // The raw input; with no sensitivity factor Steer() holds nothing to divide back.
    const float factor = car->SteeringSensitivity();
    snap->steer = factor != 0.0f ? car->Steer() / factor : car->horizontal;
    const ComboController* combo = ComboOf(*car);
    snap->score = combo ? combo->TotalPoints() : 0;
    snap->gear = car->GearCurrent();
    return snap;
}

// ---- Playback, once per frame ----

void Recorder::Update() {
    if (m_state != eRecorderState::state_playing || engine::Time::TimeScale() == 0.0f) return;
    // 1. Advance the clock; a negative multiplier runs back to the start and waits there.
    const int count = SnapCount();
    const float span = SnapshotSpan();
    float advance = engine::Time::DeltaTime() * m_timeMult;
    if (m_useFixedUpdateMultiplier) advance *= CONST::FIXED_UPDATE_RATIO;
    // The clock stops at zero because a negative one would floor to an index before the first
    // snapshot.
    m_playbackTimeSum = std::max(0.0f, m_playbackTimeSum + advance);
    // 2. Past the end.
    if (m_playbackTimeSum >= static_cast<float>(count) * span) {
        EndOfReplay();
        // The snapshots are gone after EndOfReplay, so nothing below may run.
        return;
    }
    // 3. The snapshot and the fraction; the last snapshot has nothing to interpolate towards.
    const float f = GetPlaybackSnapInterpolation();
    // With a 0.4 s span and the clock at 1.0 s, f is 2.5: index 2, fraction 0.5.
    m_snapIdx = static_cast<int>(std::floor(f));
    // This check normally ends playback one span before the time test above: with 10 snapshots and
    // a 0.4 s span, at 3.6 s rather than 4.0 s. It also guarantees that PlayFrame has a next
    // snapshot.
    if (m_snapIdx >= count - 1) {
        EndOfReplay();
        return;
    }
    PlayFrame(f - static_cast<float>(m_snapIdx));
}

void Recorder::PlayFrame(float t) {
    const snapShot& from = SnapAt(m_snapIdx);
    const snapShot& to = SnapAt(m_snapIdx + 1);
    // 4. The pose: a simulated body is teleported there by the next step, a kinematic one
    // follows its object.
    GetTransform()->SetPositionAndRotation(GetCubicHermiteSpline(m_snapIdx, t, eHermiteType::position),
                                           Quaternion::Slerp(from.rot(), to.rot(), t));
    // 5. Velocities, on a simulated body only.
    if (engine::Rigidbody* body = m_body.Get(); body && !body->IsKinematic()) {
        if (m_canApplyVelocity) {
            // Velocities are scaled by the playback speed to agree with how fast the pose really
            // moves; at half speed the car covers half the distance per second.
            body->SetVelocity(GetCubicHermiteSpline(m_snapIdx, t, eHermiteType::velocity) * m_timeMult);
            body->SetAngularVelocity(GetCubicHermiteSpline(m_snapIdx, t, eHermiteType::angular_velocity) * m_timeMult);
        } else {
            body->SetVelocity(Vector3::zero);
            body->SetAngularVelocity(Vector3::zero);
        }
    }
    carBase* car = m_carRef.Get();
    if (!car) return;
    // 6. Motion values.
    car->SetSpeedLast(m_lastMotorSpeed);
    // Speeds are rates and scale with playback: from 20 to 30 at fraction 0.5 and multiplier 0.5
    // gives 12.5. Steering below is a position and is not scaled.
    car->SetSpeedCurrent(Mathf::Lerp(from.motorSpeed, to.motorSpeed, t) * m_timeMult);
    car->SetMySpeed(Mathf::Lerp(from.carSpeed, to.carSpeed, t) * m_timeMult);
    car->SetSlideSpeed(Mathf::Lerp(from.slideSpeed, to.slideSpeed, t) * m_timeMult);
    car->SetSteer(Mathf::Lerp(from.steer, to.steer, t));
    // 7. The score as recorded, not interpolated.
    car->OnReplayUpdate(from.score);
    // 8. Gear and its sounds.
    const int oldGear = car->GearCurrent();
    const int newGear = from.gear;
    car->SetGearCurrent(newGear);
    if (newGear != oldGear) {
        if (CarSoundController* sounds = car->carSounds.Get()) {
            sounds->PlayGearUp();
            // The turbo sound needs both a higher gear and a speed above the previous frame's, so
            // a downshift does not trigger it.
            if (car->SpeedCurrent() > m_lastMotorSpeed && newGear > oldGear) sounds->PlayDelayedTurbo();
        }
    }
    // Must come after the comparison above, which needs the older value. It already includes
    // m_timeMult, as does the speed it is compared with.
    m_lastMotorSpeed = car->SpeedCurrent();
    // 9. Lights.
    if (newGear == -1) {
        car->ActiveBrakeLight(true);
        if (car->IsCarReverse(-0.5f)) car->ActiveReverseLight(true);
    } else {
        car->ActiveBrakeLight(false);
        car->ActiveReverseLight(false);
    }
    // 10. Bumper changes.
    if (QUALITY_SPECS::HasDynamicBumpers()) ReplayBumperEvents(*car);
    // 11.
    car->UpdateWheels();
}

void Recorder::ReplayBumperEvents(carBase& car) {
    // Slots run damaged before broken, so when both are due in the same frame the bumper ends up
    // broken.
    for (int slot = 0; slot < static_cast<int>(m_arBumperEvents.size()); ++slot) {
        bumperBreakEvent& event = m_arBumperEvents[static_cast<std::size_t>(slot)];
        // An index of -1 marks a slot with nothing pending. Comparing with "not later than" rather
        // than equality catches changes whose snapshot was jumped over between two frames.
        if (event.snapIdx == -1 || event.snapIdx > m_snapIdx) continue;
        carBumper* bumper = (slot < kRearSlot ? car.frontBumper : car.rearBumper).Get();
        if (bumper && bumper->State() != event.bumperState) bumper->SetState(event.bumperState);
        event.snapIdx = -1;
    }
}

// ---- Queries ----

bool Recorder::IsCloseToEnd() const { return m_snapIdx > SnapCount() - 4; }

const snapShot* Recorder::GetFirstPlaybackSnapshot() const {
    return SnapCount() > 0 ? m_currentReplay.m_arSnapshots.front().get() : nullptr;
}

const snapShot* Recorder::GetLastPlaybackSnapshot() const {
    const int count = SnapCount();
    return count > 0 ? m_currentReplay.m_arSnapshots[static_cast<std::size_t>(count - 1)].get() : nullptr;
}

std::vector<ScoreTime> Recorder::GetAllPlaybackScores() const {
    std::vector<ScoreTime> scores;
    const int count = SnapCount();
    const float span = SnapshotSpan();
    // No banked total is expected to equal -1, so the first snapshot is listed even when its score
    // is 0.
    std::int64_t previous = -1;
    for (int k = 0; k < count; ++k) {
        const std::int64_t score = SnapAt(k).score;
        if (score == previous) continue;
        // With a 0.4 s span, scores 0, 0, 500, 500 give two entries: 0 at 0 s and 500 at 0.8 s.
        scores.push_back(ScoreTime{score, static_cast<float>(k) * span});
        previous = score;
    }
    return scores;
}

float Recorder::GetPlaybackSnapInterpolation() const {
    const float span = SnapshotSpan();
    return span > 0.0f ? m_playbackTimeSum / span : 0.0f;
}

void Recorder::SplitPlaybackClock(int& index, float& t) const {
    // Held to the replay: a clock set from outside may lie before its start or far past its end.
    const float f = std::clamp(GetPlaybackSnapInterpolation(), 0.0f, static_cast<float>(SnapCount()));
    const float whole = std::floor(f);
    index = static_cast<int>(whole);
    t = f - whole;
}

Vector3 Recorder::GetPositionAtCurrentPlaytime() const {
    int index = 0;
    float t = 0.0f;
    SplitPlaybackClock(index, t);
    return GetCubicHermiteSpline(index, t, eHermiteType::position);
}

Quaternion Recorder::GetCurrentPlaybackSnapshotRotation(bool isInterpolated) const {
    if (SnapCount() == 0) return Quaternion::identity;
    // Without interpolation this follows the stored index, which Update refreshes; the
    // interpolated form follows the clock and also reflects a clock changed since then.
    if (!isInterpolated) return SnapAt(m_snapIdx).rot();
    int index = 0;
    float t = 0.0f;
    SplitPlaybackClock(index, t);
    // SnapAt holds both ends inside the replay: from the last snapshot on, its rotation.
    return Quaternion::Slerp(SnapAt(index).rot(), SnapAt(index + 1).rot(), t);
}

Vector3 Recorder::GetPlaybackSnapshotPosition(int index) const {
    return SnapCount() == 0 ? Vector3::zero : SnapAt(index).pos();
}

Vector3 Recorder::GetOffsetPlaybackSnapshotPosition(int offset) const {
    const int count = SnapCount();
    if (count == 0) return Vector3::zero;
    // Wide arithmetic: a large offset must not overflow before the clamp.
    const auto index = std::clamp<std::int64_t>(static_cast<std::int64_t>(m_snapIdx) + offset, 0, count - 1);
    return SnapAt(static_cast<int>(index)).pos();
}

float Recorder::GetPlaybackSpeed() const {
    // On an empty replay the limit is -1, so index 0 already returns here.
    if (m_snapIdx >= SnapCount() - 1) return 0.0f;
    return SnapAt(m_snapIdx).carSpeed;
}

Vector3 Recorder::GetPlaybackDirection() const {
    if (m_snapIdx >= SnapCount() - 2) return Vector3::zero;
    return (GetOffsetPlaybackSnapshotPosition(1) - GetOffsetPlaybackSnapshotPosition(0)).Normalized();
}

void Recorder::AdjustSnapshotIndexToPosition(const Vector3& pos, float timeDeltaNorm) {
    // Offsets are clamped, so at the first snapshot "behind" equals "here" and at the last "ahead"
    // equals "here". The strict comparisons then keep a valid index from stepping outside the
    // replay.
    const float behind = Vector3::Distance(pos, GetOffsetPlaybackSnapshotPosition(-2));
    const float here = Vector3::Distance(pos, GetOffsetPlaybackSnapshotPosition(0));
    const float ahead = Vector3::Distance(pos, GetOffsetPlaybackSnapshotPosition(2));
    if (ahead < here)
        ++m_snapIdx;
    else if (behind < here)
        --m_snapIdx;
    // Each half of the 0 to 1 range is stretched over one snapshot: 0.3 gives 0.6 and 0.7 gives
    // about 0.4. At index 5 with a 0.4 s span, 0.3 puts the clock at 5.6 x 0.4 = 2.24 s.
    const float u = timeDeltaNorm > 0.5f ? timeDeltaNorm - 0.5f : timeDeltaNorm;
    m_playbackTimeSum = (static_cast<float>(m_snapIdx) + 2.0f * u) * SnapshotSpan();
}

Vector3 Recorder::GetCubicHermiteSpline(int index, float tNorm, eHermiteType type) const {
    const int count = SnapCount();
    if (count == 0) return Vector3::zero;
    // 1. The four snapshots around the segment, held inside the replay.
    const int i1 = std::clamp(index, 0, count - 1);
    const int i0 = std::max(i1 - 1, 0);
    const int i2 = i1 + 1 < count ? i1 + 1 : i1;
    const int i3 = i1 + 2 < count ? i1 + 2 : i2;
    // 2. The points.
    const auto read = [type](const snapShot& s) {
        switch (type) {
        case eHermiteType::position: return s.pos();
        case eHermiteType::velocity: return s.vel();
        case eHermiteType::angular_velocity: return s.avel();
        }
        return Vector3::zero;
    };
    const Vector3 p0 = read(SnapAt(i0));
    const Vector3 p1 = read(SnapAt(i1));
    const Vector3 p2 = read(SnapAt(i2));
    const Vector3 p3 = read(SnapAt(i3));
    // 3. Catmull-Rom weights.
    const float t = tNorm;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The weights add up to 2 at any t, which the final factor of 0.5 brings back to 1. At t = 0.5
    // they are -0.125, 1.125, 1.125 and -0.125, so the two inner points dominate and the outer
    // ones only bend the curve.
    const float w0 = -t3 + 2.0f * t2 - t;
    const float w1 = 3.0f * t3 - 5.0f * t2 + 2.0f;
    const float w2 = -3.0f * t3 + 4.0f * t2 + t;
    const float w3 = t3 - t2;
    // 4.
    return (p0 * w0 + p1 * w1 + p2 * w2 + p3 * w3) * 0.5f;
}
