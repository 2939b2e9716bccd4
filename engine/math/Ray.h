#pragma once
// A half-line from `origin` along the unit vector `direction` (world or local
// space, as the caller's points are).

#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

struct Ray {
    Vector3 origin;
    /// Unit length when set by the constructor; zero if it was built from a ~zero direction.
    Vector3 direction = Vector3::forward;

    /// From the origin along forward.
    constexpr Ray() = default;
    /// `direction` is normalised.
    Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(direction.Normalized()) {}

    /// The point `distance` units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    /// Writes "Origin: (..), Dir: (..)".
    friend std::ostream& operator<<(std::ostream& os, const Ray& ray);
};

} // namespace engine
