#include "race/camera/CameraBase.h"

#include "content/device/QUALITY_SPECS.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carBase.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

#include <cmath>
#include <string>

using engine::Vector3;

namespace {

/// The field of view every behaviour starts its turn with, in degrees.
constexpr float kActivationFieldOfView = 30.0f;
/// Radius of the base probes, in metres.
constexpr float kProbeRadius = 1.5f;
/// A hit normal this close to straight up or down is a floor or a ceiling.
constexpr float kFloorNormalDot = 0.5f;
/// Against a wall the offset eases in at this fraction of the rate.
constexpr float kWallRateFraction = 0.2f;
/// Shorter car-to-goal lines have no direction to probe along.
constexpr float kMinProbeLength = 0.00001f;

constexpr const char* kNoOffsetLightShader = "Tolmek/Lights/NoOffset";

} // namespace

Vector3 CameraBase::SmoothApproach(const Vector3& pastPosition, const Vector3& pastTargetPosition,
                                   const Vector3& targetPosition, float speed) {
    const float dt = engine::Time::DeltaTime();
    // A stopped clock (pause) snaps: there is no time to ease over.
    if (dt == 0.0f) return targetPosition;
    const float t = dt * speed;
    // No rate: the step's limit for t -> 0 is the past value (and no division by zero).
    if (t == 0.0f) return pastPosition;
    const Vector3 v = (targetPosition - pastTargetPosition) / t;
    const Vector3 f = (pastPosition - pastTargetPosition) + v;
    return (targetPosition - v) + f * std::exp(-t);
}

float CameraBase::SmoothDampStep(float current, float target, float smoothTime) {
    const float omega = 2.0f / std::fmax(smoothTime, 0.0001f);
    const float x = omega * engine::Time::DeltaTime();
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    return target + (current - target) * (1.0f + x) * k;
}

void CameraBase::SetIsActive(bool active) {
    if (active) {
        m_isActive = true;
        OnActivate();
        return;
    }
    if (m_isActive) OnDeactivate();
    m_isActive = false;
}

void CameraBase::Awake() {
    ResolveMainView("Awake");
    const GameController* race = GameController::GetInstance();
    carController* player = race ? race->GetPlayer() : nullptr;
    if (!player) {
        engine::Log::Error("Cannot find car in this game object! " + std::string(GetClass().ShortName()) +
                               ".Awake: the race has no player car; this view stays idle.",
                           this);
        return;
    }
    m_car = player;
    AwakeImpl();
}

void CameraBase::Start() {
    if (Car()) StartImpl();
}

void CameraBase::LateUpdate() {
    carBase* car = Car();
    if (!m_isActive || !car) return;
    UpdateImpl();
    UpdateCollisionDetect(20.0f);
    car->UpdateFlareFade();
}

void CameraBase::UpdateCollisionDetect(float speed) {
    const carBase* car = Car();
    if (!car) return;

    // 1. The line from the goal to the car, and the same line ahead by the car's velocity.
    const Vector3 goal = GetGoalPosition();
    const Vector3 carPosition = car->GetTransform()->Position();
    const Vector3 d = carPosition - goal;
    const Vector3 d2 = d + CarVelocity();
    const float length = d.Magnitude();

    // 2. Probe from the car back toward the goal, then along the line ahead.
    bool hit = false;
    if (length > kMinProbeLength) {
        hit = engine::Physics::SphereCast(carPosition, kProbeRadius, -d, m_hitInfo, length, kCameraCollisionMask) ||
              engine::Physics::SphereCast(carPosition, kProbeRadius, -d2, m_hitInfo, length, kCameraCollisionMask);
    }

    // 3.-5. Nothing: no offset. A floor or ceiling: the view moves to the hit along the line.
    // A wall: it moves off the wall along its normal, and more gently.
    Vector3 targetOffset = Vector3::zero;
    float rate = speed;
    if (hit) {
        const Vector3& n = m_hitInfo.normal;
        if (std::fabs(Vector3::Dot(n, Vector3::down)) > kFloorNormalDot) {
            targetOffset = d - (d / length) * m_hitInfo.distance;
        } else {
            targetOffset = (m_hitInfo.point - goal) + n * std::fabs(length - m_hitInfo.distance);
            rate = speed * kWallRateFraction;
        }
    }

    // 6. Ease the offset.
    m_posOffset = SmoothApproach(m_posOffset, m_lastPosOffset, targetOffset, rate);
    m_lastPosOffset = m_posOffset;

    // 7. Place the view.
    if (engine::Transform* view = MainViewTransform()) view->SetPosition(GetGoalPosition() + m_posOffset);
}

carBase* CameraBase::Car() const { return m_car.Get(); }

void CameraBase::OnActivate() {
    carBase* car = Car();
    if (!car) return;
    ResolveMainView("OnActivate");
    if (engine::Camera* camera = MainViewCamera()) camera->SetFieldOfView(kActivationFieldOfView);
    car->ActivateHeadLightLensFlares(HasLensFlares());
    car->ActivateVolumetricLight(HasVolumetricLight());
    if (!QUALITY_SPECS::HasVolumetricConeLight(false)) car->SetLightSystemShader(engine::Shader::Find(kNoOffsetLightShader));
    OnActivateImpl();
}

void CameraBase::OnDeactivate() {
    if (!Car()) return;
    m_posOffset = Vector3::zero;
    m_lastPosOffset = Vector3::zero;
    OnDeactivateImpl();
}

engine::GameObject* CameraBase::MainView() const { return m_mainView.Get(); }

engine::Transform* CameraBase::MainViewTransform() const {
    engine::GameObject* view = m_mainView.Get();
    return view ? view->GetTransform() : nullptr;
}

engine::Camera* CameraBase::MainViewCamera() const { return m_mainViewCamera.Get(); }

Vector3 CameraBase::CarVelocity() const {
    carBase* car = Car();
    if (!car) return Vector3::zero;
    engine::Rigidbody* body = m_carBody.Get();
    if (!body) {
        body = car->GetComponent<engine::Rigidbody>();
        m_carBody = body;
    }
    return body ? body->Velocity() : Vector3::zero;
}

void CameraBase::ResolveMainView(const char* operation) {
    if (m_mainView.Get()) return;
    engine::GameObject* view = engine::GameObject::Find(kMainCameraName);
    m_mainView = view;
    m_mainViewCamera = view ? view->GetComponent<engine::Camera>() : nullptr;
    if (!view && !m_warnedNoMainView) {
        m_warnedNoMainView = true;
        engine::Log::Warning(std::string(GetClass().ShortName()) + "." + operation + ": the scene has no \"" + kMainCameraName +
                                 "\"; this view moves no camera.",
                             this);
    }
}
