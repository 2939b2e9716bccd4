#pragma once
// The ghost opponent of a tournament race. It does not steer itself: its second recorder
// (m_replayer) plays a recorded leader run of the track and difficulty onto the car, and the
// ghost only varies the playback rate to give way to the player or pull away. Its shown score
// grows with the run's banked total times the track's and difficulty's multiplier; its final
// score is fixed at the start. Its own drive is recorded by recRef for the replay after the
// race.
//
// Routines: the physics step (FixedUpdate: pre-start pose, drag, wheels and bumpers), the
// frame (Update: score display and state steps, race phases 6 and 9 only) and the late frame
// (LateUpdate: direction of motion, playback rate, effects). None runs at time scale 0.
//
// A find-path fallback (replay-stuck, evade, morph back onto the run, the stuck test and the
// checkpoint steering) is complete but dormant: nothing in the game enters it; tests do,
// through SetStatesForTesting.
//
// Units: metres, metres per second of game time, seconds of the game clock (time scale 2);
// the playback rate is the replayer's m_timeMult. Main thread only.

#include "foundation/settings/eGameDifficulty.h"
#include "race/replay/Recorder.h"
#include "race/replay/ScoreTime.h"
#include "vehicle/driving/carBase.h"

#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

class AIPath;
class CheckPoint;
class QvEvent;

class AICar : public carBase {
    ENGINE_CLASS(AICar, carBase)
public:
    enum class eAIState : int {
        state_none = 0,
        state_replaying = 1,
        state_replaystuck = 2,
        state_replaying_evade = 3,
        state_morphreplay = 4,
        state_end = 5,
        state_qty = 6,
    };
    enum class eAIStuckState : int { None = 0, FindPath = 1 };

    /// Seconds of game time x time scale without a score step after which the shown score
    /// is interpolated (8 real seconds).
    static constexpr float MAX_TIME_NO_SCORE_UPDATE = 8.0f;

    AICar() = default;
    static void Describe(engine::ClassBuilder<AICar>& c);

    // ---- carBase overrides ----
    // Speeds read the stored value, times min(1, playback rate) while the ghost follows its
    // run (not in state_end, not in FindPath). Setters store the value unchanged.
    float SlideSpeed() const override;
    void SetSlideSpeed(float value) override { slideSpeed = value; }
    /// The stored input in state_end and FindPath; otherwise clamp(input, -1, 1) x
    /// clamp01(MySpeed / 10), negated in state_replaystuck.
    float Steer() const override;
    void SetSteer(float value) override { horizontal = value; }
    float MySpeed() const override;
    void SetMySpeed(float value) override { mySpeed = value; }
    float SpeedLast() const override;
    void SetSpeedLast(float value) override { speedLast = value; }
    float SpeedCurrent() const override;
    void SetSpeedCurrent(float value) override { speedCurrent = value; }
    /// On: beams and head lights by the light-beam quality for AI cars, the ground light by
    /// its ground-light quality; off: all three off.
    void ActiveLightSystem(bool on) override;
    /// Path, fallback tuning, angular limit, then the car assembly.
    void Start() override;
    /// Stores SpeedCurrent in SpeedLast; the fallback's motor force in FindPath, else 0.
    float calcEngine() override;
    /// The base handling, then the finish: a complete lap on a lap trigger (layer 21) in a
    /// running race stops the playback and lets the car coast.
    void OnTriggerEnter(engine::Collider* other) override;
    /// The exhaust flames, except in state_replaystuck and state_replaying_evade.
    void OnBackfireAudio() override;
    eCarDriver GetDriver() const override { return eCarDriver::ai; }
    /// A playing recorder of this car placed it; `score` is the current snapshot's.
    void OnReplayUpdate(std::int64_t score) override;
    /// Speeds and steering 0, state_end, stuck state None.
    void OnReplayEnd() override;
    /// The ghost takes no damage.
    void OnDamage() override {}
    void OnContactEnterImpl(const engine::Collision& collision) override;
    void OnContactStayImpl(const engine::Collision& collision) override;

    // ---- Routines ----
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // ---- Race messages ----
    void OnGameStart(const QvEvent& evt);
    void OnGamePause(const QvEvent& evt);
    void OnGameResume(const QvEvent& evt);
    void OnGameEnd(const QvEvent& evt);
    void Cleanup() {}

    /// The multiplier times the last snapshot's score of the run, truncated; 0 without a
    /// playback recorder or a run. The race reads it once, right after OnGameStart.
    std::int64_t GetFinalReplayerTotalScore() const;
    /// The interpolated score of the run at the playback clock (unscaled): the last one after
    /// the finish; 0 with fewer than two score steps or past the last one.
    std::int64_t GetFakeInterpScore();
    /// The current multiplier of the shown score: track and difficulty, lowered per stage lost.
    float ScoreMultiplier() const;

    // ---- Checkpoint navigation ----
    /// The path's nearest checkpoint (the first of equally near ones) becomes currentCP and
    /// pathIndex its place; nothing without a path.
    void GetNearestPoint();
    /// interpolatedPoint = currentCP's position (`own` is the car's transform).
    void SetupCar(const engine::Transform* own);
    /// Steering towards the next checkpoint; its e-brake and grip only matter to the fallback.
    void NavigateTowardsWaypoint();
    /// Moves interpolatedPoint towards currentCP's next checkpoint; its sideways share in the
    /// car's frame, 0 without a next checkpoint.
    float CalculateInputSteer();

    // ---- Dormant fallback and operations without a caller ----
    bool IsRunningGameState() const;
    /// Sets the e-brake and switches the brake light when that changes.
    void updateBreak(bool db);
    /// Stores 1.5 x dm as the motor value.
    void updateMotor(float dm);
    /// The find-path step while the stuck state is FindPath.
    void UpdateStuck();
    void InitStuckState() {}
    /// True once the car stayed within m_stuckResetDist for more than m_stuckCounterMax
    /// seconds (the counter restarts then); false after the finish.
    bool IsStuck();
    /// One frame of state_replaystuck, state_replaying_evade, state_morphreplay, FindPath.
    void UpdateReplayStuck();
    void UpdateReplayEvade();
    void UpdateMorphToReplay();
    void UpdateFindPath();
    /// The fallback's motor: SpeedCurrent towards m_speedGoal, times speedMax.
    float calcEnginePath();
    /// Catmull-Rom point of p0..p3 at t with the weights of the find-path step.
    static engine::Vector3 SplinePoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                       const engine::Vector3& p2, const engine::Vector3& p3, float t);

    /// Tests only: enters a state of the dormant fallback, which nothing in the game does.
    void SetStatesForTesting(eAIState state, eAIStuckState stuckState) {
        m_state = state;
        m_stuckState = stuckState;
    }

    eAIState State() const { return m_state; }
    eAIStuckState StuckState() const { return m_stuckState; }
    /// The playback rate (the replayer's m_timeMult); 1 without a replayer.
    float PlaybackRate() const;

    // ---- Fields ----
    /// The second recorder of the ghost's car, which plays the ghost run back.
    engine::Handle<Recorder> m_replayer;
    eGameDifficulty m_difficulty = eGameDifficulty::easy;
    float tNorm = 0.0f;
    engine::Vector3 closestPoint;
    /// closestPoint has been set by a find-path step.
    bool hasClosestPoint = false;
    float m_speedGoal = 1.0f;
    bool crossedFinish = false;
    bool doUpdateOnSlowDrift = false;
    /// Game clock of the last score update.
    float lastScoreUpdateTime = 0.0f;
    /// Last unscaled score shown.
    std::int64_t lastScoreUpdate = 0;
    std::vector<ScoreTime> arScoreTimes;
    eAIState m_state = eAIState::state_none;
    eAIStuckState m_stuckState = eAIStuckState::None;
    engine::Vector3 lastPosition;
    /// Unit direction of the recent motion (world space).
    engine::Vector3 direction;
    engine::Handle<AIPath> aiPath;
    int pathIndex = 0;
    engine::Handle<CheckPoint> currentCP;
    engine::Vector3 interpolatedPoint;
    float lerpTime = 0.0f;
    engine::Quaternion lerpAngle = engine::Quaternion::identity;
    engine::Vector3 lerpOffset;
    engine::Vector3 v3Target;
    engine::Vector3 relativeWaypointPosition;
    float inputSteer = 0.0f;
    float edgeSteeringValue = 0.1f;
    float wheelGripFactor = 70.0f;
    float checkPointChangeOver = 25.0f;
    float m_stuckCounterMax = 1.0f;
    float m_stuckResetDist = 1.0f;
    float m_stuckCounter = 0.0f;
    engine::Vector3 m_stuckPosition;
    /// Last interpolated score (unscaled).
    std::int64_t lastFakeScore = 0;

private:
    /// Speeds, motor values and steering 0.
    void StopMotion();
    /// Stored speed scaled by min(1, rate) while following the run.
    float Followed(float stored) const;
    /// Shows `score` x the multiplier on the display's opponent label.
    void ShowScore(std::int64_t score);
    void UpdateScoreDisplay();
    void UpdatePlaybackRate();
    /// Kinematic, at the run's first snapshot.
    void PlaceAtStart();
    void OnContact(const engine::Collision& collision);
    /// The player's car, none without a race or player.
    const carBase* Player() const;

    /// The label text written last, reused so that an update allocates nothing new.
    std::string m_scoreText;
};
