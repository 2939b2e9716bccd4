#pragma once
// Records a car's run as snapshots every 20th physics step, with its latest bumper changes,
// and plays a recording back onto the car: pose, velocities, speeds, steering, gear, lights,
// bumpers and score, interpolated between snapshots. Every race car carries one; the ghost
// opponent's car carries a second one that plays the ghost record. Recording runs in the
// physics step, playback every frame; neither advances at time scale 0. Main thread only.

#include "race/replay/Replay.h"
#include "race/replay/ScoreTime.h"
#include "race/replay/bumperBreakEvent.h"
#include "race/replay/eRecorderState.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Rigidbody;
}
class carBase;
class carBumper;

class Recorder : public engine::MonoBehaviour {
    ENGINE_CLASS(Recorder, engine::MonoBehaviour)
public:
    /// What the interpolation reads from the snapshots.
    enum class eHermiteType : int { position = 0, velocity = 1, angular_velocity = 2 };

    /// Physics steps between two snapshots.
    static constexpr int c_updateSkip = 20;
    static constexpr int MAXSNAP = Replay::MAXSNAP;

    Recorder() = default;
    static void Describe(engine::ClassBuilder<Recorder>& c);

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    /// Playback speed: 1 by default; the race, the ghost opponent and the tutorial set it.
    float m_timeMult = 1.0f;

    eRecorderState State() const { return m_state; }
    Replay& CurrentReplay() { return m_currentReplay; }
    const Replay& CurrentReplay() const { return m_currentReplay; }
    /// Seconds of replay time: snapshots x 20 x the physics step.
    float TotalRecordTime() const;
    void UseFixedUpdateMultiplier(bool value) { m_useFixedUpdateMultiplier = value; }
    void CanApplyVelocity(bool value) { m_canApplyVelocity = value; }

    void startRecording();
    /// Appends after the kept snapshots.
    void resumeRecording();
    void stopRecording();
    void pause();
    void resumePause();
    void startPlayback();
    /// Keeps m_isSkiped.
    void startPlayAtIndex(int index);
    void stopPlayBack();
    void ClearSnapshots();
    /// Loads a leader record of the current track and difficulty; playing on success.
    void ReadReplay();
    /// Loads the tutorial record; playing on success.
    void ReplayTutorial();
    void SkipIdleFrames() {}
    /// Nothing is written: ghost records ship with the game.
    void WriteReplay() {}
    /// Ends a playback: tells the scene's replay-end watcher "Skip" once, then the car.
    void EndOfReplay();
    /// Puts the car exactly at snapshot k (clamped to the replay, with a warning; nothing
    /// happens on an empty replay).
    void ApplySnap(int snapIdx);

    /// A new snapshot of the car; null before the component started.
    std::unique_ptr<snapShot> GetSnapshot() const;
    /// Seconds of replay time.
    float GetReplayPlaybackTime() const { return m_playbackTimeSum; }
    int GetCurrentSnapIndex() const { return m_snapIdx; }
    /// True once the playback index is past the fourth snapshot from the end.
    bool IsCloseToEnd() const;
    /// Snapshot 0 / the last one; null when the replay is empty.
    const snapShot* GetFirstPlaybackSnapshot() const;
    const snapShot* GetLastPlaybackSnapshot() const;
    /// Each change of the banked total with the replay time it was first seen at.
    std::vector<ScoreTime> GetAllPlaybackScores() const;
    /// The spline position (world space) at the playback clock.
    engine::Vector3 GetPositionAtCurrentPlaytime() const;
    /// The rotation of the current snapshot, or interpolated at the playback clock; identity
    /// on an empty replay. Indices are clamped to the replay.
    engine::Quaternion GetCurrentPlaybackSnapshotRotation(bool isInterpolated) const;
    /// The position of snapshot `index` clamped to the replay; zero on an empty replay.
    engine::Vector3 GetPlaybackSnapshotPosition(int index) const;
    /// The position of the snapshot `offset` after the current one (clamped); zero when empty.
    engine::Vector3 GetOffsetPlaybackSnapshotPosition(int offset) const;
    /// The recorded car speed of the current snapshot; 0 from the last snapshot on.
    float GetPlaybackSpeed() const;
    /// Unit vector from the current snapshot to the next; zero from the second-last on.
    engine::Vector3 GetPlaybackDirection() const;
    /// Moves the playback index one snapshot towards `pos` (world space) when the snapshot two
    /// ahead or two behind is nearer, then puts the clock at the index plus 2 x the fraction
    /// (`timeDeltaNorm` above 0.5 counts from 0.5).
    void AdjustSnapshotIndexToPosition(const engine::Vector3& pos, float timeDeltaNorm);

    /// The fractional snapshot index of the playback clock.
    float GetPlaybackSnapInterpolation() const;
    /// The uniform Catmull-Rom spline through snapshots i-1 .. i+2 at t in 0 .. 1 (indices
    /// held inside the replay): P(i) at t = 0, P(i+1) at t = 1; zero on an empty replay.
    engine::Vector3 GetCubicHermiteSpline(int index, float tNorm, eHermiteType type) const;

    /// The pending bumper changes: 0 front damaged, 1 front broken, 2 rear damaged, 3 rear broken.
    const std::array<bumperBreakEvent, 4>& BumperEvents() const { return m_arBumperEvents; }
    bool IsSkiped() const { return m_isSkiped; }

private:
    /// Seconds of replay time between two snapshots: 20 physics steps.
    static float SnapshotSpan();
    /// The valid snapshots, held to the slot count.
    int SnapCount() const;
    /// Snapshot i clamped to the valid ones; an empty replay or an empty slot reads as a car
    /// at rest at the origin.
    const snapShot& SnapAt(int i) const;
    /// Samples the bumper states into the event slots for the snapshot about to be stored.
    void RecordBumperEvents(const carBase& car, int snapIdx);
    void RecordBumperEvent(const carBumper* bumper, int firstSlot, int snapIdx);
    /// Restores each bumper change due by the current snapshot, once.
    void ReplayBumperEvents(carBase& car);
    /// The playback clock as a snapshot index and a fraction, held to the replay.
    void SplitPlaybackClock(int& index, float& t) const;
    /// One playback frame at snapshot m_snapIdx and fraction t.
    void PlayFrame(float t);

    eRecorderState m_state = eRecorderState::state_none;
    engine::Handle<carBase> m_carRef;
    float m_playbackTimeSum = 0.0f;
    int m_nbUpdate = 0;
    int m_snapIdx = 0;
    Replay m_currentReplay;
    std::array<bumperBreakEvent, 4> m_arBumperEvents{};
    bool m_isSkiped = false;
    bool m_useFixedUpdateMultiplier = false;
    bool m_canApplyVelocity = true;
    float m_lastMotorSpeed = 0.0f;
    /// The car object's rigid body, found when the component starts.
    engine::Handle<engine::Rigidbody> m_body;
};
