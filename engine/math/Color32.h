#pragma once
// A colour with 8-bit components, 0..255, as stored in textures and files.

#include "engine/math/Color.h"

#include <cstdint>
#include <iosfwd>

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    /// Opaque black.
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : r(r), g(g), b(b), a(a) {}
    /// Each component clamped to [0, 1], scaled by 255 and rounded (halves to even; NaN gives 0).
    Color32(const Color& c);
    /// Each component divided by 255.
    constexpr operator Color() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    /// a + (b - a) * t per component with t clamped to [0, 1]; fractions are dropped.
    static Color32 Lerp(const Color32& a, const Color32& b, float t);

    friend constexpr bool operator==(const Color32& x, const Color32& y) = default;
    /// Writes "RGBA(r, g, b, a)" with 0..255 components.
    friend std::ostream& operator<<(std::ostream& os, const Color32& c);
};

} // namespace engine
