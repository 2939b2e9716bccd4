#pragma once
// A 3D vector or point in the engine's left-handed, Y-up space: +X right,
// +Y up, +Z forward. Angles in degrees unless a name says radians.

#include "engine/math/Vector2.h"

#include <cmath>
#include <iosfwd>
#include <stdexcept>

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    /// z = 0.
    constexpr Vector3(float x, float y) : x(x), y(y) {}
    /// From a Vector2 with z = 0.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {}
    /// Drops z.
    constexpr operator Vector2() const { return Vector2(x, y); }

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    /// Component by index: 0 x, 1 y, 2 z; any other index throws std::out_of_range.
    float& operator[](int index) {
        switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Vector3 index must be 0, 1 or 2");
        }
    }
    float operator[](int index) const {
        switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Vector3 index must be 0, 1 or 2");
        }
    }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; the zero vector when the magnitude is below 1e-5.
    Vector3 Normalized() const {
        const float magnitude = Magnitude();
        return magnitude > kNormalizeEpsilon ? Vector3(x / magnitude, y / magnitude, z / magnitude) : Vector3();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross(right, up) == forward; Cross(forward, right) == up.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }
    /// Moves `current` in a straight line towards `target` by at most `maxDistanceDelta`.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    /// Unsigned angle between the directions in degrees, [0, 180]; 0 when either is ~zero.
    static float Angle(const Vector3& from, const Vector3& to);
    /// Angle in degrees, [-180, 180], positive when turning `from` to `to` is a positive
    /// rotation about `axis`: the sense of Quaternion::AngleAxis, clockwise seen from the
    /// tip of the axis (a positive turn about up takes forward to right).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    /// Component of `vector` along `onNormal`; zero when `onNormal` is zero.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    /// `vector` minus its component along `planeNormal`.
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
    /// Mirrors `inDirection` about the plane whose normal is `inNormal` (a unit vector).
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
        const float factor = -2.0f * Dot(inNormal, inDirection);
        return Vector3(factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
                       factor * inNormal.z + inDirection.z);
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
    }
    /// Component-wise minimum.
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return Vector3(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z));
    }
    /// Component-wise maximum.
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return Vector3(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z));
    }
    /// `vector` shortened to at most `maxLength` (a negative length counts as 0).
    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
    /// Turns the direction of a into that of b by the fraction t of the angle between
    /// them (t clamped to [0, 1]) while the length goes linearly from |a| to |b|.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    /// Slerp without clamping t.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    /// Turns `current` towards `target` by at most `maxRadiansDelta` (radians) and moves its
    /// length towards |target| by at most `maxMagnitudeDelta`. A negative angle turns away,
    /// stopping at the opposite direction.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    /// Mathf::SmoothDamp per component, with the total speed capped at `maxSpeed` (units per
    /// second; Mathf::Infinity for none). `deltaTime` and `smoothTime` in seconds.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    /// Normalises `normal` and makes `tangent` a unit vector perpendicular to it, in the same
    /// plane as before. Degenerate inputs get forward / any perpendicular axis.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);

    constexpr Vector3& operator+=(const Vector3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
        return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
    }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    friend constexpr Vector3 operator-(const Vector3& v) { return Vector3(-v.x, -v.y, -v.z); }
    friend constexpr Vector3 operator*(const Vector3& v, float s) { return Vector3(v.x * s, v.y * s, v.z * s); }
    friend constexpr Vector3 operator*(float s, const Vector3& v) { return Vector3(v.x * s, v.y * s, v.z * s); }
    friend constexpr Vector3 operator/(const Vector3& v, float s) { return Vector3(v.x / s, v.y / s, v.z / s); }
    /// Equal when closer than 1e-5.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        return (a - b).SqrMagnitude() < kNormalizeEpsilon * kNormalizeEpsilon;
    }
    /// Writes "(x, y, z)".
    friend std::ostream& operator<<(std::ostream& os, const Vector3& v);

    /// Below this magnitude a vector counts as zero.
    static constexpr float kNormalizeEpsilon = 0.00001f;
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

} // namespace engine
