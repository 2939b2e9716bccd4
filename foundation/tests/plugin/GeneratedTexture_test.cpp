/*
 * Builds generated textures and checks two things about them: when they count as equal to a
 * requested size and colour, and what size the engine texture behind them gets. The parameterised
 * cases compare one fixed texture with varying requests. The plain tests read the size back, once
 * for a valid request and once for one below a pixel.
 */
#include "foundation/plugin/GeneratedTexture.h"

#include "engine/core/Log.h"
#include "engine/data/Texture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Color;
using Generated = VxPlugin::VxUtils::GeneratedTexture;

struct EqualsCase {
    const char* name;
    int width;
    int height;
    Color color;
    bool equal;
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const EqualsCase& c, std::ostream* os) { *os << c.name; }

class GeneratedTextureTest : public ::testing::TestWithParam<EqualsCase> {};

TEST_P(GeneratedTextureTest, EqualsComparesBothSizesAndTheColour) {
    // Each unequal case below changes one aspect of this texture, so a false result can be traced
    // to that aspect.
    const Generated texture(600, 1, Color(0.0f, 0.0f, 0.0f, 0.7f));
    const EqualsCase& c = GetParam();
    EXPECT_EQ(texture.Equals(c.width, c.height, c.color), c.equal);
}

// The second case is off by 0.000001 in blue and still equal, which an exact float comparison
// would reject. SwappedSizes has the same 600 pixels in total, so width and height must each be
// compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratedTextureTest,
    ::testing::Values(EqualsCase{"Same", 600, 1, Color(0.0f, 0.0f, 0.0f, 0.7f), true},
                      EqualsCase{"WithinColourTolerance", 600, 1, Color(0.0f, 0.0f, 0.000001f, 0.7f), true},
                      EqualsCase{"OtherAlpha", 600, 1, Color(0.0f, 0.0f, 0.0f, 0.5f), false},
                      EqualsCase{"OtherWidth", 601, 1, Color(0.0f, 0.0f, 0.0f, 0.7f), false},
                      EqualsCase{"SwappedSizes", 1, 600, Color(0.0f, 0.0f, 0.0f, 0.7f), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratedTextureSize, TextureHasTheRequestedSize) {
    const Generated texture(600, 1, Color::black);
    // Stops the test on null, because the next lines dereference the pointer.
    ASSERT_NE(texture.GetTexture(), nullptr);
    EXPECT_EQ(texture.GetTexture()->Width(), 600);
    EXPECT_EQ(texture.GetTexture()->Height(), 1);
}

TEST(GeneratedTextureSize, SizeBelowOnePixelWarnsAndMakesOnePixel) {
    // Must exist before the texture is built, or a warning logged during construction would be
    // missed.
    engine::LogCapture log;
    const Generated texture(0, -3, Color::white);
    EXPECT_EQ(texture.GetTexture()->Width(), 1);
    EXPECT_EQ(texture.GetTexture()->Height(), 1);
    EXPECT_TRUE(texture.Equals(0, -3, Color::white)) << "compared by the requested size";
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "GeneratedTexture: height -3 is below 1 pixel; using 1"));
}

} // namespace
