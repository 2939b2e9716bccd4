/*
 * Pins the table of window tints: its size, sample values and the fallback for a bad index. Every
 * tint shares the alpha 0.7, which ExpectTint checks along with the three colour channels.
 */
#include "content/cars/WINDOW_SPECS.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using engine::LogLevel;

class WindowSpecsTest : public drift::testing::GameTest {
protected:
    static void ExpectTint(const engine::Color& actual, float r, float g, float b) {
        EXPECT_FLOAT_EQ(actual.r, r);
        EXPECT_FLOAT_EQ(actual.g, g);
        EXPECT_FLOAT_EQ(actual.b, b);
        EXPECT_FLOAT_EQ(actual.a, 0.7f);
    }
};

TEST_F(WindowSpecsTest, FifteenSeeThroughTints) {
    EXPECT_EQ(WINDOW_SPECS::GetWindowColorCount(), 15);
    EXPECT_EQ(WINDOW_SPECS::GetWindowColors().size(), 15u);
    for (const engine::Color& tint : WINDOW_SPECS::GetWindowColors()) EXPECT_FLOAT_EQ(tint.a, 0.7f);

    ExpectTint(WINDOW_SPECS::GetWindowColor(0), 0.5f, 0.5f, 0.5f);
    ExpectTint(WINDOW_SPECS::GetWindowColor(2), 0.95f, 0.03f, 0.03f);
    ExpectTint(WINDOW_SPECS::GetWindowColor(9), 0.2f, 0.75f, 0.9f);
    ExpectTint(WINDOW_SPECS::GetWindowColor(13), 1.0f, 0.35f, 0.85f);
    ExpectTint(WINDOW_SPECS::GetWindowColor(14), 0.06f, 0.06f, 0.06f);
}

TEST_F(WindowSpecsTest, TintOutsideTheTableReadsTintZeroWithAWarning) {
    engine::LogCapture capture;
    // Covers just below, just past the end and the lowest 32-bit int. That last value is written
    // as a subtraction because 2147483648 does not fit an int, so its negation would not be an int
    // literal. Each index warns once, three in total.
    for (int index : {-1, 15, -2147483647 - 1}) {
        SCOPED_TRACE(index);
        ExpectTint(WINDOW_SPECS::GetWindowColor(index), 0.5f, 0.5f, 0.5f);
    }
    EXPECT_TRUE(
        capture.Has(LogLevel::Warning, "WINDOW_SPECS.GetWindowColor: window tint 15 is out of range 0..14; using 0."));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
}

} // namespace
