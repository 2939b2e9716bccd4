#pragma once
// A 2D vector or point: x right, y up. Angles in degrees.

#include <cmath>
#include <iosfwd>
#include <stdexcept>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    /// Component by index: 0 is x, 1 is y; any other index throws std::out_of_range.
    float& operator[](int index) {
        switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Vector2 index must be 0 or 1");
        }
    }
    float operator[](int index) const {
        switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Vector2 index must be 0 or 1");
        }
    }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction; the zero vector when the magnitude is below 1e-5.
    Vector2 Normalized() const {
        const float magnitude = Magnitude();
        return magnitude > kNormalizeEpsilon ? Vector2(x / magnitude, y / magnitude) : Vector2();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    /// Moves `current` in a straight line towards `target` by at most `maxDistanceDelta`.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    /// Unsigned angle between the directions in degrees, [0, 180]; 0 when either is ~zero.
    static float Angle(const Vector2& from, const Vector2& to);
    /// Angle in degrees, positive when `to` is counter-clockwise of `from`, [-180, 180].
    static float SignedAngle(const Vector2& from, const Vector2& to);
    /// Mirrors `inDirection` about the line whose normal is `inNormal` (a unit vector).
    static constexpr Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal) {
        const float factor = -2.0f * Dot(inNormal, inDirection);
        return Vector2(factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y);
    }
    /// Component-wise product.
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }
    /// Component-wise minimum.
    static Vector2 Min(const Vector2& a, const Vector2& b) { return Vector2(std::fmin(a.x, b.x), std::fmin(a.y, b.y)); }
    /// Component-wise maximum.
    static Vector2 Max(const Vector2& a, const Vector2& b) { return Vector2(std::fmax(a.x, b.x), std::fmax(a.y, b.y)); }
    /// `vector` shortened to at most `maxLength` (a negative length counts as 0).
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    /// Mathf::SmoothDamp per component, with the total speed capped at `maxSpeed` (units per
    /// second; Mathf::Infinity for none). `deltaTime` and `smoothTime` in seconds.
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    constexpr Vector2& operator+=(const Vector2& v) { x += v.x; y += v.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& v) { x -= v.x; y -= v.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return Vector2(a.x + b.x, a.y + b.y); }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y); }
    friend constexpr Vector2 operator-(const Vector2& v) { return Vector2(-v.x, -v.y); }
    friend constexpr Vector2 operator*(const Vector2& v, float s) { return Vector2(v.x * s, v.y * s); }
    friend constexpr Vector2 operator*(float s, const Vector2& v) { return Vector2(v.x * s, v.y * s); }
    friend constexpr Vector2 operator/(const Vector2& v, float s) { return Vector2(v.x / s, v.y / s); }
    /// Equal when closer than 1e-5.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        return (a - b).SqrMagnitude() < kNormalizeEpsilon * kNormalizeEpsilon;
    }
    /// Writes "(x, y)".
    friend std::ostream& operator<<(std::ostream& os, const Vector2& v);

    /// Below this magnitude a vector counts as zero.
    static constexpr float kNormalizeEpsilon = 0.00001f;
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

} // namespace engine
