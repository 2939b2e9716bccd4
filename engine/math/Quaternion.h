#pragma once
// A rotation as a unit quaternion, in the engine's left-handed, Y-up space
// (+X right, +Y up, +Z forward). A positive angle about an axis turns
// clockwise when seen from the tip of the axis: a positive turn about up takes
// forward to right. Angles in degrees.

#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// The identity rotation.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static const Quaternion identity;

    /// Rotation by `z` degrees about forward, then `x` about right, then `y` about up
    /// (q = Euler(0,y,0) * Euler(x,0,0) * Euler(0,0,z)).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    /// Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    /// At x = 90 or 270 only y - z or y + z is defined; z is then 0.
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }

    /// Rotation by `angle` degrees about `axis` (need not be unit); identity for a ~zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    /// The angle in degrees, [0, 360], and the unit axis of this rotation; right for identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    /// Rotation whose forward axis points along `forward` and whose up axis lies in the
    /// plane of `forward` and `upwards` (so no roll when `upwards` is world up). Identity
    /// for a ~zero forward. When forward is parallel to `upwards`, the shortest turn from
    /// world forward to `forward`.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
    /// Shortest rotation taking the direction `fromDirection` to `toDirection`; identity
    /// when either is ~zero.
    static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
    /// The opposite rotation; identity for a zero quaternion.
    static Quaternion Inverse(const Quaternion& rotation);

    /// Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation along the shorter arc, t clamped to [0, 1]: cheaper
    /// than Slerp, with uneven speed over large angles.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Turns `from` towards `to` by at most `maxDegreesDelta`; a negative delta turns away.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    /// Angle in degrees, [0, 180], of the rotation between a and b; 0 below about 0.16
    /// degrees, the tolerance of ==, so RotateTowards lands exactly on its target.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    /// Scales to unit length; a quaternion of length below 1e-5 becomes identity.
    void Normalize() { *this = Normalized(); }
    Quaternion Normalized() const;

    /// a * b rotates by b first, then by a.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    }
    /// Rotates the vector (q must be unit length).
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        const Vector3 axis(q.x, q.y, q.z);
        const Vector3 t = Vector3::Cross(axis, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(axis, t);
    }
    /// Equal when Dot > 0.999999: the same rotation within about 0.16 degrees. q and -q,
    /// the same rotation written two ways, compare unequal.
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return Dot(a, b) > kDotEqualThreshold;
    }
    /// Writes "(x, y, z, w)".
    friend std::ostream& operator<<(std::ostream& os, const Quaternion& q);

    static constexpr float kDotEqualThreshold = 0.999999f;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

} // namespace engine
