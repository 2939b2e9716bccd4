#pragma once
// Scalar maths in single precision. Angles are in degrees unless a name says
// radians; the trigonometric wrappers (Sin, Cos, Tan, Asin, Acos, Atan, Atan2)
// work in radians like the C library they wrap.

#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    /// Multiply degrees by this to get radians.
    static constexpr float Deg2Rad = PI / 180.0f;
    /// Multiply radians by this to get degrees.
    static constexpr float Rad2Deg = 180.0f / PI;
    /// Smallest positive float (a denormal, 1.401298e-45).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // ---- Trigonometry (radians) ----
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    /// Angle in radians of the point (x, y) from the +x axis, in [-PI, PI].
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    // ---- Powers and logarithms ----
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    /// Natural logarithm.
    static float Log(float f) { return std::log(f); }
    /// Logarithm of `f` in base `newBase`.
    static float Log(float f, float newBase) { return std::log(f) / std::log(newBase); }
    static float Log10(float f) { return std::log10(f); }

    // ---- Absolute value, minimum and maximum ----
    // The int overloads take exactly int, so a call mixing an int literal and a
    // float (Max(0, speed)) picks the float overload instead of being ambiguous.
    static float Abs(float f) { return std::fabs(f); }
    /// |value|; the most negative int, which has no positive counterpart, gives the largest int.
    template <std::same_as<int> T>
    static constexpr int Abs(T value) {
        if (value == std::numeric_limits<int>::min()) {
            return std::numeric_limits<int>::max();
        }
        return value < 0 ? -value : value;
    }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    template <std::same_as<int> T>
    static constexpr int Min(T a, T b) { return a < b ? a : b; }
    template <std::same_as<int> T>
    static constexpr int Max(T a, T b) { return a > b ? a : b; }
    /// Smallest of the values; 0 for an empty list.
    static constexpr float Min(std::initializer_list<float> values) { return Fold(values, true); }
    /// Largest of the values; 0 for an empty list.
    static constexpr float Max(std::initializer_list<float> values) { return Fold(values, false); }
    static constexpr int Min(std::initializer_list<int> values) { return Fold(values, true); }
    static constexpr int Max(std::initializer_list<int> values) { return Fold(values, false); }

    // ---- Rounding ----
    static float Ceil(float f) { return std::ceil(f); }
    static float Floor(float f) { return std::floor(f); }
    /// Nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static float Round(float f);
    // The *ToInt functions saturate to the int range and give 0 for NaN.
    static int CeilToInt(float f) { return ToInt(std::ceil(f)); }
    static int FloorToInt(float f) { return ToInt(std::floor(f)); }
    /// Round, then to int (halves to even).
    static int RoundToInt(float f) { return ToInt(Round(f)); }
    /// `value` truncated toward zero into the integer type T, for game figures (scores, points,
    /// percentages, seconds): a value that is not finite gives 0, one beyond T's range gives
    /// T's nearest limit. Round first where a figure is rounded.
    template <std::integral T>
    static T TruncateTo(float value) {
        if (!std::isfinite(value)) {
            return 0;
        }
        // The limits of every integer type up to 64 bits become floats without rounding
        // inward (min is 0 or a power of two; max rounds up to a power of two or is exact),
        // so these comparisons keep static_cast inside the type's range.
        if (value <= static_cast<float>(std::numeric_limits<T>::min())) {
            return std::numeric_limits<T>::min();
        }
        if (value >= static_cast<float>(std::numeric_limits<T>::max())) {
            return std::numeric_limits<T>::max();
        }
        return static_cast<T>(value);
    }
    /// 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // ---- Clamping and interpolation ----
    static constexpr float Clamp(float value, float min, float max) {
        if (value < min) {
            return min;
        }
        if (value > max) {
            return max;
        }
        return value;
    }
    template <std::same_as<int> T>
    static constexpr int Clamp(T value, T min, T max) {
        if (value < min) {
            return min;
        }
        if (value > max) {
            return max;
        }
        return value;
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Lerp between angles in degrees along the shortest way round (t clamped).
    static float LerpAngle(float a, float b, float t);
    /// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    /// Moves `current` towards `target` by at most `maxDelta` (a negative delta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    /// MoveTowards for angles in degrees, taking the shortest way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Shortest signed difference target - current in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target);
    /// Wraps t into [0, length]; 0 when length is 0.
    static float Repeat(float t, float length);
    /// Goes from 0 up to length and back down as t grows (period 2 * length).
    static float PingPong(float t, float length);
    /// Hermite ease between from and to (t clamped).
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    /// True when a and b differ by less than a millionth of the larger magnitude.
    static bool Approximately(float a, float b);

    /// Critically damped spring towards `target`, for one step of `deltaTime` seconds.
    /// `currentVelocity` (units per second) carries state between calls; `smoothTime`
    /// (seconds) is roughly the time to reach the target; `maxSpeed` caps the speed
    /// (pass Infinity for none). Never overshoots the target.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    /// SmoothDamp for angles in degrees, taking the shortest way round.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);

    // ---- Powers of two ----
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    /// Smallest power of two >= value: 1 for values up to 1, at most 2^30.
    static constexpr int NextPowerOfTwo(int value) {
        if (value <= 1) {
            return 1;
        }
        if (value > (1 << 30)) {
            return 1 << 30;
        }
        unsigned v = static_cast<unsigned>(value) - 1u;
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        v |= v >> 16;
        return static_cast<int>(v + 1u);
    }
    /// Nearest power of two (ties go up): 1 for values up to 1, at most 2^30.
    static constexpr int ClosestPowerOfTwo(int value) {
        if (value <= 1) {
            return 1;
        }
        const int next = NextPowerOfTwo(value);
        if (next <= value) {
            return next;
        }
        const int previous = next >> 1;
        return value - previous < next - value ? previous : next;
    }

private:
    static int ToInt(float integral);
    template <class T>
    static constexpr T Fold(std::initializer_list<T> values, bool smallest) {
        if (values.size() == 0) {
            return T{};
        }
        T result = *values.begin();
        for (T v : values) {
            if (smallest ? v < result : v > result) {
                result = v;
            }
        }
        return result;
    }
};

} // namespace engine
