/*
 * Pins the conversions between float and byte colours, and blending in bytes. Conversion from
 * float rounds to nearest, while Lerp drops the fraction, so 127.5 becomes 128 in one and 127 in
 * the other.
 */
#include "engine/math/Color32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

TEST(Color32, FromColorClampsAndRounds) {
    struct Case {
        float component;
        int expected;
    };
    // 1.5 and 2.5 both end at 2, which tells half-to-even from half-up.
    const std::vector<Case> cases = {
        {0.0f, 0},   {1.0f, 255},  {0.2f, 51},   {0.5f, 128}, // 127.5 goes to the even 128
        {1.5f / 255.0f, 2}, {2.5f / 255.0f, 2}, {-1.0f, 0}, {3.0f, 255}, {std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        const Color32 converted = Color(c.component, 0.0f, 0.0f, c.component);
        EXPECT_EQ(converted.r, c.expected) << c.component;
        EXPECT_EQ(converted.a, c.expected) << c.component;
    }
}

TEST(Color32, ToColorDividesBy255) {
    EXPECT_EQ(static_cast<Color>(Color32(255, 0, 51, 255)), Color(1.0f, 0.0f, 0.2f, 1.0f));
    // Every byte survives the round trip through Color.
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const Color32 back = static_cast<Color>(Color32(byte, byte, byte, byte));
        ASSERT_EQ(back, Color32(byte, byte, byte, byte)) << value;
    }
    EXPECT_EQ(Color32().a, 255);
}

TEST(Color32, LerpClampsAndDropsFractions) {
    const Color32 a(0, 10, 255, 255);
    const Color32 b(255, 20, 0, 0);
    // Red rises to 127.5 and blue falls to 127.5; both lose the half.
    EXPECT_EQ(Color32::Lerp(a, b, 0.5f), Color32(127, 15, 127, 127));
    EXPECT_EQ(Color32::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Color32::Lerp(a, b, -1.0f), a);
    // A NaN factor acts like 0 and yields the first colour.
    EXPECT_EQ(Color32::Lerp(a, b, std::nanf("")), a);
}

} // namespace
} // namespace engine
