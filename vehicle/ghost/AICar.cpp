/*
 * Drives a rival car that replays a recorded run, adapts the playback speed to the player and
 * shows the run's score. The recorder held in m_replayer supplies poses, scores and a playback
 * rate, m_timeMult, which the speed and steering getters read back. Two state variables decide who
 * is in charge: m_state says how the run is being played, and m_stuckState set to FindPath hands
 * the car to a physics fallback that steers it back onto the run. Update steps the states and the
 * score, LateUpdate renews the direction of motion and then the rate, and FixedUpdate holds the
 * car on its start pose or runs the fallback's physics. Race messages release the body, start and
 * stop the recorders, and freeze time.
 */
#include "vehicle/ghost/AICar.h"

#include "content/cars/CarLayers.h"
#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameUtil.h"
#include "foundation/text/Language.h"
#include "race/track/CheckPoint.h"
#include "race/flow/GameController.h"
#include "race/events/QvEvent.h"
#include "race/track/TrackLayers.h"
#include "screens_race/HUDController.h"
#include "vehicle/ghost/AIPath.h"
#include "vehicle/ghost/AIPathController.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/effects/Skidmarks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/SpriteText.h"

#include <cmath>
#include <string>

using engine::Mathf;
using engine::Vector3;
using GameState = GameController::GameState;

namespace {

// Playback-rate rule: distances in metres, angles in degrees, smooth times in seconds.
constexpr float kRateRuleStartTime = 3.0f;
// Metres to the player. Below this the angle and distance cases in UpdatePlaybackRate apply; from
// here on the comparison of DirectionCounter alone sets the target.
constexpr float kNearDistance = 40.0f;
constexpr float kDragTarget = 5.0f;
constexpr float kDragSmoothTime = 0.5f;
constexpr float kMaxAngularVelocity = 2.0f;
/// Squared distance the car must move before its direction of motion is renewed.
constexpr float kDirectionMinMoveSqr = 0.05f;
/// |SlideSpeed| at which a due score interpolation waits for the drift to end.
constexpr float kSlideWaitSpeed = 4.0f;
/// The player this far away ends the fallback's stuck and evade states.
constexpr float kEvadeDistance = 20.0f;

// The finished phase counts as well, so the score, the states and the rate keep running after the
// race phase has changed.
bool IsRunningOrFinished(GameState phase) {
    return phase == GameState::GameRunning || phase == GameState::GameFinished;
}

/// One critically damped step from a zero smoothing velocity: a plain per-call approach.
float SmoothStep(float current, float target, float smoothTime, float deltaTime) {
    // The velocity is thrown away after the call, so every step starts from rest and depends on
    // the current value alone. Callers therefore need no velocity member, and may change the
    // target or the smooth time from one step to the next.
    float velocity = 0.0f;
    return Mathf::SmoothDamp(current, target, velocity, smoothTime, Mathf::Infinity, deltaTime);
}

} // namespace

void AICar::Describe(engine::ClassBuilder<AICar>& c) {
    c.Method("OnGameStart", &AICar::OnGameStart);
    c.Method("OnGamePause", &AICar::OnGamePause);
    c.Method("OnGameResume", &AICar::OnGameResume);
    c.Method("OnGameEnd", &AICar::OnGameEnd);
    c.Method("Cleanup", &AICar::Cleanup);
    c.Field("m_replayer", &AICar::m_replayer);
}

// ---- Property overrides ----

float AICar::PlaybackRate() const {
    const Recorder* replayer = m_replayer.Get();
    // A car without a recorder reads as normal speed, so Followed returns its stored values
    // unchanged.
    return replayer ? replayer->m_timeMult : 1.0f;
}

// Scales a stored value by the playback rate: 50 reads as 10 at rate 0.2 and stays 50 at rate 1.5.
// A negative rate, which UpdateReplayStuck heads for, turns the sign. After the end and during
// FindPath the rate does not move the car, so the stored value is returned as it is.
float AICar::Followed(float stored) const {
    if (m_state == eAIState::state_end || m_stuckState == eAIStuckState::FindPath) return stored;
    // A rate above 1 never makes the ghost read faster than it was recorded.
    return stored * Mathf::Min(1.0f, PlaybackRate());
}

float AICar::SlideSpeed() const { return Followed(slideSpeed); }
float AICar::MySpeed() const { return Followed(mySpeed); }
float AICar::SpeedLast() const { return Followed(speedLast); }
float AICar::SpeedCurrent() const { return Followed(speedCurrent); }

float AICar::Steer() const {
    // UpdateFindPath has already weighted horizontal by speed, so weighting it again here would
    // steer too weakly.
    if (m_state == eAIState::state_end || m_stuckState == eAIStuckState::FindPath) return horizontal;
    // Steering fades in with speed: horizontal 0.8 at speed 5 gives 0.8 * 0.5 = 0.4, and from
    // speed 10 on it counts in full.
    const float steer = Mathf::Clamp(horizontal, -1.0f, 1.0f) * Mathf::Clamp01(MySpeed() / 10.0f);
    return m_state == eAIState::state_replaystuck ? -steer : steer;
}

void AICar::ActiveLightSystem(bool on) {
    const bool beams = on && QUALITY_SPECS::HasLightBeams(eCarDriver::ai);
    ActiveBeamLight(beams);
    ActiveHeadLight(beams);
    ActiveGroundLight(on && QUALITY_SPECS::HasGroundLight(eCarDriver::ai));
}

// ---- Start-up ----

void AICar::Start() {
    // 1.
    lastScoreUpdateTime = 0.0f;
    lastScoreUpdate = 0;
    // 2. Tuning of the fallback's physics step.
    speedMax = 40000.0f;
    speedAccel = 0.23f;
    turnSpeed = 0.25f;
    wheelGrip = 0.1f;
    handbrake = CONST::HAND_BRAKE;
    // 3. Orientation on the track's checkpoints.
    const AIPathController* paths = AIPathController::GetInstance();
    // The path may be null. The three navigation calls below accept that, so the start goes on
    // after the warning.
    aiPath = paths ? paths->GetAIPath(this) : nullptr;
    const AIPath* path = aiPath.Get();
    if (!path || path->checkPoints.empty()) {
        engine::Log::Warning(std::string("AICar.Start: the ghost \"") + GetGameObject()->GetName() + "\" has " +
                                 (!paths  ? "no path registry"
                                  : !path ? "no path"
                                          : "an empty path (0 checkpoints, 1 or more needed)") +
                                 "; it has no checkpoint to orient by and steers 0. Playback is not affected.",
                             this);
    }
    // The order matters: this picks currentCP, SetupCar places interpolatedPoint on it, and
    // NavigateTowardsWaypoint steers from that point. The last call may also replace the wheelGrip
    // set above.
    GetNearestPoint();
    SetupCar(GetTransform());
    NavigateTowardsWaypoint();
    // 4.
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) body->SetMaxAngularVelocity(kMaxAngularVelocity);
    // LateUpdate measures movement from here. Without this the first direction would point from a
    // stale position to the car.
    lastPosition = GetTransform()->Position();
    carBase::Start();
}

// ---- Physics step ----

void AICar::FixedUpdate() {
    // OnGamePause sets the time scale to 0. LateUpdate has the same guard, so physics, rate and
    // effects all rest during a pause.
    if (engine::Time::TimeScale() == 0.0f) return;
    const GameState phase = CurrentGameState();
    // 1.
    if (m_state != eAIState::state_end && m_stuckState == eAIStuckState::FindPath && IsRunningOrFinished(phase)) {
        // The fallback needs the physics step because nothing else moves the car then; in the
        // other states the run does.
        UpdatePhysics();
    } else if (static_cast<int>(phase) <= static_cast<int>(GameState::GameCountDown)) {
        // Repeated in every fixed step up to and including the countdown, so the car cannot drift
        // off its start pose. The comparison relies on the numeric order of the GameState values.
        PlaceAtStart();
    }
    // 2.
    if (engine::Rigidbody* body = RigidBody())
        body->SetDrag(SmoothStep(body->Drag(), kDragTarget, kDragSmoothTime, engine::Time::FixedDeltaTime()));
    // 3.
    UpdateWheels();
    UpdateBumpers();
}

void AICar::PlaceAtStart() {
    // Without a run the ghost stays where the race put it.
    const Recorder* replayer = m_replayer.Get();
    const snapShot* first = replayer ? replayer->GetFirstPlaybackSnapshot() : nullptr;
    if (!first) return;
    // A kinematic body ignores forces and gravity, which would otherwise pull it away between two
    // placements. OnGameStart switches this off again.
    if (engine::Rigidbody* body = RigidBody()) body->SetIsKinematic(true);
    GetTransform()->SetPositionAndRotation(first->pos(), first->rot());
}

float AICar::calcEngine() {
    // Must come before calcEnginePath, which overwrites speedCurrent; afterwards the previous
    // step's value would be lost.
    speedLast = speedCurrent;
    // Outside FindPath the engine gives no force, since the run positions the car.
    return m_stuckState == eAIStuckState::FindPath ? calcEnginePath() : 0.0f;
}

float AICar::calcEnginePath() {
    // speedCurrent is a share of full force that eases towards m_speedGoal. With speedMax at
    // 40000, a share of 0.5 returns 20000; a negative goal leads to reverse force.
    speedCurrent = SmoothStep(speedCurrent, m_speedGoal, speedAccel, engine::Time::FixedDeltaTime());
    return speedCurrent * speedMax;
}

// ---- Frame ----

void AICar::Update() {
    const GameState phase = CurrentGameState();
    if (!IsRunningOrFinished(phase)) return;
    // 1.
    UpdateScoreDisplay();
    // 2.
    if (m_stuckState == eAIStuckState::FindPath) return;
    switch (m_state) {
    case eAIState::state_none:
        // The first frame of a running race leaves state_none, and the checks of state_replaying
        // begin one frame later.
        m_state = eAIState::state_replaying;
        break;
    case eAIState::state_replaying: {
        const Recorder* replayer = m_replayer.Get();
        const bool stopped = !replayer || replayer->State() == eRecorderState::state_none;
        // A missing recorder counts as stopped. The values are cleared in the running phase alone;
        // once the race is finished they are left as they are.
        if (stopped && phase == GameState::GameRunning) StopMotion();
        break;
    }
    case eAIState::state_replaystuck:
        UpdateReplayStuck();
        break;
    case eAIState::state_morphreplay:
        UpdateMorphToReplay();
        break;
    default:
        break;
    }
}

void AICar::LateUpdate() {
    if (engine::Time::TimeScale() == 0.0f) return;
    // 1.
    if (m_state != eAIState::state_end) {
        const Vector3 position = GetTransform()->Position();
        const Vector3 move = position - lastPosition;
        // lastPosition moves on only when the threshold is passed, so slow movement adds up over
        // several frames until it exceeds about 0.22 m (the root of 0.05). A standing car keeps
        // its last direction instead of a random one from jitter.
        if (move.SqrMagnitude() > kDirectionMinMoveSqr) {
            direction = move.Normalized();
            lastPosition = position;
        }
        // Comes after the direction update because the rate rule uses it to tell ahead from
        // behind. It can also end the evade state, which the next check then sees.
        if (m_stuckState == eAIStuckState::None) UpdatePlaybackRate();
        if (m_state == eAIState::state_replaystuck || m_state == eAIState::state_replaying_evade) {
            UpdateSparks();
            // While stuck or evading, sparks replace the regular effects below.
            return;
        }
    }
    // 2.
    UpdateEffects();
}

const carBase* AICar::Player() const {
    const GameController* race = m_gameController.Get();
    return race ? race->GetPlayer() : nullptr;
}

// Chooses a target rate and a smooth time from where the player is, then moves the recorder's rate
// one step towards it. During the run's first three seconds, and in states other than replaying
// and evading, the rate is left alone.
void AICar::UpdatePlaybackRate() {
    Recorder* replayer = m_replayer.Get();
    const carBase* player = Player();
    if (!replayer || !player || !IsRunningOrFinished(CurrentGameState())) return;
    if (m_state != eAIState::state_replaying && m_state != eAIState::state_replaying_evade) return;
    if (replayer->GetReplayPlaybackTime() <= kRateRuleStartTime) return;

    const Vector3 toPlayer = player->GetTransform()->Position() - GetTransform()->Position();
    const float d = toPlayer.Magnitude();
    // A negative dot product means that the player is more than 90 degrees off the direction of
    // motion.
    const bool behind = Vector3::Dot(toPlayer, direction) < 0.0f;
    // 1. Far apart: fall back when ahead on the track, catch up otherwise.
    float target = DirectionCounter > player->DirectionCounter ? 0.9f : 1.1f;
    // This time and the target above stand unless a case below replaces them. A player 9 m ahead
    // at 40 degrees matches none of the cones, so the target stays 0.9 or 1.1.
    float smoothTime = 0.2f;
    if (d < kNearDistance && behind) {
        // 2. Pull away from a player close behind, less so the further back it is.
        if (d < 13.0f) {
            target = 1.5f;
            smoothTime = 0.8f;
        } else if (d < 25.0f) {
            target = 1.3f;
            smoothTime = 0.7f;
        } else {
            // Between 25 m and 40 m behind, the ghost slows a little so that the player can close
            // up.
            target = 0.9f;
            smoothTime = 0.5f;
        }
    } else if (d < kNearDistance) {
        // 3. Give way to a player close ahead; move on from a slow one further ahead.
        const float a = Vector3::Angle(direction, toPlayer);
        // Sets the time alone. It lasts only when no cone below matches, as each of them brings
        // its own.
        if (m_state == eAIState::state_replaying_evade && GetDistanceFromRoadCenter(Vector3::zero) != 0.0f)
            smoothTime = 0.4f;
        // The cones narrow with distance: 45 degrees below 8 m, 35 degrees up to 10 m, 30 degrees
        // beyond. The closer the player, the lower the rate and the faster it is reached.
        if (d < 8.0f && a < 45.0f) {
            target = 0.2f;
            smoothTime = 0.1f;
        } else if (d >= 8.0f && d < 10.0f && a < 35.0f) {
            target = 0.4f;
            smoothTime = 0.3f;
        } else if (d >= 10.0f && a < 30.0f) {
            // For a player 20 m straight ahead, speed 30 gives target 1.5 over 1 s, while speed 50
            // gives 0.6 over 0.5 s.
            const bool slow = player->MySpeed() < 40.0f;
            target = slow ? 1.5f : 0.6f;
            smoothTime = slow ? 1.0f : 0.5f;
        }
    }
    // 4.
    replayer->m_timeMult = SmoothStep(replayer->m_timeMult, target, smoothTime, engine::Time::DeltaTime());
    // Takes a second step on the same rate in this frame, towards 1, and may switch back to
    // state_replaying.
    if (m_state == eAIState::state_replaying_evade) UpdateReplayEvade();
}

// ---- Score ----

float AICar::ScoreMultiplier() const { return GAME_SETTINGS::GetAiCarScoreMultiplier(CONST::TRACK_TYPE, m_difficulty); }

std::int64_t AICar::GetFinalReplayerTotalScore() const {
    const Recorder* replayer = m_replayer.Get();
    const snapShot* last = replayer ? replayer->GetLastPlaybackSnapshot() : nullptr;
    if (!last) return 0;
    // Truncated, not rounded: a multiplier of 1.5 and a score of 1001 give 1501. The multiplier
    // depends on m_difficulty, which OnGameStart stores.
    return Mathf::TruncateTo<std::int64_t>(ScoreMultiplier() * static_cast<float>(last->score));
}

// Expects the recorded, unscaled score and applies the multiplier itself. Callers keep
// lastScoreUpdate unscaled too, so passing an already scaled score would multiply it twice.
void AICar::ShowScore(std::int64_t score) {
    const HUDController* hud = hudController.Get();
    engine::SpriteText* label = hud ? hud->opponentTotalScoreText.Get() : nullptr;
    if (!label) return;
    const std::int64_t shown = Mathf::TruncateTo<std::int64_t>(ScoreMultiplier() * static_cast<float>(score));
    m_scoreText = engine::ToString(engine::FormatArg(static_cast<long long>(shown)), "N0", Language::GetCurrentCulture());
    // Compares first so that an unchanged number does not set the label again.
    if (label->Text() != m_scoreText) label->SetText(m_scoreText);
}

void AICar::OnReplayUpdate(std::int64_t score) {
    // 1. The recorded score, never lower than the one shown.
    if (score > lastScoreUpdate) {
        // An interpolated score may already have raised lastScoreUpdate; a recorded total at or
        // below it is then ignored, and the display never counts down.
        ShowScore(score);
        lastScoreUpdate = score;
        lastScoreUpdateTime = engine::Time::GameTime();
        doUpdateOnSlowDrift = false;
    }
    if (m_state != eAIState::state_morphreplay) return;
    // Morph: from where the fallback left the car onto the run, over lerpTime.
    const Recorder* replayer = m_replayer.Get();
    if (!replayer) return;
    const float t = Mathf::Clamp01(lerpTime);
    const engine::Quaternion rotation =
        engine::Quaternion::Slerp(lerpAngle, replayer->GetCurrentPlaybackSnapshotRotation(true), t);
    // The offset is its own starting value, so each call removes the fraction lerpTime of what is
    // left: at 0.1 a tenth goes, at 1 all of it.
    lerpOffset = Vector3::Lerp(lerpOffset, Vector3::zero, lerpTime);
    // UpdateFindPath stored run position minus car position, so subtracting the full offset gives
    // the car's own place and the morph begins without a jump.
    GetTransform()->SetPositionAndRotation(replayer->GetPositionAtCurrentPlaytime() - lerpOffset, rotation);
}

void AICar::UpdateScoreDisplay() {
    // 2. A long stretch without a new total shows an interpolated one, between drifts.
    const float now = engine::Time::GameTime();
    if (!doUpdateOnSlowDrift && now <= lastScoreUpdateTime + MAX_TIME_NO_SCORE_UPDATE * engine::Time::TimeScale())
        return;
    // Stays set across frames. Once the wait is over, the update remains due until the slide speed
    // drops below the limit or a recorded score arrives.
    doUpdateOnSlowDrift = true;
    if (std::fabs(SlideSpeed()) >= kSlideWaitSpeed) return;
    const std::int64_t f = GetFakeInterpScore();
    if (f > lastScoreUpdate) {
        ShowScore(f);
        lastScoreUpdate = f;
    }
    // The wait restarts even if the interpolated value was not higher, so the table is not
    // searched again on the next frame.
    lastScoreUpdateTime = now;
    doUpdateOnSlowDrift = false;
}

// Interpolates between the two table entries around the playback time. With 1000 at 10 s and 3000
// at 14 s, playback at 11 s gives u = 0.25 and 0.25 * 3000 + 0.75 * 1000 = 1500. After the finish
// the last result is repeated.
std::int64_t AICar::GetFakeInterpScore() {
    // 3.
    if (crossedFinish) return lastFakeScore;
    const Recorder* replayer = m_replayer.Get();
    const float playback = replayer ? replayer->GetReplayPlaybackTime() : 0.0f;
    // Written as i + 1 < size because size - 1 would wrap around on an empty table.
    for (std::size_t i = 0; i + 1 < arScoreTimes.size(); ++i) {
        const ScoreTime& from = arScoreTimes[i];
        const ScoreTime& to = arScoreTimes[i + 1];
        if (to.time <= playback) continue;
        const float span = to.time - from.time;
        // Two entries with the same time would divide by zero; the later score is used instead.
        const float u = span > 0.0f ? (playback - from.time) / span : 1.0f;
        lastFakeScore = Mathf::TruncateTo<std::int64_t>(u * static_cast<float>(to.score) +
                                                        (1.0f - u) * static_cast<float>(from.score));
        return lastFakeScore;
    }
    // Past the last entry, or with fewer than two entries. UpdateScoreDisplay drops it, as 0 is
    // not above the score already shown.
    return 0;
}

// ---- Finish and collisions ----

void AICar::OnTriggerEnter(engine::Collider* other) {
    carBase::OnTriggerEnter(other);
    if (!other || CurrentGameState() != GameState::GameRunning) return;
    engine::GameObject* object = other->GetGameObject();
    // The layer is tested first, so IsLapComplete is asked about lap triggers only.
    if (object->GetLayer() != TrackLayers::kLap || !IsLapComplete(object)) return;
    engine::Log::Info("AI Ended race!", this);
    if (engine::Rigidbody* body = RigidBody()) {
        // A starting value only: FixedUpdate moves the drag from here towards kDragTarget.
        body->SetDrag(0.5f);
        body->SetAngularDrag(500.0f);
    }
    if (Recorder* replayer = m_replayer.Get()) replayer->stopPlayBack();
    // Freezes the interpolated score at its last value and makes IsStuck report false.
    crossedFinish = true;
}

void AICar::OnContactEnterImpl(const engine::Collision& collision) { OnContact(collision); }

void AICar::OnContactStayImpl(const engine::Collision& collision) { OnContact(collision); }

// Runs on first touch and on every further contact step, so the effects add up: two steps at a
// wall above speed 15 leave 0.8 * 0.8 = 0.64 of speedCurrent.
void AICar::OnContact(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject.Get();
    engine::Rigidbody* body = RigidBody();
    if (!other || !body) return;
    switch (other->GetLayer()) {
    case CarLayers::kPlayer:
    case CarLayers::kOpponent:
        // Clears the spin from a bump between cars, so that the contact does not turn the ghost
        // round.
        body->SetAngularVelocity(Vector3::zero);
        break;
    case TrackLayers::kWall: {
        if (collision.contacts.empty()) return;
        // The first contact point stands for the whole collision; the check above keeps front()
        // from being called on an empty list.
        const Vector3 normal = collision.contacts.front().normal;
        const float speed = MySpeed();
        // The push grows with speed: 5000 at speed 15 and the full 10000 from 30 on.
        body->AddForce(normal * (10000.0f * Mathf::Clamp01(speed / 30.0f)), engine::ForceMode::Impulse);
        // Must precede the torque below, which it would otherwise cancel.
        body->SetAngularVelocity(Vector3::zero);
        if (speed > 15.0f) speedCurrent *= 0.8f;
        // Facing into the wall: turn away from it (a head-on hit turns right).
        const engine::Transform* transform = GetTransform();
        if (Vector3::Dot(transform->Forward(), normal) < 0.0f) {
            const float side = Mathf::Sign(Vector3::Dot(transform->Right(), normal));
            // Scaled by m_speedGoal, so a negative goal, as set when backing up, turns the car the
            // other way.
            body->AddTorque(transform->Up() * (side * 10000.0f * m_speedGoal), engine::ForceMode::Impulse);
        }
        break;
    }
    default:
        break;
    }
}

void AICar::OnBackfireAudio() {
    if (m_state == eAIState::state_replaystuck || m_state == eAIState::state_replaying_evade) return;
    carBase::OnBackfireAudio();
}

// ---- Race messages ----

void AICar::OnGameStart(const QvEvent& /*evt*/) {
    // 1.
    m_difficulty = GAME_SETTINGS::GameDifficulty();
    // 2.
    if (engine::Rigidbody* body = RigidBody()) body->SetIsKinematic(false);
    if (Recorder* recorder = recRef.Get()) recorder->startRecording();
    Recorder* replayer = m_replayer.Get();
    // The body is released and recording has begun even without a run; the score table and the
    // burnout need one.
    if (!replayer) return;
    replayer->resumePause();
    // 3.
    arScoreTimes = replayer->GetAllPlaybackScores();
    // 4.
    if (const snapShot* first = replayer->GetFirstPlaybackSnapshot(); first && first->motorSpeed > BURNOUT_START_MIN_SPEED)
        DoBurnout();
}

void AICar::OnGamePause(const QvEvent& /*evt*/) {
    SetParticlesEmit(false);
    if (CarSoundController* sounds = carSounds.Get()) sounds->SetMute(true);
    // Stops FixedUpdate and LateUpdate through their guards, which is why particles and sound are
    // switched off separately above.
    engine::Time::SetTimeScale(0.0f);
}

void AICar::OnGameResume(const QvEvent& /*evt*/) {
    if (CarSoundController* sounds = carSounds.Get()) sounds->SetMute(false);
    engine::Time::SetTimeScale(2.0f);
}

void AICar::OnGameEnd(const QvEvent& /*evt*/) {
    if (Recorder* recorder = recRef.Get()) recorder->stopRecording();
    if (Recorder* replayer = m_replayer.Get()) replayer->EndOfReplay();
    // SetMaxMarks replaces the ring with fresh sections, so the marks it held are dropped at this
    // point.
    if (QUALITY_SPECS::HasSkidMarks(true))
        if (Skidmarks* marks = skid.Get()) marks->SetMaxMarks(QUALITY_SPECS::GetSkidMarkQuantity(true, true));
}

// Clears the stored motion values that the getters read. The body's velocity is not touched.
void AICar::StopMotion() {
    mySpeed = 0.0f;
    speedLast = 0.0f;
    speedCurrent = 0.0f;
    horizontal = 0.0f;
    slideSpeed = 0.0f;
}

void AICar::OnReplayEnd() {
    StopMotion();
    // With state_end the getters return the cleared values unscaled, and FixedUpdate no longer
    // runs the fallback even if FindPath was active.
    m_state = eAIState::state_end;
    m_stuckState = eAIStuckState::None;
}

// ---- Checkpoint navigation ----

void AICar::GetNearestPoint() {
    const AIPath* path = aiPath.Get();
    if (!path) return;
    const Vector3 position = GetTransform()->Position();
    float best = Mathf::Infinity;
    for (std::size_t i = 0; i < path->checkPoints.size(); ++i) {
        const CheckPoint* cp = path->checkPoints[i].Get();
        if (!cp) continue;
        const float d = (cp->GetTransform()->Position() - position).SqrMagnitude();
        if (d < best) {
            best = d;
            currentCP = path->checkPoints[i];
            pathIndex = static_cast<int>(i);
        }
    }
}

void AICar::SetupCar(const engine::Transform* /*own*/) {
    if (const CheckPoint* cp = currentCP.Get()) interpolatedPoint = cp->GetTransform()->Position();
}

float AICar::CalculateInputSteer() {
    const CheckPoint* cp = currentCP.Get();
    if (!cp) return 0.0f;
    const CheckPoint* next = cp->nextCheckPoint.Get();
    const engine::Transform* transform = GetTransform();
    if (next)
        interpolatedPoint =
            Vector3::Slerp(interpolatedPoint, next->GetTransform()->Position(), 5.0f * engine::Time::DeltaTime());
    // Height is taken from the car, so a point up or down a slope does not shrink the sideways
    // share.
    const Vector3 atCarHeight(interpolatedPoint.x, transform->Position().y, interpolatedPoint.z);
    // Kept in a member because NavigateTowardsWaypoint reads its length to decide when to move on.
    relativeWaypointPosition = transform->InverseTransformPoint(atCarHeight);
    const float length = relativeWaypointPosition.Magnitude();
    // The sideways share of the distance, from -1 to 1: a point 3 to the right and 4 ahead gives 3
    // / 5 = 0.6. At zero length there is no direction, hence 0.
    return next && length > 0.0f ? relativeWaypointPosition.x / length : 0.0f;
}

void AICar::NavigateTowardsWaypoint() {
    inputSteer = CalculateInputSteer();
    const bool following = m_state == eAIState::state_replaying || m_state == eAIState::state_replaystuck ||
                           m_state == eAIState::state_replaying_evade;
    // While the run moves the car, brake and grip are left alone; only the steering value and the
    // checkpoint advance are updated.
    if (!following) {
        if (std::fabs(inputSteer) < edgeSteeringValue) {
            SetEBrake(false);
            wheelGrip = CONST::WHEEL_GRIP;
        } else if (MySpeed() < 5.0f) {
            SetEBrake(false);
        } else {
            SetEBrake(true);
            ActiveBrakeLight(true);
            // Above the steering limit the grip is reduced by wheelGripFactor and follows the
            // steering amount, so a steer of 0.8 gets twice the grip of 0.4.
            wheelGrip = CONST::WHEEL_GRIP * wheelGripFactor * std::fabs(inputSteer);
        }
    }
    const AIPath* path = aiPath.Get();
    if (!path || path->checkPoints.empty() || !currentCP.Get()) return;
    // Measured to the smoothed point, not to the checkpoint itself.
    if (relativeWaypointPosition.Magnitude() >= checkPointChangeOver) return;
    // Wraps round for a closed track: with 5 checkpoints, index 4 is followed by 0.
    pathIndex = pathIndex + 1 < static_cast<int>(path->checkPoints.size()) ? pathIndex + 1 : 0;
    currentCP = path->checkPoints[static_cast<std::size_t>(pathIndex)];
    // Puts the smoothed point on the new checkpoint, so that the next steering step starts from
    // there and not from the old target.
    if (const CheckPoint* cp = currentCP.Get()) interpolatedPoint = cp->GetTransform()->Position();
}

// ---- Dormant fallback ----

bool AICar::IsRunningGameState() const { return IsRunningOrFinished(CurrentGameState()); }

void AICar::updateBreak(bool db) {
    // Acts on a change alone, so repeated calls do not set the brake and its light again.
    if (ebrake == db) return;
    SetEBrake(db);
    ActiveBrakeLight(db);
}

void AICar::updateMotor(float dm) { speedCurrent = 1.5f * dm; }

void AICar::UpdateStuck() {
    if (m_stuckState == eAIStuckState::FindPath) UpdateFindPath();
}

// Changes state on each call: it adds the frame time while the car stays within m_stuckResetDist
// of a remembered place, and moves that place once the car gets away. It is meant for one call per
// frame; more would run the counter too fast. After reporting true the counting starts over.
bool AICar::IsStuck() {
    if (crossedFinish) return false;
    const Vector3 position = GetTransform()->Position();
    if ((position - m_stuckPosition).Magnitude() > m_stuckResetDist) {
        m_stuckCounter = 0.0f;
        m_stuckPosition = position;
        return false;
    }
    m_stuckCounter += engine::Time::DeltaTime();
    if (m_stuckCounter <= m_stuckCounterMax) return false;
    m_stuckCounter = 0.0f;
    return true;
}

void AICar::UpdateReplayStuck() {
    if (Recorder* replayer = m_replayer.Get())
        replayer->m_timeMult = SmoothStep(replayer->m_timeMult, -0.5f, 0.1f, engine::Time::DeltaTime());
    NavigateTowardsWaypoint();
    const carBase* player = Player();
    // Without a player the state is kept, as there is no distance to end it.
    if (player && Vector3::Distance(player->GetTransform()->Position(), GetTransform()->Position()) > kEvadeDistance) {
        DoBurnout();
        m_state = eAIState::state_replaying_evade;
    }
}

// Brings the rate from the reversing value back to 1. Both conditions must hold before normal
// replay returns: the player at least 20 m away and the rate above 0.8, so the ghost is not
// released while still slow.
void AICar::UpdateReplayEvade() {
    Recorder* replayer = m_replayer.Get();
    if (!replayer) return;
    replayer->m_timeMult = SmoothStep(replayer->m_timeMult, 1.0f, 0.1f, engine::Time::DeltaTime());
    const carBase* player = Player();
    if (player && Vector3::Distance(player->GetTransform()->Position(), GetTransform()->Position()) >= kEvadeDistance &&
        replayer->m_timeMult > 0.8f)
        m_state = eAIState::state_replaying;
}

void AICar::UpdateMorphToReplay() {
    lerpTime += engine::Time::FixedDeltaTime() / 3.0f;
    // From here OnReplayUpdate stops placing the car, and the rate rule takes effect again.
    if (lerpTime >= 1.0f) m_state = eAIState::state_replaying;
}

// A Catmull-Rom curve through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend. At t =
// 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625, which add up to 1.
Vector3 AICar::SplinePoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float w0 = 0.5f * (2.0f * t2 - t3 - t);
    const float w1 = 0.5f * (3.0f * t3 - 5.0f * t2 + 2.0f);
    const float w2 = 0.5f * (4.0f * t2 - 3.0f * t3 + t);
    const float w3 = 0.5f * (t3 - t2);
    return p0 * w0 + p1 * w1 + p2 * w2 + p3 * w3;
}

// One step of the fallback: it ends near the end of the run, hands over to the morph when the car
// meets the run, or else sets horizontal and m_speedGoal. calcEnginePath turns the goal into
// force.
void AICar::UpdateFindPath() {
    Recorder* replayer = m_replayer.Get();
    if (!replayer) return;
    engine::Transform* transform = GetTransform();
    const Vector3 position = transform->Position();
    // 4. Near the run's end: the ghost is done.
    if (replayer->IsCloseToEnd()) {
        m_state = eAIState::state_end;
        m_stuckState = eAIStuckState::None;
        replayer->EndOfReplay();
        return;
    }
    // Rejoin the run where the car meets it fast and in its direction.
    if (hasClosestPoint && MySpeed() > 15.0f && Vector3::Distance(position, closestPoint) < 0.65f &&
        Vector3::Angle(replayer->GetPlaybackDirection(), direction) < 7.5f) {
        // The test above uses the closestPoint of the previous call, which is why hasClosestPoint
        // guards it. Progress, rotation and offset are stored together as the starting pose of the
        // morph in OnReplayUpdate.
        lerpTime = 0.0f;
        lerpAngle = transform->Rotation();
        lerpOffset = replayer->GetPositionAtCurrentPlaytime() - position;
        replayer->resumePause();
        const float recorded = replayer->GetPlaybackSpeed();
        // Matches the run to the car's speed: 30 against a recorded 20 gives rate 1.5. A recorded
        // speed of 0 would divide by zero, so the rate is then 1.
        replayer->m_timeMult = recorded != 0.0f ? MySpeed() / recorded : 1.0f;
        m_state = eAIState::state_morphreplay;
        // Both states must change together, since Update returns early during FindPath and the
        // morph would never advance.
        m_stuckState = eAIStuckState::None;
        return;
    }
    // 5. The point of the run beside the car and the target ahead.
    const Vector3 p0 = replayer->GetOffsetPlaybackSnapshotPosition(0);
    const Vector3 p2 = replayer->GetOffsetPlaybackSnapshotPosition(2);
    float along = 0.0f;
    GameUtil::ClosestPointOnLine(p0, p2, position, along, tNorm);
    closestPoint = p0 + (p2 - p0) * tNorm; // not clamped to the segment
    hasClosestPoint = true;
    // The curve passes through snapshots 2 and 4, so the target lies about one snapshot pair ahead
    // of the point beside the car.
    const Vector3 s = SplinePoint(p0, p2, replayer->GetOffsetPlaybackSnapshotPosition(4),
                                  replayer->GetOffsetPlaybackSnapshotPosition(6), tNorm);
    const Vector3 forward = transform->Forward();
    const carBase* player = Player();
    // Without a player this stays at 180, which rules out the backing-up case below.
    float a = 180.0f;
    v3Target = s;
    if (player) {
        const Vector3 playerPos = player->GetTransform()->Position();
        const Vector3 toPlayer = playerPos - position;
        a = Vector3::Angle(forward, toPlayer);
        float t = 0.0f;
        float tn = 0.0f;
        // How far the player is from the line between the car and its target, that is, whether the
        // way is blocked.
        const float q = Vector3::Distance(playerPos, GameUtil::ClosestPointOnLine(s, position, playerPos, t, tn));
        if ((a < 15.0f && q < 4.8f) || (a < 60.0f && q < 2.1f))
            v3Target = replayer->GetOffsetPlaybackSnapshotPosition(-2);
        if (q < 17.0f && Vector3::Dot(forward, toPlayer) > 0.0f) {
            const Vector3 flat = Vector3(toPlayer.x, 0.0f, toPlayer.z).Normalized();
            // Points to the right of the line to the player: up crossed with (0, 0, 1) gives (1,
            // 0, 0). The height was removed first so that the shift stays level.
            const Vector3 side = Vector3::Cross(Vector3::up, flat);
            const float away = Mathf::Sign(-player->GetDistanceFromRoadCenter(Vector3::zero));
            // The shift shrinks as the player gets further from the target: 12 at a distance of
            // 10, and 0 at 34. Its side is opposite in sign to the player's own distance from the
            // road centre.
            v3Target = v3Target + side * (away * (17.0f - 0.5f * (s - playerPos).Magnitude()));
        }
    }
    // 6. Steering towards the target; backing up when it lies behind.
    const Vector3 toTarget = (v3Target - position).Normalized();
    const float b = Vector3::Angle(forward, v3Target - position);
    const float k = Mathf::Clamp01(MySpeed() / 10.0f);
    const float right = Vector3::Dot(transform->Right(), toTarget);
    if (a < 115.0f && b > 115.0f) {
        // Steer returns the previous horizontal here, because the new one is set on the next line.
        // Steer 0 gives -0.8, and steer 1 gives -0.75.
        m_speedGoal = -((1.0f - Steer()) * 0.05f + 0.75f);
        // Strongest at a standstill: with the target neither left nor right it heads for -0.6, and
        // from speed 10 on for 0.
        horizontal = SmoothStep(horizontal, (1.0f - k) * (1.0f - right) * -0.6f, 0.3f, engine::Time::DeltaTime());
    } else {
        horizontal = k * Mathf::Clamp(right, -1.0f, 1.0f);
        // Uses the horizontal just set: steer 0 gives 0.57, and full right lock gives 0.5.
        m_speedGoal = (1.0f - Steer()) * 0.07f + 0.5f;
    }
    // Shifts the run's snapshot index along with the car, so the next call measures against the
    // part of the run beside it. At exactly 0 the index is left alone.
    if (tNorm != 0.0f) replayer->AdjustSnapshotIndexToPosition(position, tNorm);
}
