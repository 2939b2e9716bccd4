#pragma once
// An infinite plane: the points p with Dot(normal, p) + distance == 0. The side
// the normal points to is the positive side.

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

struct Plane {
    /// Unit normal (zero if the plane was built from a degenerate normal or triangle).
    Vector3 normal = Vector3::up;
    /// Signed distance of the world origin from the plane (positive on the normal's side):
    /// the plane through up * 2 facing up has distance -2.
    float distance = 0.0f;

    /// The plane y = 0 facing up.
    constexpr Plane() = default;
    /// Through `point`; `inNormal` is normalised.
    Plane(const Vector3& inNormal, const Vector3& point);
    /// `inNormal` is normalised; `d` as the `distance` field.
    Plane(const Vector3& inNormal, float d);
    /// Through three points that run clockwise when seen from the positive side: in this
    /// left-handed space the normal is Cross(b - a, c - a), so (0,0,0), (0,0,1), (1,0,0)
    /// gives a plane facing up.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    /// Signed distance from the plane to `point`: positive on the normal's side.
    constexpr float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    /// True when `point` is strictly on the positive side.
    constexpr bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    /// True when both points are on the positive side or both are not.
    constexpr bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    /// True when the ray hits the plane going forward; `enter` is then the distance along the
    /// ray. When it misses, `enter` is the negative distance at which the line behind the
    /// origin meets the plane, or 0 when the ray runs parallel to the plane.
    bool Raycast(const Ray& ray, float& enter) const;
    /// The foot of the perpendicular from `point`.
    constexpr Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    /// Turns the plane round: same points, opposite normal.
    constexpr void Flip() {
        normal = -normal;
        distance = -distance;
    }

    /// Writes "(normal:(..), distance:..)".
    friend std::ostream& operator<<(std::ostream& os, const Plane& plane);
};

} // namespace engine
