#pragma once
// A ray-cast wheel on the attached rigid body. Each physics step, while the body is awake and
// not kinematic, a ray runs from the wheel's centre (its object's position plus `center`)
// down the object's down axis for suspensionDistance + radius, against the layers the
// wheel's object layer collides with (triggers and the wheel's own body excluded). On a hit
// the suspension pushes along the object's up axis at the contact point with
//   spring × (rest − extension) − damper × (extension speed), never pulling,
// where the extension runs from 0 (wheel centre at the object's position, fully compressed)
// to suspensionDistance (fully extended) and rest = targetPosition × suspensionDistance.
// A dynamic body that is hit gets the opposite force.
//
// Tyre friction comes only from the friction curves, whose default stiffness is 0: by
// default the wheel gives no grip and no drive, only suspension. Sideways slip is the
// ground speed along the wheel's right axis; forward slip is the ground speed along its
// forward axis while braking (brakeTorque > 0) and 0 otherwise (the wheel rolls freely).
// The motor torque is stored for the caller and drives nothing.
//
// The wheel has no shape: it adds no mass, is not hit by queries and raises no trigger or
// collision callbacks.

#include "engine/physics/Collider.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

class WheelCollider : public Collider {
    ENGINE_CLASS(WheelCollider, Collider)
public:
    static void Describe(ClassBuilder<WheelCollider>& c);

    /// Wheel centre offset in the object's local space (at full compression).
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center) { m_center = center; }
    /// In metres (default 0.5); negative counts as 0.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Suspension travel in metres (default 0.3); negative counts as 0.
    float SuspensionDistance() const { return m_suspensionDistance; }
    void SetSuspensionDistance(float distance);
    const JointSpring& SuspensionSpring() const { return m_suspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring) { m_suspensionSpring = spring; }
    const WheelFrictionCurve& ForwardFriction() const { return m_forwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve) { m_forwardFriction = curve; }
    const WheelFrictionCurve& SidewaysFriction() const { return m_sidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve) { m_sidewaysFriction = curve; }
    /// N·m; stored only (the wheel has no drive of its own).
    float MotorTorque() const { return m_motorTorque; }
    void SetMotorTorque(float torque) { m_motorTorque = torque; }
    /// N·m; above 0 the forward friction curve holds the wheel.
    float BrakeTorque() const { return m_brakeTorque; }
    void SetBrakeTorque(float torque) { m_brakeTorque = torque; }

    /// Whether the wheel touched the ground in the last physics step it was simulated in.
    bool IsGrounded() const { return m_grounded; }
    /// The contact of the last step; false (hit left unchanged) when not grounded.
    bool GetGroundHit(WheelHit& hit) const;
    /// The physics step the wheel last cast its ray in, counted by the world from 1 (0 before
    /// the first): a caller that noted it can tell whether the ground state has been renewed
    /// since. Steps in which the body sleeps, is kinematic or is out of the world cast no ray.
    std::uint64_t GroundStep() const { return m_groundStep; }
    /// The ray of that step: from the wheel's centre along the object's down axis (unit), for
    /// radius + suspensionDistance metres.
    const Ray& GroundRay() const { return m_groundRay; }
    /// Rotations per minute from the ground speed along the wheel's forward axis (kept while
    /// in the air).
    float Rpm() const { return m_rpm; }

private:
    friend class physics_detail::World;
    void FillGeometry(physics_detail::ColliderGeometry& out) const override;

    Vector3 m_center;
    float m_radius = 0.5f;
    float m_suspensionDistance = 0.3f;
    JointSpring m_suspensionSpring;
    WheelFrictionCurve m_forwardFriction;
    WheelFrictionCurve m_sidewaysFriction;
    float m_motorTorque = 0.0f;
    float m_brakeTorque = 0.0f;

    bool m_grounded = false;
    std::uint64_t m_groundStep = 0;
    Ray m_groundRay;
    WheelHit m_hit;
    float m_rpm = 0.0f;
};

} // namespace engine
