#pragma once
// Where a ray meets the local x-y plane (local z = 0) of an object: the geometry shared by
// the sprite kit and the standard UI, whose elements are flat rectangles in that plane.

#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace engine {

/// True when `ray` (world space) meets the plane in front of its origin: `distance` along the
/// ray (world units) and the point in the object's local space. False for a ray parallel to
/// the plane, a plane behind the origin or an object scaled to nothing.
inline bool RayOnLocalPlane(const Transform& transform, const Ray& ray, float& distance, Vector2& localPoint) {
    const Vector3 normal = transform.Forward();
    const float facing = Vector3::Dot(ray.direction, normal);
    if (std::fabs(facing) < 1e-6f) return false;
    const float along = Vector3::Dot(transform.Position() - ray.origin, normal) / facing;
    if (!(along >= 0.0f)) return false;
    const Vector3 local = transform.InverseTransformPoint(ray.GetPoint(along));
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    distance = along;
    localPoint = Vector2(local.x, local.y);
    return true;
}

/// True when `point` lies in `rect`, edges included, whatever the sign of its size.
inline bool RectContainsInclusive(const Rect& rect, const Vector2& point) {
    const float xMin = std::fmin(rect.XMin(), rect.XMax()), xMax = std::fmax(rect.XMin(), rect.XMax());
    const float yMin = std::fmin(rect.YMin(), rect.YMax()), yMax = std::fmax(rect.YMin(), rect.YMax());
    return point.x >= xMin && point.x <= xMax && point.y >= yMin && point.y <= yMax;
}

} // namespace engine
