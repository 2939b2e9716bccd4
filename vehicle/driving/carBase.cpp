#include "vehicle/driving/carBase.h"

#include "content/cars/CAR_SPECS.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameUtil.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "race/camera/CameraFollow.h"
#include "race/track/CheckPoint.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/CarData.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Mathf;
using engine::Vector3;

namespace {

// Below this the lateral grip takes the low-speed multiplier (m/s).
constexpr float kGripLowSpeed = 11.0f;
// A car whose up axis has a smaller dot product with world up has tipped over.
constexpr float kTippedOverDot = 0.6f;
// The reset casts from this far above to this far below the centre-line point (metres).
constexpr float kResetCastHalfLength = 10000.0f;
// The reset places the car this far above the road, so it drops onto its wheels (metres).
constexpr float kResetDropHeight = 5.0f;
// Setting values outside the five levels use this steering value.
constexpr float kDefaultSteeringValue = 5.0f;

} // namespace

void carBase::Describe(engine::ClassBuilder<carBase>& c) {
    c.Field("carType", &carBase::carType);
    c.Field("recRef", &carBase::recRef);
    // Tuning a template may set; the player car overwrites some of it at start-up.
    c.Field("wheelGrip", &carBase::wheelGrip);
    c.Field("torqueMultiplier", &carBase::torqueMultiplier);
    c.Field("turnSpeed", &carBase::turnSpeed);
    c.Field("handbrake", &carBase::handbrake);
    c.Field("maxBrakeAccel", &carBase::maxBrakeAccel);
    c.Field("steeringOffset", &carBase::steeringOffset);
    c.Field("suspensionOffset", &carBase::suspensionOffset);
    c.Field("speedMax", &carBase::speedMax);
    c.Field("speedAccel", &carBase::speedAccel);
    c.Field("gearCount", &carBase::gearCount);
    c.Field("wheelRadius", &carBase::wheelRadius);
    c.Field("burnoutLength", &carBase::burnoutLength);
    // Driving state a copied car carries on with.
    c.Field("steeringFactor", &carBase::steeringFactor);
    c.Field("gearCurrent", &carBase::gearCurrent);
    c.Field("speedLast", &carBase::speedLast);
    c.Field("speedCurrent", &carBase::speedCurrent);
}

void carBase::InitForceModel() {
    m_body = GetComponent<engine::Rigidbody>();
    if (!m_body) {
        engine::Log::Error("carBase.InitForceModel: car \"" + GetGameObject()->GetName() +
                               "\" has no Rigidbody; its force model is skipped.",
                           this);
    }
    const CarData& data = CarData::Instance();
    m_gripLowSpeedMult = data.wheelGripLowSpeedMult;
    m_gripNormalMult = data.wheelGripNormalMult;
    m_gripEBrakeMult = data.wheelGripEBrakeMult;

    // One catalogue copy here, so the physics step never reads the catalogue.
    const sCarSpec spec = CAR_SPECS::GetCarSpecs(carType);
    torqueMultiplier = spec.TorqueMultiplier;
    carSoundType = spec.CarSoundType;
    m_gears.low = spec.GearLowThresholds;
    m_gears.high = spec.GearHighThresholds;
    m_gears.accelMult = spec.GearAccelMult;
    m_gears.audioMult = spec.GearAudioMult;
    m_gears.changeTime = spec.GearChangeTime;

    damage = 0.0f;
    damageTimer = 0.0f;
}

void carBase::UpdatePhysics() {
    engine::Rigidbody* body = m_body.Get();
    if (!body) return; // reported once by InitForceModel
    const engine::Transform* transform = GetTransform();

    // 1. A sleeping body would ignore the drag settings below until something touched it.
    if (body->IsSleeping()) body->WakeUp();

    // 2. Tipped over: back onto the track before any force.
    const Vector3 up = transform->Up();
    if (Vector3::Dot(up, Vector3::up) < kTippedOverDot) {
        ResetCarToTrack();
        return;
    }

    // 3. Measure in the horizontal plane.
    Vector3 velocity = body->Velocity();
    velocity.y = 0.0f;
    Vector3 forward = transform->Forward();
    forward.y = 0.0f;
    flatDir = forward.Normalized();
    const Vector3 right = transform->Right();
    slideSpeed = Vector3::Dot(right, velocity);
    mySpeed = velocity.Magnitude();
    const Vector3 moveDir = velocity.Normalized();
    const float straightness = Vector3::Dot(flatDir, moveDir);

    // 4. The motor runs in every phase; its force only once the race runs.
    float engineForce = calcEngine();
    if (static_cast<int>(CurrentGameState()) <= static_cast<int>(GameController::GameState::GameCountDown)) {
        engineForce = 0.0f;
    }

    // 5. E-brake strength.
    const float brake = ebrake ? Mathf::Clamp01(handbrake * 0.5f) : 0.0f;

    // 6. Forces need the driven rear wheels on the ground.
    if (areRearWheelsGrounded) {
        const float mass = body->Mass();
        brakeForce = -moveDir * (brake * mass * maxBrakeAccel);
        body->AddForce(flatDir * engineForce + brakeForce);

        if (engineForce != 0.0f) {
            for (const engine::Handle<engine::WheelCollider>& wheel : wheelColliders) {
                if (engine::WheelCollider* collider = wheel.Get()) collider->SetMotorTorque(1.0f);
            }
        }

        float steer = Mathf::Clamp(Steer() * steeringOffset * (mySpeed * 0.05f), -1.0f, 1.0f);
        if (IsCarReverse(0.1f)) steer = -steer;
        body->AddTorque(up * (turnSpeed * steer * mass * 70.0f * steeringFactor * torqueMultiplier));

        float grip = m_gripLowSpeedMult;
        if (mySpeed >= kGripLowSpeed) grip = ebrake ? m_gripEBrakeMult : m_gripNormalMult;
        body->AddForce(right * -(wheelGrip * grip * slideSpeed * mass));
    }

    // 7. Reversing reads as a negative speed from here on.
    if (IsCarReverse(0.0f)) mySpeed = -mySpeed;

    // 8. The driving drag; the builder's values only hold until the first step.
    float angularDrag = 1.0f;
    float drag = 0.3f;

    // 9. Low-speed hold, so an idle car neither creeps nor spins.
    if (engineForce < 0.2f) {
        const float speed = std::fabs(MySpeed());
        const float ratio = speed / 0.8f;
        const float blend = ratio * ratio;
        if (speed < 0.8f) {
            angularDrag = blend + (1.0f - blend) * 500.0f;
            drag = 0.3f * blend + 5.0f * (1.0f - blend);
        }
        if (std::fabs(straightness) < 0.95f && speed < 3.0f) {
            body->SetVelocity(Vector3::zero);
            // The blend passes 1 from 0.8 m/s on; bounded there the drag stays 0.3, never negative.
            const float bounded = std::min(blend, 1.0f);
            drag = 0.3f * bounded + 25.0f * (1.0f - bounded);
        }
    }
    body->SetAngularDrag(angularDrag);
    body->SetDrag(drag);
}

bool carBase::IsCarReverse(float minSpeed) const {
    if (SpeedCurrent() < 0.0f) return true;
    const engine::Rigidbody* body = m_body.Get();
    if (!body) body = GetComponent<engine::Rigidbody>(); // before start-up
    if (!body) return false;
    return GetTransform()->InverseTransformDirection(body->Velocity()).z <= minSpeed;
}

void carBase::ResetCarToTrack() {
    // Developer runs keep the car where the developer put it.
    if (CHEATS::s_carSpawnNode.Get() || CHEATS::s_debugMode == CHEATS::eDebugMode::RecordingAI) return;

    SetSpeedCurrent(0.0f);
    gearCurrent = 0;

    engine::Transform* transform = GetTransform();
    // Without a target, or at the last checkpoint (no direction), the car stands upright on
    // its own heading.
    Vector3 heading = transform->Forward();
    heading.y = 0.0f;
    const CheckPoint* target = targetCheckpoint.Get();
    if (target && target->trackDirection != Vector3::zero) heading = target->trackDirection;
    const engine::Quaternion rotation = engine::Quaternion::LookRotation(heading);

    if (engine::Rigidbody* body = m_body.Get()) {
        body->SetVelocity({0.0f, -10.0f, 0.0f});
        body->SetAngularVelocity(Vector3::zero);
    }

    bool isAtSplit = false;
    const Vector3 centre = GetClosestPointOnTrackCenter(isAtSplit);
    const Vector3 offset = Vector3::up * kResetCastHalfLength;
    engine::RaycastHit hit;
    Vector3 point = centre;
    if (engine::Physics::Linecast(centre + offset, centre - offset, hit, GROUND_LAYER_MASK)) {
        engine::Log::Info("ResetCarToHit", this);
        point = hit.point;
    } else {
        engine::Log::Info("ResetCarToTrack", this);
    }
    transform->SetPositionAndRotation(point + Vector3::up * kResetDropHeight, rotation);
    // 7. The view jumps with the car rather than sweeping across the track after it.
    if (CameraFollow* chase = CameraFollow::INSTANCE.Get()) chase->ForceUpdate();
}

Vector3 carBase::GetClosestPointOnTrackCenter(bool& isAtSplit) const {
    isAtSplit = false;
    const Vector3 carPosition = GetTransform()->Position();
    const CheckPoint* target = targetCheckpoint.Get();
    if (!target) return carPosition; // before the race sets a target: the car's own place

    const CheckPoint* prev = target->prevCheckpoint.Get();
    const CheckPoint* next = target->nextCheckPoint.Get();
    const Vector3 targetPosition = target->GetTransform()->Position();
    Vector3 start = targetPosition;
    Vector3 end = targetPosition;
    if (!prev) {
        if (next) end = next->GetTransform()->Position();
    } else if (!next) {
        start = prev->GetTransform()->Position();
    } else if (target->IsAtSplitEdge()) {
        isAtSplit = true;
        return targetPosition;
    } else {
        start = prev->GetTransform()->Position();
        end = next->GetTransform()->Position();
    }
    // A lone checkpoint makes a zero-length segment: its own position.
    float along = 0.0f;
    float alongNorm = 0.0f;
    return GameUtil::ClosestPointOnLine(start, end, carPosition, along, alongNorm);
}

void carBase::SetSteerSensitivity() {
    const float low = CONST::STEERING_MIN;
    const float high = CONST::STEERING_MAX;
    const float middle = (high + low) / 2.0f;
    const eSensitivitySettings setting = GAME_SETTINGS::SensitivitySettings();
    float value = kDefaultSteeringValue;
    switch (setting) {
    case eSensitivitySettings::min: value = low; break;
    case eSensitivitySettings::low: value = (low + middle) / 2.0f; break;
    case eSensitivitySettings::medium: value = middle; break;
    case eSensitivitySettings::high: value = (high + middle) / 2.0f; break;
    case eSensitivitySettings::max: value = high; break;
    default:
        engine::Log::Warning("SetSteerSensitivity: steering sensitivity setting " +
                                 std::to_string(static_cast<int>(setting)) + " is out of range 0..4; using " +
                                 std::to_string(static_cast<int>(kDefaultSteeringValue)) + ".",
                             this);
        break;
    }
    PlayerPrefsExt::SetFloat(CONST::KEY_STEERING_SENSITIVITY, value);
    steeringFactor = std::max(value, 1.0f) / 5.0f * CONST::STEERING_FACTOR;
}

void carBase::SetEBrake(bool value) {
    if (value && !ebrake) startEbrakeTime = engine::Time::GameTime();
    ebrake = value;
}

float carBase::GearTreshMult() const {
    const int last = static_cast<int>(m_gears.audioMult.size()) - 1;
    return m_gears.audioMult[static_cast<std::size_t>(Mathf::Clamp(std::max(0, gearCurrent), 0, last))];
}

engine::Transform* carBase::Body() const { return carBody.Get(); }
