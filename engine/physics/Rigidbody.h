#pragma once
// A rigid body: puts its object (and the colliders on it and below it) under the physics
// simulation. Forces, torques and velocities are in world space unless a name says
// relative; units are metres, seconds, kilograms and radians.
//
// Each physics step: the body starts from its object's pose (a pose set from code since the
// last step is a teleport that keeps the velocity), receives the forces added since the last
// step, gravity and the wheel forces, is stepped once by the fixed step, then has its own
// drag applied (velocity × 1 / (1 + drag × step), the same for the angular velocity with
// the angular drag; negative values count as 0), its angular speed limited to the maximum,
// and moves; the new pose is written to the object. A kinematic body is not simulated: it
// follows its object (MovePosition/MoveRotation move it with a velocity others feel).
//
// Mass is spread over the non-trigger colliders by volume; the centre of mass and the
// inertia tensor come from them unless set (a value that was set stays set when colliders
// change). Without colliders the centre is the object's origin and the inertia that of a
// unit cube.

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

namespace physics_detail {
class World;
struct BodySlot;
} // namespace physics_detail

enum class ForceMode {
    /// Continuous force (newtons) over the next step, mass taken into account.
    Force,
    /// Continuous acceleration (m/s²) over the next step, mass ignored.
    Acceleration,
    /// Instant change of momentum (N·s), applied at the next step.
    Impulse,
    /// Instant change of velocity (m/s), applied at the next step, mass ignored.
    VelocityChange
};

enum class RigidbodyInterpolation {
    None,
    /// Between physics steps the object shows a pose between the last two steps, one step
    /// behind, for smooth rendering. The body itself keeps its simulated pose.
    Interpolate
};

class Rigidbody final : public Component {
    ENGINE_CLASS(Rigidbody, Component)
public:
    /// Default maximum angular speed in rad/s. The player car's yaw rate runs into it, so the
    /// car handling depends on this value.
    static constexpr float kDefaultMaxAngularVelocity = 7.0f;
    /// Default sleep thresholds: linear speed in m/s and angular speed in rad/s below which a
    /// body falls asleep after about 2 s.
    static constexpr float kDefaultSleepThreshold = 0.14f;

    Rigidbody();
    ~Rigidbody() override;
    static void Describe(ClassBuilder<Rigidbody>& c);

    // ---- Properties ----
    /// In kg (default 1); values below 1e-7 or non-finite are refused (logged).
    float Mass() const { return m_mass; }
    void SetMass(float mass);
    /// Linear drag per second (default 0).
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    /// Angular drag per second (default 0.05).
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float angularDrag);
    /// Whether the world's gravity acts on the body (default true).
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity) { m_useGravity = useGravity; }
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyInterpolation Interpolation() const { return m_interpolation; }
    void SetInterpolation(RigidbodyInterpolation interpolation) { m_interpolation = interpolation; }
    /// Angular speed limit in rad/s (default kDefaultMaxAngularVelocity); negative counts as 0.
    float MaxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // ---- Motion ----
    /// World-space velocity as of the last step, or as set since.
    const Vector3& Velocity() const { return m_velocity; }
    /// Setting a velocity wakes the body.
    void SetVelocity(const Vector3& velocity);
    /// World-space angular velocity in rad/s.
    const Vector3& AngularVelocity() const { return m_angularVelocity; }
    void SetAngularVelocity(const Vector3& angularVelocity);
    /// Velocity of the body at a world-space point, rotation included.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // ---- Mass distribution ----
    /// Centre of mass in the object's local space (unscaled).
    Vector3 CenterOfMass() const;
    /// Fixes the centre of mass; it stays when colliders are added or removed later.
    void SetCenterOfMass(const Vector3& localCenter);
    Vector3 WorldCenterOfMass() const;
    /// Principal moments of inertia in kg·m², about the centre of mass.
    Vector3 InertiaTensor() const;
    /// Fixes the moments; they stay when colliders or the mass change.
    void SetInertiaTensor(const Vector3& moments);
    /// Orientation of the principal axes relative to the object.
    Quaternion InertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternion& rotation);

    // ---- Sleep ----
    bool IsSleeping() const { return m_sleeping; }
    /// Stops the body until something wakes it (a force, a velocity, a touching body).
    void Sleep();
    void WakeUp();
    /// Linear speed in m/s below which the body may fall asleep.
    float SleepThreshold() const { return m_sleepThreshold; }
    void SetSleepThreshold(float metresPerSecond);
    /// Angular speed in rad/s below which the body may fall asleep.
    float SleepAngularThreshold() const { return m_sleepAngularThreshold; }
    void SetSleepAngularThreshold(float radiansPerSecond);

    // ---- Forces (ignored by kinematic bodies; each one wakes the body) ----
    /// At the centre of mass, world space.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Force in the object's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// World-space torque (N·m for Force).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// World-space force at a world-space point: adds the torque about the centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    // ---- Moves ----
    /// World-space target pose for the next step: a kinematic body moves there with the
    /// matching velocity (bodies it pushes feel it); any other body is teleported there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

private:
    friend class physics_detail::World;
    void Changed();

    physics_detail::BodySlot* m_slot = nullptr; // owned by the world

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    RigidbodyInterpolation m_interpolation = RigidbodyInterpolation::None;
    float m_maxAngularVelocity = kDefaultMaxAngularVelocity;
    float m_sleepThreshold = kDefaultSleepThreshold;
    float m_sleepAngularThreshold = kDefaultSleepThreshold;

    Vector3 m_velocity;
    Vector3 m_angularVelocity;
    bool m_sleeping = false;

    bool m_centerOfMassSet = false;
    Vector3 m_centerOfMass;
    bool m_inertiaSet = false;
    Vector3 m_inertiaTensor{1.0f, 1.0f, 1.0f};
    bool m_inertiaRotationSet = false;
    Quaternion m_inertiaRotation;

    // Inputs collected until the next step.
    Vector3 m_force, m_torque, m_impulse, m_torqueImpulse, m_velocityChange, m_angularVelocityChange,
        m_angularAcceleration;
    bool m_wakeRequest = false;
    bool m_sleepRequest = false;
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
    Vector3 m_movePosition;
    Quaternion m_moveRotation;
};

} // namespace engine
