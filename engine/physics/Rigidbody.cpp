/*
 * Keeps a body's settings, its velocities and the inputs gathered for the next physics step, and
 * ties the body to the physics world for its lifetime. Setters that affect the mass data go
 * through Changed, which flags it for recomputing. Force and torque calls only add to accumulators
 * that the world, a friend class, can reach when it steps. A centre of mass or inertia that was
 * not set by hand is brought up to date by EnsureMass and read from the slot the world owns.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool CheckVector(const Vector3& v, const char* what, const Object* context) {
    if (Finite(v)) return true;
    Log::Warning(std::string("Rigidbody.") + what + ": the value must be finite; ignored.", context);
    return false;
}

bool CheckScalar(float f, const char* what, const Object* context) {
    if (std::isfinite(f)) return true;
    Log::Warning(std::string("Rigidbody.") + what + ": the value must be finite; ignored.", context);
    return false;
}

physics_detail::World& TheWorld() { return physics_detail::World::Get(); }

} // namespace

Rigidbody::Rigidbody() { TheWorld().AddBody(this); }

// Pairs with AddBody in the constructor; without it the world could be left with a pointer to a
// destroyed body.
Rigidbody::~Rigidbody() { TheWorld().RemoveBody(this); }

// Only settings are listed: velocities, pending forces and a centre of mass or inertia set by hand
// are not among the fields.
void Rigidbody::Describe(ClassBuilder<Rigidbody>& c) {
    c.Field("mass", &Rigidbody::m_mass);
    c.Field("drag", &Rigidbody::m_drag);
    c.Field("angularDrag", &Rigidbody::m_angularDrag);
    c.Field("useGravity", &Rigidbody::m_useGravity);
    c.Field("isKinematic", &Rigidbody::m_isKinematic);
    c.Field("interpolation", &Rigidbody::m_interpolation);
    c.Field("maxAngularVelocity", &Rigidbody::m_maxAngularVelocity);
    c.Field("sleepThreshold", &Rigidbody::m_sleepThreshold);
    c.Field("sleepAngularThreshold", &Rigidbody::m_sleepAngularThreshold);
}

void Rigidbody::Changed() {
    // The slot can be null, in which case marking the world dirty is all that happens here.
    if (m_slot) m_slot->massDirty = true;
    TheWorld().MarkDirty();
}

void Rigidbody::SetMass(float mass) {
    // The isfinite test is needed for NaN, since NaN < 1e-7f is false.
    if (!std::isfinite(mass) || mass < 1e-7f) {
        Log::Warning("Rigidbody.SetMass: the mass must be at least 1e-7 kg; ignored.", this);
        return;
    }
    m_mass = mass;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    // A negative drag is stored as given and read back unchanged; it counts as 0 only in the step.
    if (CheckScalar(drag, "SetDrag", this)) m_drag = drag;
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    if (CheckScalar(angularDrag, "SetAngularDrag", this)) m_angularDrag = angularDrag;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not trigger a mass update.
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    Changed();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    if (CheckScalar(radiansPerSecond, "SetMaxAngularVelocity", this)) m_maxAngularVelocity = std::max(0.0f, radiansPerSecond);
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!CheckVector(velocity, "SetVelocity", this)) return;
    m_velocity = velocity;
    // Only the request is raised; m_sleeping keeps its value here, whereas WakeUp clears it at
    // once.
    m_wakeRequest = true;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (!CheckVector(angularVelocity, "SetAngularVelocity", this)) return;
    m_angularVelocity = angularVelocity;
    m_wakeRequest = true;
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Linear velocity plus ω × r, with r measured from the centre of mass rather than the object's
    // origin. For zero velocity, ω = (0, 1, 0) and r = (2, 0, 0) the result is (0, 0, -2).
    return m_velocity + Vector3::Cross(m_angularVelocity, worldPoint - WorldCenterOfMass());
}

Vector3 Rigidbody::CenterOfMass() const {
    if (m_centerOfMassSet) return m_centerOfMass;
    // Must run before the slot is read, because collider or mass changes may have left its values
    // out of date. The const_cast is needed because this getter is const.
    TheWorld().EnsureMass(const_cast<Rigidbody*>(this));
    if (!m_slot) return Vector3::zero;
    const btVector3& c = m_slot->autoCenter;
    return Vector3(c.x(), c.y(), c.z());
}

void Rigidbody::SetCenterOfMass(const Vector3& localCenter) {
    if (!CheckVector(localCenter, "SetCenterOfMass", this)) return;
    m_centerOfMass = localCenter;
    // From now on the getter returns the stored centre and skips EnsureMass. No method of this
    // class clears the flag again.
    m_centerOfMassSet = true;
    Changed();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    const Transform* t = GetTransform();
    if (!t) return CenterOfMass();
    // The object's scale is left out because the local centre is unscaled. With the object at (5,
    // 0, 0), turned 180° about z, a local centre of (0, 1, 0) lands at (5, -1, 0).
    return t->Position() + t->Rotation() * CenterOfMass();
}

Vector3 Rigidbody::InertiaTensor() const {
    if (m_inertiaSet) return m_inertiaTensor;
    TheWorld().EnsureMass(const_cast<Rigidbody*>(this));
    if (!m_slot) return m_inertiaTensor;
    const btVector3& m = m_slot->moments;
    return Vector3(m.x(), m.y(), m.z());
}

void Rigidbody::SetInertiaTensor(const Vector3& moments) {
    if (!CheckVector(moments, "SetInertiaTensor", this)) return;
    if (moments.x <= 0 || moments.y <= 0 || moments.z <= 0) {
        Log::Warning("Rigidbody.SetInertiaTensor: every moment must be above 0; ignored.", this);
        return;
    }
    m_inertiaTensor = moments;
    m_inertiaSet = true;
    Changed();
}

Quaternion Rigidbody::InertiaTensorRotation() const {
    if (m_inertiaRotationSet) return m_inertiaRotation;
    TheWorld().EnsureMass(const_cast<Rigidbody*>(this));
    if (!m_slot) return Quaternion::identity;
    const btQuaternion& q = m_slot->axes;
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}

void Rigidbody::SetInertiaTensorRotation(const Quaternion& rotation) {
    // Stored at unit length so that it describes a pure rotation.
    m_inertiaRotation = rotation.Normalized();
    m_inertiaRotationSet = true;
    Changed();
}

void Rigidbody::Sleep() {
    // Sleep and WakeUp each raise their own request and clear the other's, so the later call wins.
    // m_sleeping changes right away, so IsSleeping answers correctly before the next step.
    m_sleepRequest = true;
    m_wakeRequest = false;
    m_sleeping = true;
    m_velocity = m_angularVelocity = Vector3::zero;
}

void Rigidbody::WakeUp() {
    m_wakeRequest = true;
    m_sleepRequest = false;
    m_sleeping = false;
}

void Rigidbody::SetSleepThreshold(float metresPerSecond) {
    // A negative threshold is clamped, not refused: -1 stores 0, while NaN is logged and the old
    // value stays.
    if (CheckScalar(metresPerSecond, "SetSleepThreshold", this)) m_sleepThreshold = std::max(0.0f, metresPerSecond);
}

void Rigidbody::SetSleepAngularThreshold(float radiansPerSecond) {
    if (CheckScalar(radiansPerSecond, "SetSleepAngularThreshold", this))
        m_sleepAngularThreshold = std::max(0.0f, radiansPerSecond);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // The kinematic test comes first, so such a body gathers nothing, is not woken and logs no
    // warning even for a bad vector.
    if (m_isKinematic || !CheckVector(force, "AddForce", this)) return;
    switch (mode) {
    case ForceMode::Force: m_force += force; break;
    // Converted to a force with the mass of this moment: mass 2 and acceleration (0, 3, 0) add (0,
    // 6, 0). A later SetMass does not rescale what was already added.
    case ForceMode::Acceleration: m_force += force * m_mass; break;
    case ForceMode::Impulse: m_impulse += force; break;
    case ForceMode::VelocityChange: m_velocityChange += force; break;
    }
    WakeUp();
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    const Transform* t = GetTransform();
    // Without a transform the local axes are taken to be the world axes.
    AddForce(t ? t->Rotation() * force : force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (m_isKinematic || !CheckVector(torque, "AddTorque", this)) return;
    switch (mode) {
    case ForceMode::Force: m_torque += torque; break;
    // Kept in its own accumulator because turning it into a torque would take the inertia tensor,
    // not just the mass.
    case ForceMode::Acceleration: m_angularAcceleration += torque; break;
    case ForceMode::Impulse: m_torqueImpulse += torque; break;
    case ForceMode::VelocityChange: m_angularVelocityChange += torque; break;
    }
    WakeUp();
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    const Transform* t = GetTransform();
    AddTorque(t ? t->Rotation() * torque : torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (m_isKinematic || !CheckVector(force, "AddForceAtPosition", this) ||
        !CheckVector(position, "AddForceAtPosition", this))
        return;
    // Acceleration and velocity change at a point act as force and impulse of this mass.
    const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    const Vector3 f = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? force * m_mass : force;
    // Uses the mass-scaled f, so the torque matches the force added below. An offset of (1, 0, 0)
    // and f = (0, 0, 10) give (0, -10, 0); a force aimed through the centre of mass gives no
    // torque.
    const Vector3 torque = Vector3::Cross(position - WorldCenterOfMass(), f);
    if (instant) {
        m_impulse += f;
        m_torqueImpulse += torque;
    } else {
        m_force += f;
        m_torque += torque;
    }
    WakeUp();
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!CheckVector(position, "MovePosition", this)) return;
    // A second call before the step replaces the first target. Position and rotation have separate
    // flags, so either can be moved alone.
    m_movePosition = position;
    m_hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    m_moveRotation = rotation.Normalized();
    m_hasMoveRotation = true;
}

} // namespace engine
