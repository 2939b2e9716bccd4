// The car's visible side: the start-up set-up that finds the parts, the wheels on the ground
// and the lights. Every part may be missing on a partial car: the set-up reports them once and
// each operation skips what it cannot reach.

#include "vehicle/driving/carBase.h"

#include "content/cars/CAR_SPECS.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameUtil.h"
#include "race/dressing/FlareFade.h"
#include "race/flow/GameController.h"
#include "screens_race/HUDController.h"
#include "vehicle/audio/CarSoundController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Renderer.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace {

using SuspensionQuality = QUALITY_SPECS::eSuspensionQualityType;

// Degrees in one radian; turns the rolled angle of a wheel into the degrees that Rotate takes.
constexpr float kRadToDeg = 57.29578f;
/// Front pivots turn by steeringOffset x Steer x this many degrees.
constexpr float kSteerDegrees = 40.0f;
/// Rear-wheel spin of a fresh burnout, in the units of MySpeed.
constexpr float kBurnoutSpin = 10.0f;
/// The replay lengthens the wheel rays so a recorded pose never loses the ground.
constexpr float kReplaySuspensionMult = 1.5f;
// UpdateFlareFade compares child names with this exactly, so the object in the car's prefab has to
// carry the same spelling.
constexpr const char* kLensFlareReplay = "carLensflareReplay";
/// The layer of GROUND_LAYER_MASK.
constexpr int kGroundLayer = 10;

/// Wheels of each axle, by eCarWheel.
constexpr int kFrontLeft = static_cast<int>(eCarWheel::wheel_fl);
constexpr int kFrontRight = static_cast<int>(eCarWheel::wheel_fr);
constexpr int kRearLeft = static_cast<int>(eCarWheel::wheel_rl);
constexpr int kRearRight = static_cast<int>(eCarWheel::wheel_rr);

/// The first active object of that name below `parent`; none without a parent.
engine::GameObject* FindBelow(const engine::GameObject* parent, std::string_view name) {
    // Accepting a null parent lets searches be chained: when the body is missing, searches below
    // it give none.
    return parent ? GameUtil::FindChildByName(parent, name) : nullptr;
}

/// The renderer of a brake lamp below the brake lights, or none.
engine::Renderer* LampRenderer(const engine::GameObject* brakeLights, std::string_view name) {
    engine::GameObject* lamp = FindBelow(brakeLights, name);
    // None when the brake lights, the lamp or its renderer is missing, so callers have a single
    // result to test.
    return lamp ? lamp->GetComponentInChildren<engine::Renderer>() : nullptr;
}

// Lets the light switches below run on cars that lack the part.
void SetActive(engine::GameObject* part, bool on) {
    if (part) part->SetActive(on);
}

/// Mean world position of two parts (transforms or components), the one present when the
/// other is missing, `fallback` when both are.
template <class T>
engine::Vector3 MeanPosition(const std::array<engine::Handle<T>, 4>& parts, int a, int b,
                             const engine::Vector3& fallback) {
    // Works for transforms and colliders alike, since both are asked for their transform. A wheel
    // destroyed since the set-up reads as missing, and the other one of the pair then stands for
    // the axle.
    const T* first = parts[a].Get();
    const T* second = parts[b].Get();
    if (first && second) return (first->GetTransform()->Position() + second->GetTransform()->Position()) * 0.5f;
    if (first) return first->GetTransform()->Position();
    if (second) return second->GetTransform()->Position();
    return fallback;
}

void MoveBy(engine::Transform* wheel, const engine::Vector3& offset) {
    // Shifts in world space by an offset shared by both wheels of an axle, so their distance from
    // each other is kept.
    if (wheel) wheel->SetPosition(wheel->Position() + offset);
}

void SpinAboutX(engine::Transform* wheel, float degrees) {
    if (wheel) wheel->Rotate(engine::Vector3(degrees, 0.0f, 0.0f), engine::Space::Self);
}

} // namespace

// ---- Start-up set-up ----

void carBase::Start() {
    // Collects the names of missing parts across FindParts and SetupEffects. FindParts must come
    // first: the brake lamps, the light system and the effects all use the handles it fills.
    std::string missing;
    // 1. - 4. Wheels, steering pivots, body, lights and the brake lamps' material.
    FindParts(missing);
    SetupBrakeLamps();
    // 5.
    ActiveLightSystem(TRACKS::GetTrackSpec(CONST::TRACK_TYPE).m_hasHeadLights);
    // 7.
    hudController = HUDController::instance.Get();
    m_gameController = GameController::instance.Get();
    // 8.
    InitForceModel();
    // Read once: the wheels run every physics step.
    m_suspensionQuality = QUALITY_SPECS::GetSuspensionQuality(GetDriver());
    // 6. and 9. - 13.
    SetupEffects(missing);
    // Called after both collecting steps, so one message names the parts missing from either.
    ReportMissingParts(missing);
    // 14.
    SetSteerSensitivity();
}

void carBase::FindParts(std::string& missing) {
    const engine::GameObject* car = GetGameObject();
    // The small helpers below build on each other: note records a name, find records it when the
    // search fails, and findHidden also switches the found part off.
    const auto note = [&missing](std::string_view part) { NoteMissing(missing, part); };
    const auto find = [&note](const engine::GameObject* parent, std::string_view name) {
        engine::GameObject* part = FindBelow(parent, name);
        if (!part) note(name);
        return part;
    };
    // Lights stay dark until the light set-up or the race shows them.
    const auto findHidden = [&find](const engine::GameObject* parent, std::string_view name) {
        engine::GameObject* part = find(parent, name);
        SetActive(part, false);
        return part;
    };

    // 1. Wheels and their colliders; the rays need all four colliders.
    bool hasColliders = CONST::USE_WHEEL_COLLIDERS;
    for (int i = 0; i < 4; ++i) {
        const auto wheel = static_cast<eCarWheel>(i);
        engine::GameObject* mesh = find(car, CAR_SPECS::GetWheelName(wheel));
        wheelT[i] = mesh ? mesh->GetTransform() : nullptr;
        // Cleared before the search, so a car set up without colliders holds empty handles in all
        // four slots.
        wheelColliders[i] = nullptr;
        if (!CONST::USE_WHEEL_COLLIDERS) continue;
        const std::string colliderName = CAR_SPECS::GetWheelColliderName(wheel);
        engine::GameObject* holder = find(car, colliderName);
        auto* collider = holder ? holder->GetComponentInChildren<engine::WheelCollider>(true) : nullptr;
        // A missing holder was already noted by find; this covers a holder that exists but carries
        // no collider.
        if (holder && !collider) note(colliderName + " (no wheel collider)");
        wheelColliders[i] = collider;
        // One wheel without its collider is enough to turn the rays off for the whole car.
        hasColliders = hasColliders && collider;
    }
    m_hasWheelColliders = hasColliders;
    if (m_hasWheelColliders) {
        // The rear right collider's radius and suspension length stand for all four wheels in the
        // ray code. The flag guarantees that the handle is filled here.
        m_rayRadius = wheelColliders[kRearRight]->Radius();
        m_raySuspension = wheelColliders[kRearRight]->SuspensionDistance();
    }
    for (int i : {kRearLeft, kRearRight, kFrontLeft, kFrontRight}) {
        engine::Transform* wheel = wheelT[i].Get();
        if (!wheel) continue;
        // Each wheel gets a pivot between itself and its old parent. Steering turns the pivot and
        // rolling turns the wheel, so the two rotations do not disturb each other. wheelT still
        // points at the wheel, not the pivot.
        engine::GameObject* pivot = engine::GameObject::Create(wheel->GetGameObject()->GetName() + " Steer Column");
        engine::Transform* pivotT = pivot->GetTransform();
        pivotT->SetParent(wheel->GetParent());
        // The pivot takes the wheel's pose before it adopts the wheel, so steering turns the wheel
        // about its own place.
        pivotT->SetPositionAndRotation(wheel->Position(), wheel->Rotation());
        wheel->SetParent(pivotT);
        // Only the front pivots are remembered, as UpdateWheels steers no others.
        if (i == kFrontLeft) frontLeftSteer = pivot;
        if (i == kFrontRight) frontRightSteer = pivot;
    }

    // 2.
    engine::GameObject* body = find(car, "car_body");
    // Without a body, the searches below it also fail, and each of those lights appears in the
    // report by name.
    carBody = body ? body->GetTransform() : nullptr;

    // 3.
    groundLight = findHidden(car, "light_ground");
    headBeams = findHidden(car, "headbeams");
    headLights = findHidden(body, "headlights");
    m_headlightL = findHidden(body, "headlight_L");
    m_headlightR = findHidden(body, "headlight_R");
    // Looked for only when the quality level uses the cone, so its absence is not reported on
    // devices that would not show it.
    m_volumetricLight = QUALITY_SPECS::HasVolumetricConeLight(IsOpponent()) ? findHidden(car, "lightcone") : nullptr;
    reverseLights = findHidden(body, "reverselights");
    // Uses the silent search, because the first miss is no fault yet: the lights may also hang
    // below the car under the capitalised name. One note is made when both searches fail.
    engine::GameObject* brake = FindBelow(body, "brakelights");
    if (!brake) brake = FindBelow(car, "Brakelights");
    if (!brake) note("brakelights");
    brakeLights = brake;
    // The lamp that holds the material of step 4 (its left twin is optional).
    if (brake) {
        const engine::Renderer* lamp = LampRenderer(brake, "light_brake_RR");
        // Noted for a lamp without a material too, since SetupBrakeLamps needs that material and
        // gives up without it.
        if (!lamp || !lamp->SharedMaterial()) note("light_brake_RR");
    } else {
        note("light_brake_RR");
    }
}

void carBase::NoteMissing(std::string& missing, std::string_view part) {
    // The separator goes in before every name but the first, so two parts read "car_body,
    // headlights" with no trailing comma.
    if (!missing.empty()) missing += ", ";
    missing += part;
}

void carBase::ReportMissingParts(const std::string& missing) const {
    if (missing.empty()) return;
    const std::string_view typeName = CarTypeName(carType);
    // Types without a name are reported by their number, so the message still identifies the car.
    std::string text = "carBase.Start: car " + GetGameObject()->GetName() + " (" +
                       (typeName.empty() ? std::to_string(static_cast<int>(carType)) : std::string(typeName)) +
                       ") is missing " + missing + "; the set-up skips the work that needs them.";
    if (CONST::USE_WHEEL_COLLIDERS && !m_hasWheelColliders)
        text += " Without its four wheel colliders the car casts no wheel rays and never counts as grounded.";
    engine::Log::Error(text, this);
}

void carBase::SetupBrakeLamps() {
    engine::Renderer* right = LampRenderer(brakeLights.Get(), "light_brake_RR");
    if (!right || !right->SharedMaterial()) return; // reported with the missing parts
    // A private copy, so lighting this car's lamps leaves every other car's alone; the lamp's
    // renderer owns it and frees it with the car.
    engine::Material* copy = right->AdoptMaterial(std::make_unique<engine::Material>(*right->SharedMaterial()));
    // Both lamps are given the same copy, so a single colour change in ActiveBrakeLight reaches
    // left and right.
    right->SetSharedMaterial(copy);
    if (engine::Renderer* left = LampRenderer(brakeLights.Get(), "light_brake_RL")) left->SetSharedMaterial(copy);
    // The handle does not own the copy; it lives as long as the right lamp's renderer.
    brakeLightsMat = copy;
    // Starts the lamps at their dim level, as the material's own colour may differ.
    ActiveBrakeLight(false);
}

// ---- Wheels ----

void carBase::UpdateWheels() {
    // 1. Steering.
    const engine::Quaternion steer = engine::Quaternion::Euler(0.0f, steeringOffset * Steer() * kSteerDegrees, 0.0f);
    // With an offset of 1 and a steer value of 0.5 both front pivots turn by 20 degrees. The
    // rotation is set, not added, so errors do not build up over time.
    if (engine::GameObject* pivot = frontLeftSteer.Get()) pivot->GetTransform()->SetLocalRotation(steer);
    if (engine::GameObject* pivot = frontRightSteer.Get()) pivot->GetTransform()->SetLocalRotation(steer);

    // 2. Burnout spin.
    float burnoutSpin = 0.0f;
    // A timer of 0 means no burnout, and the length test keeps the division below valid.
    if (burnoutTimer != 0.0f && burnoutLength > 0.0f) {
        const float clock = engine::Time::GameTime() * engine::Time::TimeScale();
        // Uses the same scaled clock that DoBurnout stored. With half the burnout left the rear
        // wheels spin as if the car were 5 faster; the spin fades together with the smoke.
        burnoutSpin = engine::Mathf::Clamp01((burnoutTimer - clock) / burnoutLength) * kBurnoutSpin;
    }

    // 3. Ground contact; a car without its wheel colliders never touches the ground.
    ReadWheelGround(true); // a note not read yet is of an older pose
    if (CanReadWheelRays()) {
        // Leaves the grounded flags as the last reading set them. The wheels take their new places
        // when ReadWheelGround consumes this note after the colliders have cast their rays.
        NoteWheelRays();
    } else {
        // The flags start false here because the cases below only raise them; a car without its
        // four colliders keeps them false.
        isAnyWheelGrounded = false;
        areRearWheelsGrounded = false;
        if (m_hasWheelColliders) switch (m_suspensionQuality) {
        case SuspensionQuality::none:
            // At this quality no ray is cast and the wheels stay where they are on the body, so
            // the car simply counts as grounded.
            isAnyWheelGrounded = true;
            areRearWheelsGrounded = true;
            break;
        case SuspensionQuality::front_rear: {
            // One ray per axle, from the middle of its two colliders. The difference between the
            // ground position and the wheels' present middle is applied to both wheels.
            const engine::Vector3 up = GetTransform()->Up();
            bool hit = false;
            const engine::Vector3 front =
                GetPositionFromGround(FrontWheelCollidersAveragePosition(), up, hit, 1.0f) -
                FrontWheelsAveragePosition();
            MoveBy(wheelT[kFrontLeft].Get(), front);
            MoveBy(wheelT[kFrontRight].Get(), front);
            // Stored before the rear ray, which overwrites hit; the rear result can then add to
            // this flag but not clear it.
            isAnyWheelGrounded = hit;
            const engine::Vector3 rear =
                GetPositionFromGround(RearWheelCollidersAveragePosition(), up, hit, 1.0f) - RearWheelsAveragePosition();
            MoveBy(wheelT[kRearLeft].Get(), rear);
            MoveBy(wheelT[kRearRight].Get(), rear);
            if (hit) {
                isAnyWheelGrounded = true;
                areRearWheelsGrounded = true;
            }
            break;
        }
        case SuspensionQuality::full:
            for (int i = 0; i < 4; ++i) {
                const engine::WheelCollider* wheelCollider = wheelColliders[i].Get();
                if (!wheelCollider) continue; // destroyed since the set-up
                const engine::Transform* collider = wheelCollider->GetTransform();
                bool hit = false;
                const engine::Vector3 at = GetPositionFromGround(collider->Position(), collider->Up(), hit, 1.0f);
                // The wheel is moved even without a hit, since the returned position then hangs it
                // at the end of its suspension.
                if (engine::Transform* wheel = wheelT[i].Get()) wheel->SetPosition(at);
                if (!hit) continue;
                isAnyWheelGrounded = true;
                if (i == kRearLeft || i == kRearRight) areRearWheelsGrounded = true;
            }
            break;
        }
    }

    // 4. Spin.
    const float speed = MySpeed();
    // Below this speed the wheels are left still. The radius test also protects the division on
    // the next line.
    if (std::fabs(speed) <= 0.1f || wheelRadius <= 0.0f) return;
    // Distance over radius is the angle in radians: a speed of 10 over 0.02 s with a radius of 0.4
    // gives 0.5 radians, about 28.6 degrees.
    const float degreesPerSpeed = engine::Time::DeltaTime() * kRadToDeg / wheelRadius;
    SpinAboutX(wheelT[kFrontLeft].Get(), speed * degreesPerSpeed);
    SpinAboutX(wheelT[kFrontRight].Get(), speed * degreesPerSpeed);
    // The burnout spin goes to the rear wheels alone and adds to the rolling speed. During a
    // burnout the car rolls backwards, so at -3 a fresh spin of 10 leaves a net 7 forwards.
    SpinAboutX(wheelT[kRearLeft].Get(), (burnoutSpin + speed) * degreesPerSpeed);
    SpinAboutX(wheelT[kRearRight].Get(), (burnoutSpin + speed) * degreesPerSpeed);
}

bool carBase::CanReadWheelRays() const {
    // The colliders' own contacts replace the car's rays only at full quality; the other levels
    // use one ray per axle or none.
    if (!m_readsWheelRays || !m_hasWheelColliders || m_suspensionQuality != SuspensionQuality::full) return false;
    const engine::Rigidbody* body = m_body.Get();
    // A kinematic body and the replay go through the direct rays instead; the replay also needs
    // the longer reach that GetPositionFromGround gives it.
    if (!body || body->IsKinematic() || CurrentGameState() == GameController::GameState::GameReplay) return false;
    for (const engine::Handle<engine::WheelCollider>& handle : wheelColliders) {
        const engine::WheelCollider* wheel = handle.Get();
        const engine::GameObject* object = wheel ? wheel->GetGameObject() : nullptr;
        // Each collider must be active, sit exactly at its transform and be able to touch the
        // ground layer. ReadWheelGround measures from the transform, so an offset centre would put
        // the wheel in the wrong place.
        if (!object || !wheel->IsEnabled() || !object->ActiveInHierarchy() || wheel->Center() != engine::Vector3::zero ||
            engine::Physics::GetIgnoreLayerCollision(object->GetLayer(), kGroundLayer))
            return false;
    }
    return true;
}

void carBase::NoteWheelRays() {
    // Uses the four handles without testing them, so it may only be called right after
    // CanReadWheelRays has returned true. A counter that differs later shows that the collider has
    // cast its ray since.
    for (int i = 0; i < 4; ++i) m_notedSteps[i] = wheelColliders[i]->GroundStep();
    m_wheelRaysNoted = true;
}

// Turns the collider contacts into the grounded flags, the last ground hit and the wheel
// positions. With stepped false it waits until at least one collider has a new result; with true
// it reads at once.
void carBase::ReadWheelGround(bool stepped) {
    // Without an open note there is nothing to read, so repeated calls cost little and change
    // nothing.
    if (!m_wheelRaysNoted) return;
    if (!stepped) {
        bool renewed = false;
        for (int i = 0; i < 4; ++i) {
            const engine::WheelCollider* wheel = wheelColliders[i].Get();
            renewed = renewed || (wheel && wheel->GroundStep() != m_notedSteps[i]);
        }
        if (!renewed) return;
    }
    // Closed before the reading, so a note is used once and the next reading needs a new
    // NoteWheelRays.
    m_wheelRaysNoted = false;
    isAnyWheelGrounded = false;
    areRearWheelsGrounded = false;
    // Longest distance at which the ground still counts: a radius of 0.35 and a suspension of 0.2
    // give 0.55.
    const float reach = m_rayRadius + m_raySuspension;
    for (int i = 0; i < 4; ++i) {
        const engine::WheelCollider* wheel = wheelColliders[i].Get();
        if (!wheel) continue; // destroyed since the note
        const engine::Transform* collider = wheel->GetTransform();
        engine::RaycastHit hit;
        // Becomes true when the collider's own result settles the question; otherwise the wheel
        // needs a ray of its own below.
        bool known = false;
        bool grounded = false;
        // False for a collider that has not cast since the note, whose contact would belong to an
        // older pose.
        const bool cast = wheel->GroundStep() != m_notedSteps[i];
        if (cast) {
            engine::WheelHit wheelHit;
            if (wheel->GetGroundHit(wheelHit)) {
                const engine::Collider* under = wheelHit.collider.Get();
                const engine::GameObject* object = under ? under->GetGameObject() : nullptr;
                // Tests the bit of the object's layer in the mask; an object on layer 10 counts
                // when bit 10 is set.
                const bool ground = object && ((GROUND_LAYER_MASK >> object->GetLayer()) & 1);
                // The nearest hit beyond the car's reach leaves nothing within it; a nearer
                // one that is not the ground may hide the ground behind it.
                known = wheelHit.distance > reach || ground;
                // With a reach of 0.55, ground at 0.4 is contact and a hit at 0.7 is settled as no
                // contact. Something else at 0.4 settles nothing, so the masked ray below looks
                // past it.
                grounded = wheelHit.distance <= reach && ground;
                hit.point = wheelHit.point;
                hit.normal = wheelHit.normal;
                hit.distance = wheelHit.distance;
                hit.collider = wheelHit.collider;
            } else {
                // A collider that found nothing proves the ground absent only if its own ray was
                // at least as long as the car's reach, which comes from the rear right wheel.
                known = wheel->Radius() + wheel->SuspensionDistance() >= reach;
            }
        }
        if (!known) {
            // After a cast the ray starts where the collider's did, so the answer matches that
            // pose; without one it starts from the present pose. The mask lets only ground layers
            // count.
            const engine::Ray ray = cast ? wheel->GroundRay() : engine::Ray(collider->Position(), -collider->Up());
            grounded = engine::Physics::Raycast(ray.origin, ray.direction, hit, reach, GROUND_LAYER_MASK);
        }
        if (grounded) {
            // Wheels are read in index order, so the last grounded one decides which hit and
            // collider the car remembers.
            lastGroundHitInfo = hit;
            lastCollider = hit.collider;
            isAnyWheelGrounded = true;
            if (i == kRearLeft || i == kRearRight) areRearWheelsGrounded = true;
        }
        // The wheel sits where the ray put it, carried along by the car's move since.
        const float drop = grounded ? hit.distance - m_rayRadius : m_raySuspension;
        if (engine::Transform* mesh = wheelT[i].Get()) mesh->SetPosition(collider->Position() - collider->Up() * drop);
    }
}

engine::Vector3 carBase::GetPositionFromGround(const engine::Vector3& refPos, const engine::Vector3& refUp,
                                               bool& isGrounded, float suspensionMult) {
    // Casts from refPos against refUp and returns where the wheel's centre belongs. The hit goes
    // into the shared lastGroundHitInfo, so a later call replaces the result of an earlier one.
    isGrounded = false;
    if (!m_hasWheelColliders) return refPos; // no collider to measure the ray by
    // A suspension of 0.2 becomes 0.3 in the replay. Only the ray grows: on a miss the wheel still
    // hangs at the normal length.
    const float raySuspension = CurrentGameState() == GameController::GameState::GameReplay
                                    ? m_raySuspension * kReplaySuspensionMult
                                    : m_raySuspension;
    isGrounded = engine::Physics::Raycast(refPos, -refUp, lastGroundHitInfo,
                                          m_rayRadius + raySuspension * suspensionMult, GROUND_LAYER_MASK);
    if (!isGrounded) return refPos - refUp * (m_raySuspension * suspensionMult);
    lastCollider = lastGroundHitInfo.collider;
    // One radius above the contact point, so the tyre rests on the surface instead of sinking into
    // it.
    return lastGroundHitInfo.point + refUp * m_rayRadius;
}

engine::Vector3 carBase::FrontWheelsAveragePosition() const {
    return MeanPosition(wheelT, kFrontLeft, kFrontRight, GetTransform()->Position());
}
engine::Vector3 carBase::RearWheelsAveragePosition() const {
    return MeanPosition(wheelT, kRearLeft, kRearRight, GetTransform()->Position());
}
engine::Vector3 carBase::AllWheelAveragePosition() const {
    // Averages the axles, not the wheels, so both ends count equally. If one rear wheel is
    // missing, the other still carries the full weight of the rear.
    const engine::Vector3 front = FrontWheelsAveragePosition();
    const engine::Vector3 rear = RearWheelsAveragePosition();
    return (front + rear) * 0.5f;
}
engine::Vector3 carBase::FrontWheelCollidersAveragePosition() const {
    return MeanPosition(wheelColliders, kFrontLeft, kFrontRight, GetTransform()->Position());
}
engine::Vector3 carBase::RearWheelCollidersAveragePosition() const {
    return MeanPosition(wheelColliders, kRearLeft, kRearRight, GetTransform()->Position());
}

engine::Transform* carBase::GetWheelTransform(eCarWheel wheel) const {
    const int index = static_cast<int>(wheel);
    // Checked before the array is touched, as a value cast from a number can lie outside the four
    // wheels. A valid index may still give null when the wheel is missing.
    if (index < 0 || index >= 4) {
        engine::Log::Warning("carBase.GetWheelTransform: wheel " + std::to_string(index) +
                                 " is out of range 0..3; returning none.",
                             this);
        return nullptr;
    }
    return wheelT[index].Get();
}

// ---- Lights ----

void carBase::ActiveLightSystem(bool /*hasHeadLights*/) {
    const eCarDriver driver = GetDriver();
    // The flat beams are shown only when the quality level has no volumetric cone, so the two are
    // not drawn over each other. The cone itself stays hidden here until ActivateVolumetricLight
    // shows it.
    if (QUALITY_SPECS::HasLightBeams(driver) && !QUALITY_SPECS::HasVolumetricConeLight(IsOpponent()))
        ActiveBeamLight(true);
    ActiveHeadLight(true);
    if (QUALITY_SPECS::HasGroundLight(driver)) ActiveGroundLight(true);
}

void carBase::ActiveBeamLight(bool on) { SetActive(headBeams.Get(), on); }
void carBase::ActiveHeadLight(bool on) { SetActive(headLights.Get(), on); }
void carBase::ActiveGroundLight(bool on) { SetActive(groundLight.Get(), on); }
void carBase::ActiveReverseLight(bool on) { SetActive(reverseLights.Get(), on); }

void carBase::ActiveBrakeLight(bool on) {
    // Lit and unlit differ only in alpha, 1 against 0.55, so the lamps stay faintly visible when
    // the brake is off. Before SetupBrakeLamps has succeeded there is no material and the call
    // does nothing.
    if (engine::Material* material = brakeLightsMat.Get())
        material->SetColor("_Color", engine::Color(1.0f, 1.0f, 1.0f, on ? 1.0f : 0.55f));
}

void carBase::ActivateHeadLightLensFlares(bool on) {
    SetActive(m_headlightL.Get(), on);
    SetActive(m_headlightR.Get(), on);
}

void carBase::ActivateVolumetricLight(bool on) {
    // The same quality test guards the search in FindParts, so the handle is empty wherever the
    // cone is not used.
    if (QUALITY_SPECS::HasVolumetricConeLight(IsOpponent())) SetActive(m_volumetricLight.Get(), on);
}

void carBase::SetLightSystemShader(engine::Shader* shader) {
    if (!shader) {
        engine::Log::Warning("carBase.SetLightSystemShader: no shader given for car " + GetName() +
                                 "; the light materials keep their shaders.",
                             this);
        return;
    }
    // Own copies per lamp, as the track's light shader must not reach other cars' lights.
    const auto apply = [shader](engine::GameObject* lamp) {
        engine::Renderer* renderer = lamp ? lamp->GetComponent<engine::Renderer>() : nullptr;
        // A lamp without a renderer or material is skipped, so a partly built car keeps whatever
        // it has.
        if (engine::Material* material = renderer ? renderer->GetMaterial() : nullptr) material->SetShader(shader);
    };
    const eCarDriver driver = GetDriver();
    engine::GameObject* ground = groundLight.Get();
    // Lights that are switched off keep their shader, so this has to run after ActiveLightSystem
    // has shown the ground light and the beams.
    if (QUALITY_SPECS::HasGroundLight(driver) && ground && ground->ActiveSelf()) apply(ground);
    engine::GameObject* beams = headBeams.Get();
    if (QUALITY_SPECS::HasLightBeams(driver) && beams && beams->ActiveSelf()) {
        apply(GameUtil::FindChildByName(beams, "light_headbeam_FL"));
        apply(GameUtil::FindChildByName(beams, "light_headbeam_FR"));
    }
}

void carBase::UpdateFlareFade() {
    for (const engine::GameObject* headlight : {m_headlightL.Get(), m_headlightR.Get()}) {
        if (!headlight) continue;
        for (const engine::Transform* child : headlight->GetTransform()->Children()) {
            // Looks at direct children only and matches the whole name.
            if (child->GetGameObject()->GetName() != kLensFlareReplay) continue;
            if (auto* fader = child->GetGameObject()->GetComponent<FlareFade>()) {
                fader->UpdateFlareColor();
                // Stops after the first fader of this headlight and goes on to the other one; a
                // child of that name without a fader does not end the search.
                break;
            }
        }
    }
}

void carBase::SetLensFlareColor(const engine::Color& color) {
    // Unlike UpdateFlareFade, this reaches the flares at any depth below both headlights and does
    // not look at their names.
    for (const engine::GameObject* headlight : {m_headlightL.Get(), m_headlightR.Get()})
        if (headlight)
            for (engine::LensFlare* flare : headlight->GetComponentsInChildren<engine::LensFlare>(true))
                flare->SetColor(color);
}

