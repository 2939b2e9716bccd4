/*
 * Holds a capsule's local dimensions and copies them into the geometry from which the physics
 * world builds the shape. Each setter checks its input first: a refused value is logged and
 * changes nothing, an accepted one is stored and reported through MarkChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/internal/ColliderGeometry.h"

#include <cmath>
#include <string>

namespace engine {

void CapsuleCollider::Describe(ClassBuilder<CapsuleCollider>& c) {
    c.Field("center", &CapsuleCollider::m_center);
    c.Field("radius", &CapsuleCollider::m_radius);
    c.Field("height", &CapsuleCollider::m_height);
    c.Field("direction", &CapsuleCollider::m_direction);
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Warning("CapsuleCollider.SetCenter: the centre must be finite; ignored.", this);
        return;
    }
    m_center = center;
    MarkChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Warning("CapsuleCollider.SetRadius: the radius must be finite; ignored.", this);
        return;
    }
    m_radius = std::fabs(radius);
    MarkChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height)) {
        Log::Warning("CapsuleCollider.SetHeight: the height must be finite; ignored.", this);
        return;
    }
    // A height of -3 is stored as 3. It is not raised to fit the radius, so the setters can be
    // called in either order.
    m_height = std::fabs(height);
    MarkChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider.SetDirection: " + std::to_string(direction) + " is not 0 (x), 1 (y) or 2 (z).", this);
        return;
    }
    m_direction = direction;
    MarkChanged();
}

void CapsuleCollider::FillGeometry(physics_detail::ColliderGeometry& out) const {
    out.kind = physics_detail::GeometryKind::Capsule;
    out.center = m_center;
    out.radius = m_radius;
    out.height = m_height;
    // Describe exposes the member itself, so a value can get in without the check in SetDirection.
    // A stored 7 is built as 1 (y), while Direction still returns 7.
    out.direction = m_direction < 0 || m_direction > 2 ? 1 : m_direction;
}

} // namespace engine
