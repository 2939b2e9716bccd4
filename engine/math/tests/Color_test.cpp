/*
 * Covers float colours from constants and arithmetic to HSV conversion and printing. Colours are
 * mostly compared with Color's own ==, which absorbs small rounding errors, so products such as
 * 0.2 * 0.5 need not be bit-exact. HSV values come back as separate floats and so get an explicit
 * tolerance.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace engine {
namespace {

TEST(Color, DefaultsAndConstants) {
    EXPECT_EQ(Color(), Color::black);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color::yellow, Color(1.0f, 0.92156863f, 0.015686275f));
    EXPECT_EQ(Color::gray, Color::grey);
    // Alpha is added too: 1 + 1 - 1 = 1, so subtracting black only brings alpha back.
    EXPECT_EQ(Color::magenta, Color::red + Color::blue - Color::black);
}

TEST(Color, EqualityToleratesTinyDifferences) {
    // A gap of 5e-6 passes and one of 2e-5 fails, which brackets the tolerance.
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f) == Color(0.5f, 0.5f, 0.500005f));
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f) == Color(0.5f, 0.5f, 0.50002f));
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f, 1.0f) == Color(0.5f, 0.5f, 0.5f, 0.9f));
}

TEST(Color, ArithmeticIsPerComponent) {
    const Color c(0.2f, 0.4f, 0.6f, 0.8f);
    EXPECT_EQ(c * Color(0.5f, 0.5f, 2.0f, 1.0f), Color(0.1f, 0.2f, 1.2f, 0.8f));
    EXPECT_EQ(c * 0.5f, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(0.5f * c, c * 0.5f);
    EXPECT_EQ(c / 2.0f, c * 0.5f);
    EXPECT_EQ(c + c - c, c);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::clear, Color::white, 2.0f), Color::white);
    // Neither the factor nor the result is clamped: 0.5 * 2 = 1 for the colour and 1 * 2 = 2 for
    // alpha.
    EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::gray, 2.0f), Color(1.0f, 1.0f, 1.0f, 2.0f));
    EXPECT_FLOAT_EQ(Color::white.Grayscale(), 1.0f);
    EXPECT_FLOAT_EQ(Color::green.Grayscale(), 0.587f);
}

TEST(Color, ConvertsToAndFromVector4) {
    const Vector4 v = Color(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(v, Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    const Color c = Vector4(1.0f, 0.0f, 0.5f, 0.25f);
    EXPECT_EQ(c, Color(1.0f, 0.0f, 0.5f, 0.25f));
}

TEST(Color, HsvRoundTrip) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn. For (0.2, 0.4, 0.6) blue is largest and the spread is 0.4,
    // so hue is (4 - 0.5) / 6 = 7/12 and saturation 0.4 / 0.6 = 2/3. Greys have no hue and report
    // 0.
    const std::vector<Case> cases = {
        {Color::red, 0.0f, 1.0f, 1.0f},
        {Color::green, 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue, 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::magenta, 5.0f / 6.0f, 1.0f, 1.0f},
        {Color(1.0f, 0.0f, 0.25f), 23.0f / 24.0f, 1.0f, 1.0f},
        {Color::gray, 0.0f, 0.0f, 0.5f},
        {Color::black, 0.0f, 0.0f, 0.0f},
        {Color(0.2f, 0.4f, 0.6f), 7.0f / 12.0f, 2.0f / 3.0f, 0.6f},
    };
    for (const Case& c : cases) {
        float h = -1.0f, s = -1.0f, v = -1.0f;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
        EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.rgb) << c.rgb;
    }
    // Hue wraps round and saturation is clamped.
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red);
    // -2/3 wraps to 1/3, which is green.
    EXPECT_EQ(Color::HSVToRGB(-2.0f / 3.0f, 1.0f, 1.0f), Color::green);
    EXPECT_EQ(Color::HSVToRGB(0.0f, 5.0f, 1.0f), Color::red);
}

TEST(Color, Prints) {
    std::ostringstream text;
    text << Color(1.0f, 0.5f, 0.0f, 0.25f);
    EXPECT_EQ(text.str(), "RGBA(1, 0.5, 0, 0.25)");
}

} // namespace
} // namespace engine
