/*
 * Converts float colours to 8-bit ones, and blends and prints the 8-bit form. Conversion rounds to
 * the nearest byte, while blending drops the fraction.
 */
#include "engine/math/Color32.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {
// NaN passes through Clamp01 and becomes 0 in RoundToInt. 0.5 scales to 127.5 and rounds to the
// even 128.
std::uint8_t ToByte(float component) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(component) * 255.0f));
}

// Needs t in [0, 1], which keeps the value within a byte for the cast. Halfway from 0 to 255 is
// 127.5 and gives 127.
std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    const float value = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<std::uint8_t>(value);
}
} // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) {
    // A NaN weight would make the byte conversion undefined.
    t = std::isnan(t) ? 0.0f : Mathf::Clamp01(t);
    return Color32(LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t), LerpByte(a.a, b.a, t));
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
    // Streams print std::uint8_t as a character, hence the casts to int.
    return os << "RGBA(" << static_cast<int>(c.r) << ", " << static_cast<int>(c.g) << ", " << static_cast<int>(c.b)
              << ", " << static_cast<int>(c.a) << ')';
}

} // namespace engine
