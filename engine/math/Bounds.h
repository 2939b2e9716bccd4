#pragma once
// An axis-aligned box given by its centre and half-size (extents), in whatever
// space its points are in (usually world space).

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

struct Bounds {
    Vector3 center;
    /// Half the size on each axis.
    Vector3 extents;

    constexpr Bounds() = default;
    /// `size` is the full size: extents = size / 2.
    constexpr Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    /// Full size, 2 * extents.
    constexpr Vector3 Size() const { return extents * 2.0f; }
    /// Changes the size about the same centre.
    constexpr void SetSize(const Vector3& size) { extents = size * 0.5f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    /// Makes the box span [min, max].
    constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    /// Grows the box just enough to contain `point`.
    void Encapsulate(const Vector3& point);
    /// Grows the box just enough to contain `bounds`.
    void Encapsulate(const Bounds& bounds);
    /// Adds `amount` to the size on every axis (half of it on each side).
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    /// Adds `amount` to the size, per axis.
    constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    /// True when `point` is inside or on the surface.
    bool Contains(const Vector3& point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& bounds) const;
    /// True when the ray hits the box; `distance` is then how far along the ray it enters
    /// (0 when the origin is inside). `distance` is 0 on a miss.
    bool IntersectRay(const Ray& ray, float& distance) const;
    /// The point of the box nearest to `point` (`point` itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    /// Squared distance from `point` to the box; 0 inside.
    float SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

    /// Equal when centres and extents compare equal (within 1e-5).
    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
    /// Writes "Center: (..), Extents: (..)".
    friend std::ostream& operator<<(std::ostream& os, const Bounds& bounds);
};

} // namespace engine
