/*
 * Builds planes from a normal or a triangle and intersects them with rays; the constructors that
 * derive `distance` read the `normal` member, so it must stay declared first.
 */
#include "engine/math/Plane.h"

#include <cmath>
#include <ostream>

namespace engine {

Plane::Plane(const Vector3& inNormal, const Vector3& point)
    : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, point)) {}

Plane::Plane(const Vector3& inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).Normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    // From height 5 straight down onto y = 0, this is -5 / -1 = 5. An origin on the plane gives 0,
    // which counts as a miss.
    enter = toPlane / along;
    return enter > 0.0f;
}

std::ostream& operator<<(std::ostream& os, const Plane& plane) {
    return os << "(normal:" << plane.normal << ", distance:" << plane.distance << ')';
}

} // namespace engine
