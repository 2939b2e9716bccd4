/*
 * Stores a wheel's settings and hands out its last ground contact. The setters here keep lengths
 * finite and non-negative, and GetGroundHit only copies state that these methods never write.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/physics/internal/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

void WheelCollider::Describe(ClassBuilder<WheelCollider>& c) {
    c.Field("center", &WheelCollider::m_center);
    c.Field("radius", &WheelCollider::m_radius);
    c.Field("suspensionDistance", &WheelCollider::m_suspensionDistance);
    c.Field("suspensionSpring", &WheelCollider::m_suspensionSpring);
    c.Field("forwardFriction", &WheelCollider::m_forwardFriction);
    c.Field("sidewaysFriction", &WheelCollider::m_sidewaysFriction);
    c.Field("motorTorque", &WheelCollider::m_motorTorque);
    c.Field("brakeTorque", &WheelCollider::m_brakeTorque);
}

// A NaN or infinite radius keeps the old one, while a finite -1 becomes 0. std::max alone would
// let infinity through.
void WheelCollider::SetRadius(float radius) { m_radius = std::isfinite(radius) ? std::max(0.0f, radius) : m_radius; }

void WheelCollider::SetSuspensionDistance(float distance) {
    m_suspensionDistance = std::isfinite(distance) ? std::max(0.0f, distance) : m_suspensionDistance;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!m_grounded) return false;
    hit = m_hit;
    return true;
}

// The suspension distance is not passed on, so changing it alone leaves the geometry equal when
// the world compares it.
void WheelCollider::FillGeometry(physics_detail::ColliderGeometry& out) const {
    out.kind = physics_detail::GeometryKind::Wheel;
    out.center = m_center;
    out.radius = m_radius;
}

} // namespace engine
