/*
 * Pins the wheel colour table and the numbering of the wheel textures, with indices inside and
 * outside their ranges. The two colour lookups treat a bad index differently: GetWheelColor
 * substitutes colour zero, while GetWheelMaskColor returns an empty optional so that its caller
 * can leave a colour as it is. Both log a warning, which the tests count through a LogCapture
 * opened before the calls.
 */
#include "content/cars/WHEEL_SPECS.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;

class WheelSpecsTest : public drift::testing::GameTest {
protected:
    static void ExpectColor(const engine::Color& actual, float r, float g, float b) {
        EXPECT_FLOAT_EQ(actual.r, r);
        EXPECT_FLOAT_EQ(actual.g, g);
        EXPECT_FLOAT_EQ(actual.b, b);
        EXPECT_FLOAT_EQ(actual.a, 1.0f);
    }
};

// The samples include both ends of the table, 0 and 22, so a dropped or shifted entry shows up
// even when the count still matches.
TEST_F(WheelSpecsTest, TwentyThreeOpaqueColours) {
    EXPECT_EQ(WHEEL_SPECS::GetWheelColorCount(), 23);
    EXPECT_EQ(WHEEL_SPECS::GetWheelColors().size(), 23u);
    for (const engine::Color& color : WHEEL_SPECS::GetWheelColors()) EXPECT_FLOAT_EQ(color.a, 1.0f);

    ExpectColor(WHEEL_SPECS::GetWheelColor(0), 0.5f, 0.5f, 0.5f);
    ExpectColor(WHEEL_SPECS::GetWheelColor(3), 0.21f, 0.09f, 0.38f);
    ExpectColor(WHEEL_SPECS::GetWheelColor(11), 0.4f, 0.59f, 0.0f);
    ExpectColor(WHEEL_SPECS::GetWheelColor(15), 0.0f, 0.51f, 0.47f);
    ExpectColor(WHEEL_SPECS::GetWheelColor(22), 0.35f, 0.35f, 0.35f);
}

TEST_F(WheelSpecsTest, ColourOutsideTheTableReadsColourZeroWithAWarning) {
    engine::LogCapture capture;
    // Index 23 is the first past the end. Each of the three reads must warn once, which gives the
    // count of 3 below.
    for (int index : {-1, 23, 1000}) {
        SCOPED_TRACE(index);
        ExpectColor(WHEEL_SPECS::GetWheelColor(index), 0.5f, 0.5f, 0.5f);
    }
    EXPECT_TRUE(
        capture.Has(LogLevel::Warning, "WHEEL_SPECS.GetWheelColor: wheel colour 23 is out of range 0..22; using 0."));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
}

TEST_F(WheelSpecsTest, MaskColourOutsideTheTableKeepsTheTemplatesColour) {
    engine::LogCapture capture;
    // The last valid index must return its colour silently; the zero count is checked before the
    // bad indices add their warnings.
    const std::optional<engine::Color> last = WHEEL_SPECS::GetWheelMaskColor(22);
    ASSERT_TRUE(last.has_value());
    ExpectColor(*last, 0.35f, 0.35f, 0.35f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);

    EXPECT_FALSE(WHEEL_SPECS::GetWheelMaskColor(23).has_value());
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Wheel color index [23] > length:23"));
    EXPECT_FALSE(WHEEL_SPECS::GetWheelMaskColor(-1).has_value());
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Wheel color index [-1] > length:23"));
}

TEST_F(WheelSpecsTest, TextureNamesNumberWheelsFromOne) {
    struct NameCase {
        int wheel;
        const char* texture;
        int warnings;
    };
    // Names are the index plus one, padded to two digits: 8 gives "wheel09" and 41 gives
    // "wheel42". Index 42 is the first past the end and, like -1, falls back to "wheel01".
    const std::vector<NameCase> cases = {
        {0, "wheel01", 0}, {8, "wheel09", 0}, {41, "wheel42", 0}, {42, "wheel01", 1}, {-1, "wheel01", 1},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.wheel);
        // A new capture for each row starts its count at zero.
        engine::LogCapture capture;
        EXPECT_EQ(WHEEL_SPECS::GetWheelTextureName(c.wheel), c.texture);
        EXPECT_EQ(WHEEL_SPECS::GetWheelMaskTextureName(c.wheel), std::string(c.texture) + "_mask");
        // The texture name and the mask name are looked up separately and each warns, so a row
        // with warnings = 1 expects 2 messages.
        EXPECT_EQ(capture.Count(LogLevel::Warning), 2u * static_cast<std::size_t>(c.warnings));
    }
}

} // namespace
