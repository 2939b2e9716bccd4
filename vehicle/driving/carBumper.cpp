/*
 * Runs one bumper as a small state machine: SetState stores the state, picks its enter and
 * per-frame steps from a table and runs the enter step, and Update then calls the per-frame step.
 * OnCollision only adds up damage; the per-frame steps compare the sums with thresholds and move
 * the state on, so a hit takes effect at a later Update. While the bumper hangs loose,
 * UpdateSpring must run before CheckFall, which reads the velocity just computed. m_lastBrokenTime
 * is shared between bumpers and spaces out their falls.
 */
#include "vehicle/driving/carBumper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

using engine::Mathf;
using engine::Vector3;

namespace {

/// Beyond this distance from its car a fallen bumper joins the loose props (world units).
constexpr float kFarFromCar = 15.0f;
// UpdateSpring reads the spring position as hundredths of a radian, so -3..8 is a swing of about
// -1.7 to 4.6 degrees.
constexpr float kSpringMin = -3.0f;
constexpr float kSpringMax = 8.0f;
constexpr float kSpringSpeedLimit = 100.0f;
/// The spring's speed and slide inputs saturate here (m/s).
constexpr float kSpringInputMax = 30.0f;
constexpr float kBrokenMass = 4.0f;
constexpr float kBrokenDrag = 1.0f;

} // namespace

void carBumper::Describe(engine::ClassBuilder<carBumper>& c) {
    c.Field("m_isBackBumper", &carBumper::m_isBackBumper);
    c.Field("m_car", &carBumper::m_car);
    c.Field("m_bumperMesh", &carBumper::m_bumperMesh);
    c.Field("m_originalPosition", &carBumper::m_originalPosition);
    c.Field("m_leftNode", &carBumper::m_leftNode);
    c.Field("m_rightNode", &carBumper::m_rightNode);
}

bool carBumper::IsComplete() const { return m_bumperMesh.Get() && m_leftNode.Get() && m_rightNode.Get(); }

// Call this while the mesh is in its rest place: InitNone puts it back at the position recorded
// here, and one read while the mesh hangs from a hinge would be relative to that hinge.
void carBumper::SetBumperMesh(engine::GameObject* mesh) {
    m_bumperMesh = mesh;
    m_originalPosition = mesh ? mesh->GetTransform()->LocalPosition() : Vector3::zero;
}

// ---- States ----

void carBumper::Start() { SetState(eBumperState::None); }

void carBumper::SetState(eBumperState state) {
    const int value = static_cast<int>(state);
    if (value < static_cast<int>(eBumperState::None) || value > static_cast<int>(eBumperState::Broken)) {
        engine::Log::Warning("carBumper.SetState: state " + std::to_string(value) + " of " + GetName() +
                                 " is out of range 0..4; keeping state " + std::to_string(static_cast<int>(m_state)) +
                                 " and running its enter step again.",
                             GetGameObject());
        // m_InitDel stays null until a complete bumper has taken a valid state, so there may be no
        // enter step to repeat.
        if (IsComplete() && m_InitDel) (this->*m_InitDel)();
        return;
    }
    m_state = state;
    // The step pointers are left as they were. A bumper that is incomplete at Start and gets its
    // parts later needs another SetState call before Update has a step to run.
    if (!IsComplete()) return;
    // Enter and per-frame steps by state, None .. Broken.
    static constexpr std::array<std::pair<StateDel, StateDel>, 5> kSteps = {{
        {&carBumper::InitNone, &carBumper::UpdateNone},
        {&carBumper::InitDamagedLeft, &carBumper::UpdateDamaged},
        {&carBumper::InitDamagedRight, &carBumper::UpdateDamaged},
        {&carBumper::InitBrokenDelay, &carBumper::UpdateBrokenDelay},
        {&carBumper::InitBroken, &carBumper::UpdateBroken},
    }};
    m_InitDel = kSteps[static_cast<std::size_t>(value)].first;
    m_UpdateDel = kSteps[static_cast<std::size_t>(value)].second;
    (this->*m_InitDel)();
}

void carBumper::Update() {
    // The steps rely on this guard: they use m_car without checking it, and UpdateSpring divides
    // by the time scale.
    if (engine::Time::TimeScale() == 0.0f || !m_car.Get() || !m_UpdateDel || !IsComplete()) return;
    (this->*m_UpdateDel)();
}

void carBumper::InitNone() {
    engine::Transform* holder = GetTransform();
    engine::Transform* mesh = m_bumperMesh->GetTransform();
    // A fallen bumper loses its own body; the engine removes both at the end of the frame.
    if (auto* body = GetComponent<engine::Rigidbody>(); body && !body->IsDestroyPending()) {
        // The body sits on the holder but the collider on the mesh, so each is removed from its
        // own object. The pending check keeps a second reset in the same frame from repeating the
        // removal.
        if (auto* box = mesh->GetGameObject()->GetComponent<engine::BoxCollider>()) engine::Object::Destroy(box);
        engine::Object::Destroy(body);
    }
    // Parent first: the rotation and position set next are relative to the new parent.
    mesh->SetParent(holder, false);
    mesh->SetLocalRotation(engine::Quaternion::identity);
    mesh->SetLocalPosition(m_originalPosition);
    if (engine::Transform* hinge = m_damagedNodePtr.Get()) {
        hinge->SetLocalRotation(engine::Quaternion::identity);
        m_damagedNodePtr = nullptr;
    }
    // InitBroken detaches the holder and this step does not attach it again, so the zero pose is
    // relative to whatever parent the holder has by now.
    holder->SetLocalRotation(engine::Quaternion::identity);
    holder->SetLocalPosition(Vector3::zero);
    m_leftDamage = 0.0f;
    m_rightDamage = 0.0f;
    m_damageToMax = 0.0f;
}

void carBumper::UpdateNone() {
    const float threshold = m_isBackBumper ? REAR_DAMAGED_MIN : FRONT_DAMAGED_MIN;
    // The comparison is strict and the left end is tested first. With hits of 15 on one end, a
    // front bumper (30) comes loose on the third hit and a rear one (25) on the second.
    if (m_leftDamage > threshold) SetState(eBumperState::DamagedLeft);
    else if (m_rightDamage > threshold) SetState(eBumperState::DamagedRight);
}

void carBumper::InitDamagedLeft() { HangFrom(m_rightNode.Get(), true, m_leftDamage); }

void carBumper::InitDamagedRight() { HangFrom(m_leftNode.Get(), false, m_rightDamage); }

void carBumper::HangFrom(engine::Transform* hinge, bool isLeftDamaged, float damageToMax) {
    m_isLeftDamaged = isLeftDamaged;
    m_bumperMesh->GetTransform()->SetParent(hinge);
    vel = 0.0f;
    m_damagedNodePtr = hinge;
    // Damage toward falling restarts from the loose end's own sum, which drops earlier hits on the
    // other end. A front bumper loose at 45 needs four more hits of 15 (60, 75, 90, 105) to pass
    // 90.
    m_damageToMax = damageToMax;
    gravitySpring = -gravSpring;
}

void carBumper::UpdateDamaged() {
    UpdateSpring();
    CheckFall();
}

void carBumper::InitBrokenDelay() {
    // At time scale 2 the delay of 1 becomes two game seconds, which pass in one real second.
    m_brokenDelayTime = engine::Time::GameTime() + m_brokenDelay * engine::Time::TimeScale();
}

void carBumper::UpdateBrokenDelay() {
    UpdateSpring();
    const float now = engine::Time::GameTime();
    // Both waits must be over. At time scale 1, if another bumper fell at 100, this one stays on
    // until after 104 even when its own delay ended at 101.
    if (now > m_brokenDelayTime && now > m_lastBrokenTime + m_globalBrokenDelay * engine::Time::TimeScale()) {
        SetState(eBumperState::Broken);
        m_lastBrokenTime = now;
    }
}

void carBumper::InitBroken() {
    GetTransform()->SetParent(nullptr);
    m_didFlagSwitch = false;
    engine::GameObject* mesh = m_bumperMesh.Get();
    mesh->SetLayer(kFallenLayer);
    const auto* box = mesh->GetComponent<engine::BoxCollider>();
    // A collider already marked for removal does not count, so a bumper that is reset and breaks
    // again within one frame still gets a fresh one.
    if (!box || box->IsDestroyPending()) mesh->AddComponent<engine::BoxCollider>();
    // A repeated enter step keeps the body it has.
    if (const auto* had = GetComponent<engine::Rigidbody>(); had && !had->IsDestroyPending()) return;
    auto* body = GetGameObject()->AddComponent<engine::Rigidbody>();
    body->SetMass(kBrokenMass);
    body->SetDrag(kBrokenDrag);
    body->SetAngularDrag(kBrokenDrag);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    body->SetUseGravity(true);
}

void carBumper::UpdateBroken() {
    if (m_didFlagSwitch) return;
    const carBase* car = m_car.Get();
    if ((GetTransform()->Position() - car->GetTransform()->Position()).SqrMagnitude() > kFarFromCar * kFarFromCar)
        m_bumperMesh->SetLayer(kPropsLayer);
}

// ---- Spring ----

void carBumper::UpdateSpring() {
    engine::Transform* hinge = m_damagedNodePtr.Get();
    if (!hinge) return; // entered BrokenDelay by a replay without having come loose
    const carBase* car = m_car.Get();
    // Start each frame from the holder's rotation; otherwise the turn at the end would add to that
    // of the previous frame.
    hinge->SetRotation(GetTransform()->Rotation());
    const float speed = Mathf::Clamp(car->MySpeed(), 0.0f, kSpringInputMax) / kSpringInputMax;
    const float slide = std::fabs(Mathf::Clamp(car->SlideSpeed(), 0.0f, kSpringInputMax) / kSpringInputMax);
    // Speed and slide multiply, so either at zero gives no drive; both at 15 give 0.5 * 0.5 *
    // 10.26 = 2.565. Without drive the spring settles where 2 * curPos equals the pull of 6.5, at
    // 3.25.
    const float drive = speed * slide * MAXIMUM_SPRING_FORCE;
    // The velocity step has no frame-time factor: the spring's feel is tuned per frame.
    vel = Mathf::Clamp((vel + ((restLength - curPos) * k - gravitySpring + drive) / mass) * damping,
                       -kSpringSpeedLimit, kSpringSpeedLimit);
    // Real seconds: the swing keeps its pace at any time scale (the step never runs at 0).
    curPos = Mathf::Clamp(curPos + vel * engine::Time::DeltaTime() / engine::Time::TimeScale(), kSpringMin, kSpringMax);
    // The axis flips with the loose end, so the same spring position swings the mesh in mirrored
    // directions.
    const Vector3 axis = m_isLeftDamaged ? Vector3::forward : Vector3::back;
    hinge->Rotate(axis, curPos / 100.0f * Mathf::Rad2Deg, engine::Space::Self);
}

void carBumper::CheckFall() {
    const carBase* car = m_car.Get();
    const float damageMax = m_isBackBumper ? REAR_DAMAGED_MAX : FRONT_DAMAGED_MAX;
    const float springMin = m_isBackBumper ? REAR_SPRING_FALLING : FRONT_SPRING_FALLING;
    const float slideMin = m_isBackBumper ? REAR_SLIDE_FALLING : FRONT_SLIDE_FALLING;
    const float speedMin = m_isBackBumper ? REAR_SPEED_FALLING : FRONT_SPEED_FALLING;
    // The conditions must hold in the same frame; the doubled speed means the car has to go faster
    // than 15 m/s.
    if (m_damageToMax > damageMax && std::fabs(vel) > springMin && car->SlideSpeed() > slideMin &&
        2.0f * car->MySpeed() > speedMin)
        SetState(eBumperState::BrokenDelay);
}

// ---- Hits ----

void carBumper::OnCollision(const engine::Collision& collision) {
    const carBase* car = m_car.Get();
    if (!IsComplete() || !car || collision.contacts.empty()) return;
    const float strength =
        Mathf::Clamp(collision.relativeVelocity.Magnitude(), MIN_BUMPER_COLLISION_MAGNITUDE, MAX_BUMPER_COLLISION_MAGNITUDE);
    const engine::Transform* transform = car->GetTransform();
    const Vector3 toContact = collision.contacts.front().point - transform->Position();
    // A contact exactly on the centre line gives 0 and counts as a right hit.
    if (Vector3::Dot(toContact, transform->Right()) < 0.0f) m_leftDamage += strength;
    else m_rightDamage += strength;
    m_damageToMax += strength;
}
