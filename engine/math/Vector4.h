#pragma once
// A four-component vector: homogeneous points (w = 1) and directions (w = 0),
// matrix columns and rows, packed parameters.

#include "engine/math/Vector3.h"

#include <cmath>
#include <iosfwd>
#include <stdexcept>

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    /// w = 0.
    constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z) {}
    /// From a Vector3 with w = 0.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    /// Drops w.
    constexpr operator Vector3() const { return Vector3(x, y, z); }

    static const Vector4 zero;
    static const Vector4 one;

    /// Component by index: 0 x, 1 y, 2 z, 3 w; any other index throws std::out_of_range.
    float& operator[](int index) {
        switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Vector4 index must be 0 to 3");
        }
    }
    float operator[](int index) const {
        switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Vector4 index must be 0 to 3");
        }
    }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    /// Unit vector in the same direction; the zero vector when the magnitude is below 1e-5.
    Vector4 Normalized() const {
        const float magnitude = Magnitude();
        return magnitude > kNormalizeEpsilon ? *this / magnitude : Vector4();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return Vector4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    }
    /// Moves `current` in a straight line towards `target` by at most `maxDistanceDelta`.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        const Vector4 toTarget = target - current;
        const float sqrDistance = toTarget.SqrMagnitude();
        if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
    }
    /// Component of `vector` along `onNormal`; zero when `onNormal` is zero.
    static constexpr Vector4 Project(const Vector4& vector, const Vector4& onNormal) {
        const float sqrMagnitude = onNormal.SqrMagnitude();
        return sqrMagnitude > 0.0f ? onNormal * (Dot(vector, onNormal) / sqrMagnitude) : Vector4();
    }
    /// Component-wise product.
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return Vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
    }
    /// Component-wise minimum.
    static Vector4 Min(const Vector4& a, const Vector4& b) {
        return Vector4(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z), std::fmin(a.w, b.w));
    }
    /// Component-wise maximum.
    static Vector4 Max(const Vector4& a, const Vector4& b) {
        return Vector4(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z), std::fmax(a.w, b.w));
    }

    constexpr Vector4& operator+=(const Vector4& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
    constexpr Vector4& operator-=(const Vector4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    }
    friend constexpr Vector4 operator-(const Vector4& v) { return Vector4(-v.x, -v.y, -v.z, -v.w); }
    friend constexpr Vector4 operator*(const Vector4& v, float s) { return Vector4(v.x * s, v.y * s, v.z * s, v.w * s); }
    friend constexpr Vector4 operator*(float s, const Vector4& v) { return Vector4(v.x * s, v.y * s, v.z * s, v.w * s); }
    friend constexpr Vector4 operator/(const Vector4& v, float s) { return Vector4(v.x / s, v.y / s, v.z / s, v.w / s); }
    /// Equal when closer than 1e-5.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        return (a - b).SqrMagnitude() < kNormalizeEpsilon * kNormalizeEpsilon;
    }
    /// Writes "(x, y, z, w)".
    friend std::ostream& operator<<(std::ostream& os, const Vector4& v);

    /// Below this magnitude a vector counts as zero.
    static constexpr float kNormalizeEpsilon = 0.00001f;
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace engine
