#include "race/camera/CameraFollow.h"

#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "input/VxInput.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carBase.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr const char* kCameraNodeTag = "cameraNode";
constexpr const char* kHoodLightShader = "Tolmek/Lights/Hood";
constexpr const char* kFollowLightShader = "Tolmek/Lights/Follow";
constexpr const char* kFollowFarLightShader = "Tolmek/Lights/FollowFar";

/// Rates of the collision offset and of the Euler easing, per game second.
constexpr float kOffsetRate = 8.0f;
constexpr float kRotationRate = 4.0f;
/// A rate that makes the snap of ForceUpdate complete within any frame.
constexpr float kSnapRate = 100000.0f;
/// From this slide speed (m/s) on the car is drifting hard: no probes.
constexpr float kNoProbeSlideSpeed = 9.0f;
/// The probe radius grows with speed up to this (m/s).
constexpr float kFullRadiusSpeed = 80.0f;
/// Obstacles and goals nearer to the car than this (m) count as lying at it.
constexpr float kNearProbeDistance = 6.0f;
/// The look-ahead probe runs above this speed (m/s), from at most this far ahead (m), at
/// 0.75 s of the car's speed.
constexpr float kLookAheadMinSpeed = 10.0f;
constexpr float kLookAheadMaxDistance = 15.0f;
constexpr float kLookAheadSeconds = 0.75f;
/// Near a wall ahead the rate drops to this at once; otherwise it creeps back.
constexpr float kWallAheadRate = 3.0f;
constexpr float kWallAheadSmoothTime = 0.05f;
constexpr float kClearSmoothTime = 0.5f;
/// A hit normal this close to the view's up is floor or ceiling, not a wall.
constexpr float kFloorNormalDot = 0.5f;
constexpr float kMinProbeLength = 0.00001f;

} // namespace

void CameraFollow::setPlayerRef(carController* newRef) { playerRef = newRef; }

void CameraFollow::AwakeImpl() { INSTANCE = this; }

void CameraFollow::StartImpl() {
    const eCameraMode mode = GAME_SETTINGS::CameraMode();
    CONST::InitCameraProperty(mode);
    InitializeCamera(mode, false, true);
    if (QUALITY_SPECS::HasVolumetricConeLight(false)) {
        if (engine::Camera* camera = MainViewCamera()) camera->SetDepthTextureMode(engine::DepthTextureMode::Depth);
    } else {
        engine::Log::Warning("NO VOLUMETRIC LIGHTS FOR THIS QUALITY SETTING. CameraFollow.Start: device class " +
                                 std::to_string(static_cast<int>(CONST::DEVICE_CLASS)) +
                                 " shows no volumetric headlight cones; the car's lights take the substitute shaders.",
                             this);
    }
}

// ---- The frame step ----

void CameraFollow::LateUpdate() {
    if (!Car()) return;

    // 1. A stopped clock gets exactly one update, at the start of the pause.
    const float dt = engine::Time::DeltaTime();
    if (dt == 0.0f || engine::Time::TimeScale() == 0.0f) {
        if (didPauseUpdate) return;
        didPauseUpdate = true;
    } else {
        didPauseUpdate = false;
    }

    // 2. Position, distance clamp, rotation.
    UpdatePosition();
    UpdateDistanceClamp();
    UpdateRotation(dt);

    // 3. The replay keeps the field of view it had.
    const GameController* race = m_gameController.Get();
    if (race && race->gameCurrentState != GameController::GameState::GameReplay) UpdateFieldOfView();

    // 4. Probes and the adaptive approach rate.
    UpdateCollisionDetect(kOffsetRate);

    // 5.
    ApplyRealTransform();
}

Vector3 CameraFollow::GetGoalPosition() const {
    const engine::Transform* node = target.Get();
    const engine::Transform* car = node ? node->GetParent() : nullptr;
    if (!car) return Vector3::zero;
    const Vector3 p = car->Position();
    return p + (node->Position() - p) * distance + Vector3(0.0f, height, 0.0f);
}

const carBase* CameraFollow::Driver() const {
    if (const carController* player = playerRef.Get()) return player;
    return Car();
}

void CameraFollow::UpdatePosition() {
    const Vector3 goal = GetGoalPosition() + m_posOffset;
    // A goal at rest leaves the view where it is, even short of the goal: the step would
    // divide by a zero target velocity otherwise and has nothing to follow.
    if (goal != lastGoalPos) m_realPos = SmoothApproach(m_realPos, lastGoalPos, goal, realSmooth);
    lastGoalPos = goal;
}

void CameraFollow::UpdateDistanceClamp() {
    const Vector3 v = Car()->GetTransform()->Position() - m_realPos;
    const float m = v.Magnitude();
    if (m - maxCamDist > 0.0f && m > std::numeric_limits<float>::min()) {
        adjOffset = v / m * (m - maxCamDist);
        adjOffset.y = 0.0f; // horizontal only: the height stays the mode's
    } else {
        adjOffset = Vector3::zero;
    }
}

void CameraFollow::UpdateRotation(float dt) {
    const Vector3 carPosition = Car()->GetTransform()->Position();

    // 1. The Hood view looks along the car.
    if (IsHoodCam()) {
        realForward = Car()->GetTransform()->Forward();
        return;
    }

    // 2. A controller in use suspends the roll stabiliser for the frame.
    wantedAngle = 0.0f;
    if (VxInput::AnyKey()) {
        if (isStablizerOn) {
            oldStabization = true;
            isStablizerOn = false;
        }
        prevSteer = 0.0f;
    } else if (oldStabization) {
        isStablizerOn = true;
        oldStabization = false;
    }

    // 3. Roll against the steering.
    if (isStablizerOn) {
        const carBase* driver = Driver();
        const float steer = driver ? driver->Steer() : 0.0f;
        prevSteer = Mathf::Lerp(prevSteer, -steer, Mathf::Clamp01(dt * CONST::CAMERA_STEER_SMOOTH));
        wantedAngle = prevSteer * CONST::MAX_CAMERA_TILT;
    }

    // 4. Face the car horizontally from where the view is; pitch from the goal.
    if (carPosition == m_realPos) return;
    const Quaternion q1 = Quaternion::LookRotation(carPosition - (m_realPos + adjOffset));
    const Vector3 q2 = Quaternion::LookRotation(carPosition - GetGoalPosition()).EulerAngles();
    wantedAngle += q2.z;
    const Vector3 t(q2.x + xFactor, q1.EulerAngles().y, wantedAngle);

    // 5. Ease pitch and roll as plain numbers; the yaw follows at once.
    const Vector3 e = SmoothApproach(lastEasedRotation, lastRotation, t, kRotationRate);
    lastEasedRotation = Vector3(e.x, t.y, e.z);
    realRot = Quaternion::Euler(e.x, t.y, e.z);
    lastRotation = t;
}

void CameraFollow::UpdateFieldOfView() {
    const carBase* driver = Driver();
    const float speed = driver ? driver->MySpeed() : 0.0f;
    const float goal = Mathf::Clamp(initFOV + maxFOVOffset * std::max(0.0f, speed) / CONST::CAR_MAX_POSSIBLE_SPEED,
                                    1.0f, 179.0f);
    const engine::Camera* camera = MainViewCamera();
    const float current = camera ? camera->FieldOfView() : realFOV;
    realFOV = current + Mathf::Clamp(goal - current, -maxFOVDelta, maxFOVDelta);
}

void CameraFollow::UpdateCollisionDetect(float /*speed*/) {
    carBase* car = Car();
    if (!car) return;
    // 1. The Hood view sits on the car: no probes, and no offset carried over from another mode.
    if (IsHoodCam()) {
        m_posOffset = Vector3::zero;
        m_lastPosOffset = Vector3::zero;
        return;
    }

    // 2. The probe's line and radius.
    const Vector3 carPosition = car->GetTransform()->Position();
    const Vector3 d = carPosition - GetGoalPosition();
    const float length = d.Magnitude();
    const float carSpeed = car->MySpeed();
    const float slide = car->SlideSpeed();
    capsuleRad = minCapsuleRad + (maxCapsuleRad - minCapsuleRad) * Mathf::Clamp01(carSpeed / kFullRadiusSpeed);
    const bool probes = slide < kNoProbeSlideSpeed && length > kMinProbeLength;

    // 3. Pulled toward the car past an obstacle between the car and the goal.
    Vector3 targetOffset = Vector3::zero;
    if (probes &&
        engine::Physics::SphereCast(carPosition, capsuleRad, -d, m_hitInfo, length, kCameraCollisionMask)) {
        const Vector3 w = (d / length) * std::fabs(std::max(kNearProbeDistance, length) -
                                                   std::max(kNearProbeDistance, m_hitInfo.distance) +
                                                   0.5f * capsuleRad);
        targetOffset = Vector3(w.x, 0.5f * w.y, w.z);
    }

    // 4.
    m_posOffset = SmoothApproach(m_posOffset, m_lastPosOffset, targetOffset, kOffsetRate);
    m_lastPosOffset = m_posOffset;

    // 5. A wall ahead of the car makes the view lazier at once.
    float rateGoal = smooth;
    float smoothTime = kClearSmoothTime;
    if (!m_isReplayMode && carSpeed > kLookAheadMinSpeed && probes) {
        const Vector3 ahead =
            carPosition + CarVelocity().Normalized() * std::min(kLookAheadSeconds * carSpeed, kLookAheadMaxDistance);
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(ahead, capsuleRad, -d, hit, length, kCameraCollisionMask)) {
            const engine::Transform* view = MainViewTransform();
            const Vector3 up = view ? view->Up() : Vector3::up;
            if (std::fabs(Vector3::Dot(hit.normal, up)) <= kFloorNormalDot) {
                rateGoal = kWallAheadRate;
                smoothTime = kWallAheadSmoothTime;
            }
        }
    }

    // 6.
    realSmooth = SmoothDampStep(realSmooth, rateGoal, smoothTime);
}

void CameraFollow::ApplyRealTransform() {
    // Before its first set-up (the race activates it at creation) the camera has no goal.
    if (!m_isActive || !m_initialized) return;
    if (engine::Transform* view = MainViewTransform()) {
        view->SetPosition(m_realPos + adjOffset);
        view->SetRotation(IsHoodCam() ? Quaternion::LookRotation(realForward) : realRot);
    }
    if (engine::Camera* camera = MainViewCamera()) camera->SetFieldOfView(realFOV);
}

// ---- Set-up ----

void CameraFollow::UpdateLightsShader() {
    carBase* car = Car();
    if (!car || QUALITY_SPECS::HasVolumetricConeLight(false)) return;
    const char* shader = IsHoodCam()                             ? kHoodLightShader
                         : m_curCamMode == eCameraMode::High ? kFollowFarLightShader
                                                             : kFollowLightShader;
    car->SetLightSystemShader(engine::Shader::Find(shader));
}

void CameraFollow::InitializeCamera(eCameraMode camMode, bool isReplay, bool forceUpdate) {
    if (!Car()) return;

    // 1.-2. The mode and its constants; a mode out of range keeps the previous ones, which
    // InitCameraProperty left in place.
    const int index = static_cast<int>(camMode);
    if (index < static_cast<int>(eCameraMode::Low) || index > static_cast<int>(eCameraMode::High)) {
        engine::Log::Warning("CameraFollow.InitializeCamera: camera mode " + std::to_string(index) +
                                 " is out of range 0..3; the camera keeps mode " +
                                 std::to_string(static_cast<int>(m_curCamMode)) + " and its constants.",
                             this);
    } else {
        m_curCamMode = camMode;
    }
    m_isReplayMode = isReplay;
    m_gameController = GameController::GetInstance();
    height = CONST::CAMERA_HEIGHT;
    smooth = CONST::CAMERA_SMOOTH;
    realSmooth = CONST::CAMERA_SMOOTH;
    distance = CONST::CAMERA_DIST;
    xFactor = CONST::CAMERA_X_FACTOR;
    maxCamDist = CONST::CAMERA_MAX_DISTANCE;
    maxFOVOffset = CONST::CAMERA_MAX_FOV_OFFSET;
    initFOV = CONST::CAMERA_INIT_FOV;
    adjOffset = Vector3::zero;
    m_initialized = true;

    // 3.
    UpdateLightsShader();

    // 4.
    if (!target.Get()) {
        if (engine::GameObject* node = engine::GameObject::FindWithTag(kCameraNodeTag)) target = node->GetTransform();
    }

    // 5. The stabiliser only helps touch and tilt steering on a device.
    const VxInput* hub = VxInput::INSTANCE.Get();
    isStablizerOn = !isReplay && GAME_SETTINGS::StabilityState() == eActiveState::enabled &&
                    GAME_SETTINGS::SteeringType() != eSteeringType::virtual_wheel &&
                    !VxInput::AnyActiveController() && !(hub && hub->TouchBlocked()) &&
                    !VxInput::IsDesktopPlatform();

    // 6.
    if (forceUpdate) ForceUpdate();
}

void CameraFollow::ForceUpdate() {
    const carBase* car = Car();
    if (!car) return;
    const Vector3 carPosition = car->GetTransform()->Position();
    const Vector3 goal = GetGoalPosition();
    lastGoalPos = goal;
    m_realPos = goal;
    if (IsHoodCam()) {
        realForward = car->GetTransform()->Forward();
    } else {
        const Vector3 current = realRot.EulerAngles();
        lastRotation = current;
        const Vector3 q = Quaternion::LookRotation(carPosition - goal).EulerAngles();
        wantedAngle += q.z;
        const Vector3 t(q.x + xFactor, q.y, wantedAngle);
        const Vector3 e = SmoothApproach(current, lastRotation, t, kSnapRate);
        lastEasedRotation = Vector3(e.x, t.y, e.z);
        realRot = Quaternion::Euler(e.x, t.y, e.z);
        lastRotation = t;
    }
    UpdateDistanceClamp();
    realFOV = initFOV;
    ApplyRealTransform();
}

// ---- Activation ----

void CameraFollow::OnActivateImpl() {
    realFOV = initFOV;
    ApplyRealTransform();
    UpdateLightsShader();
}

void CameraFollow::OnDeactivateImpl() {
    // Each replay stretch of the chase camera shows a mode of its own.
    const bool tutorial = GameManager::Instance().PlayMode() == ePlayMode::playmode_tutorial;
    const auto mode = tutorial ? eCameraMode::Low : static_cast<eCameraMode>(engine::Random::Range(0, 4));
    CONST::InitCameraProperty(mode);
    InitializeCamera(mode, true, true);
}
