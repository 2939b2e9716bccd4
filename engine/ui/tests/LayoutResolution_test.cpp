/*
 * Checks the static mapping from a screen size in pixels to the name of a layout family, first
 * over a table of sizes and then for sizes that are not positive.
 */
#include "engine/ui/LayoutResolution.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LayoutResolution;

TEST(LayoutResolutionTest, TheScreenSizeChoosesTheLayoutFamily) {
    struct Case {
        int width, height;
        std::string expected;
    };
    // Shape alone does not decide: 480 x 320 and 960 x 640 are both 3:2 yet keep their own names,
    // while 2048 x 1536 and 400 x 300 are both 4:3 and share 1024.
    const std::vector<Case> cases = {
        {480, 320, "480"},    {960, 640, "960"},    {640, 960, "960"},    {1024, 768, "1024"},
        {2048, 1536, "1024"}, {1136, 640, "1136"},  {1920, 1080, "1136"}, {827, 480, "827"},
        {1280, 760, "1280"},  {1920, 1200, "1280"}, {800, 480, "1280"},   {400, 300, "1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(LayoutResolution::ForScreen(c.width, c.height), c.expected);
    }
}

TEST(LayoutResolutionTest, ANonSizeFallsBackWithAWarning) {
    engine::LogCapture log;
    EXPECT_EQ(LayoutResolution::ForScreen(0, 720), "960");
    EXPECT_EQ(LayoutResolution::ForScreen(1280, -1), "960");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

} // namespace
