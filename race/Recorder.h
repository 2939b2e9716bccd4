#pragma once
// Records a car's run as snapshots every 20th physics step, with its latest bumper changes,
// and plays a recording back onto the car: pose, velocities, speeds, steering, gear, lights,
// bumpers and score, interpolated between snapshots. Every race car carries one; the ghost
// opponent's car carries a second one that plays the ghost record. Recording runs in the
// physics step, playback every frame; neither advances at time scale 0. Main thread only.

#include "race/Replay.h"
#include "race/ScoreTime.h"
#include "race/bumperBreakEvent.h"
#include "race/eRecorderState.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <array>
#include <memory>
#include <vector>

class carBase;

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
    /// Seconds: snapshots x 20 x the physics step.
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
    /// Puts the car exactly at snapshot k.
    void ApplySnap(int snapIdx);

    /// A new snapshot of the car; null before the component started.
    std::unique_ptr<snapShot> GetSnapshot() const;
    float GetReplayPlaybackTime() const { return m_playbackTimeSum; }
    int GetCurrentSnapIndex() const { return m_snapIdx; }
    bool IsCloseToEnd() const;
    /// Snapshot 0 / the last one; null when the replay is empty.
    const snapShot* GetFirstPlaybackSnapshot() const;
    const snapShot* GetLastPlaybackSnapshot() const;
    /// Each change of the banked total with the replay time it was first seen at.
    std::vector<ScoreTime> GetAllPlaybackScores() const;
    engine::Vector3 GetPositionAtCurrentPlaytime() const;
    engine::Quaternion GetCurrentPlaybackSnapshotRotation(bool isInterpolated) const;
    engine::Vector3 GetPlaybackSnapshotPosition(int index) const;
    engine::Vector3 GetOffsetPlaybackSnapshotPosition(int offset) const;
    float GetPlaybackSpeed() const;
    engine::Vector3 GetPlaybackDirection() const;
    void AdjustSnapshotIndexToPosition(const engine::Vector3& pos, float timeDeltaNorm);

    /// The fractional snapshot index of the playback clock.
    float GetPlaybackSnapInterpolation() const;
    /// The uniform Catmull-Rom spline through snapshots i-1 .. i+2 at t in 0 .. 1.
    engine::Vector3 GetCubicHermiteSpline(int index, float tNorm, eHermiteType type) const;

    /// The pending bumper changes: 0 front damaged, 1 front broken, 2 rear damaged, 3 rear broken.
    const std::array<bumperBreakEvent, 4>& BumperEvents() const { return m_arBumperEvents; }
    bool IsSkiped() const { return m_isSkiped; }

private:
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
};
