/*
 * Sets a progress bar's value directly and by message, and checks that it is clamped to 0..1 and
 * that the fill grows rightwards from a fixed left edge.
 */
#include "engine/ui/ProgressBar.h"

#include "fixtures/UiTest.h"

#include "engine/core/Log.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::LogLevel;
using engine::ProgressBar;
using engine::Rect;

class ProgressBarTest : public uitest::UiTest {};

TEST_F(ProgressBarTest, TheFillIsClampedAndFillsFromTheLeftEdge) {
    ProgressBar* bar = Make<ProgressBar>("THROTTLEBAR_A");
    bar->SetSize(4.0f, 1.0f);
    struct Case {
        float set;
        float value;
    };
    for (const Case& c : std::vector<Case>{{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {1.0f, 1.0f}}) {
        SCOPED_TRACE(c.set);
        bar->SetValue(c.set);
        EXPECT_EQ(bar->Value(), c.value);
        // The bar is centred on its origin, so its left edge is at x -2: a value of 0.25 fills a
        // width of 1, up to x -1.
        EXPECT_EQ(bar->FilledRect(), Rect(-2.0f, -0.5f, 4.0f * c.value, 1.0f));
    }
    bar->GetGameObject()->SendMessage("SetValue", 0.5f);
    EXPECT_EQ(bar->Value(), 0.5f);
    // NaN cannot be clamped, so it is refused with a warning and the 0.5 stays.
    bar->SetValue(NAN);
    EXPECT_EQ(bar->Value(), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

} // namespace
