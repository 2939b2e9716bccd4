/*
 * Grows axis-aligned boxes and answers containment, overlap, ray and nearest-point queries. A box
 * is stored as centre and half-size, so the methods first derive its corners with Min() and Max(),
 * and growing writes new corners back through SetMinMax. Comparisons are inclusive: touching a
 * face counts as a hit.
 */
#include "engine/math/Bounds.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace engine {

// The old box is always kept. On one axis, a box over 0..2 given the point 5 becomes 0..5, so its
// centre moves from 1 to 2.5.
void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& bounds) {
    SetMinMax(Vector3::Min(Min(), bounds.Min()), Vector3::Max(Max(), bounds.Max()));
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

// Boxes overlap only if their ranges meet on all three axes; a gap on a single axis separates
// them.
bool Bounds::Intersects(const Bounds& bounds) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    const Vector3 otherMin = bounds.Min();
    const Vector3 otherMax = bounds.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

// Distances are in multiples of the length of ray.direction. For a box over -1..1 and a ray from x
// = -5 along +x, the x slab gives 4..6, so the ray enters at 4.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    distance = 0.0f;
    const Vector3 min = Min();
    const Vector3 max = Max();
    // Slab test: intersect the ray's parameter range with each axis' entry/exit interval.
    float enter = Mathf::NegativeInfinity;
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // Dividing by a zero direction would give infinities, or NaN for an origin exactly on a
        // face.
        if (std::fabs(direction) < 1e-12f) {
            // Parallel to this slab: either always inside it or never.
            if (origin < min[axis] || origin > max[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (min[axis] - origin) / direction;
        float t1 = (max[axis] - origin) / direction;
        // With a negative direction the ray meets the max face first, so the two are put in order.
        if (t0 > t1) {
            const float swap = t0;
            t0 = t1;
            t1 = swap;
        }
        enter = Mathf::Max(enter, t0);
        exit = Mathf::Min(exit, t1);
        if (enter > exit) {
            return false;
        }
    }
    if (exit < 0.0f) {
        return false; // the box is behind the ray
    }
    // An origin inside the box has a negative entry, which becomes 0.
    distance = Mathf::Max(enter, 0.0f);
    return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    return Vector3(Mathf::Clamp(point.x, min.x, max.x), Mathf::Clamp(point.y, min.y, max.y),
                   Mathf::Clamp(point.z, min.z, max.z));
}

std::ostream& operator<<(std::ostream& os, const Bounds& bounds) {
    return os << "Center: " << bounds.center << ", Extents: " << bounds.extents;
}

} // namespace engine
