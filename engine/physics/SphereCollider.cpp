/*
 * Checks and stores a sphere's centre and radius, then copies them into the geometry the world
 * builds from. A non-finite value is logged and dropped before anything is written, so the old
 * value stays and MarkChanged is not called.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/internal/ColliderGeometry.h"

#include <cmath>

namespace engine {

void SphereCollider::Describe(ClassBuilder<SphereCollider>& c) {
    c.Field("center", &SphereCollider::m_center);
    c.Field("radius", &SphereCollider::m_radius);
}

void SphereCollider::SetCenter(const Vector3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Warning("SphereCollider.SetCenter: the centre must be finite; ignored.", this);
        return;
    }
    m_center = center;
    MarkChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Warning("SphereCollider.SetRadius: the radius must be finite; ignored.", this);
        return;
    }
    // Only the magnitude is kept: -2 is stored as 2.
    m_radius = std::fabs(radius);
    MarkChanged();
}

void SphereCollider::FillGeometry(physics_detail::ColliderGeometry& out) const {
    out.kind = physics_detail::GeometryKind::Sphere;
    out.center = m_center;
    out.radius = m_radius;
}

} // namespace engine
