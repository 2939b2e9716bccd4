#pragma once
// Linear RGBA colour with float components, nominally in [0, 1] (larger values
// are allowed for HDR). Color32 (below) is the 8-bit form.

#include "engine/math/Vector4.h"

#include <iosfwd>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    /// Opaque black.
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    /// From (x, y, z, w) as (r, g, b, a).
    constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return Vector4(r, g, b, a); }

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    /// (1, 0.92, 0.016): a warmer yellow than (1, 1, 0).
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    /// (0.5, 0.5, 0.5).
    static const Color gray;
    static const Color grey;
    /// Transparent black (0, 0, 0, 0).
    static const Color clear;

    /// Perceived brightness 0.299 r + 0.587 g + 0.114 b.
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    /// a + (b - a) * t per component, alpha included, with t clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
    /// Hue, saturation and value, each in [0, 1], of the RGB components (alpha ignored).
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    /// Opaque colour from hue (wraps round, 1 is red again), saturation (clamped to
    /// [0, 1]) and value (above 1 gives HDR components).
    static Color HSVToRGB(float h, float s, float v);

    friend constexpr Color operator+(const Color& x, const Color& y) {
        return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
    }
    /// Component-wise product (tinting).
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
    }
    friend constexpr Color operator*(const Color& c, float s) { return Color(c.r * s, c.g * s, c.b * s, c.a * s); }
    friend constexpr Color operator*(float s, const Color& c) { return Color(c.r * s, c.g * s, c.b * s, c.a * s); }
    friend constexpr Color operator/(const Color& c, float s) { return Color(c.r / s, c.g / s, c.b / s, c.a / s); }
    /// Equal when the colours, as 4-vectors, are closer than 1e-5.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        return static_cast<Vector4>(x) == static_cast<Vector4>(y);
    }
    /// Writes "RGBA(r, g, b, a)".
    friend std::ostream& operator<<(std::ostream& os, const Color& c);
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace engine

// Color32 converts to and from Color, so anyone using colours gets both.
#include "engine/math/Color32.h"
