/*
 * Checks a rectangle stored as a corner plus a size. Points on the minimum edges belong to it and
 * points on the maximum edges do not, which lets adjoining tiles share an edge without both
 * claiming it. The setters are checked for which edge or corner they hold still.
 */
#include "engine/math/Rect.h"

#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(Rect, ContainsIsHalfOpen) {
    const Rect r(0.0f, 0.0f, 10.0f, 5.0f);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{0.0f, 0.0f}, true},        {{5.0f, 2.5f}, true},    {{9.999f, 4.999f}, true},
        {{10.0f, 0.0f}, false},      {{0.0f, 5.0f}, false},   {{10.0f, 5.0f}, false},
        {{-0.001f, 0.0f}, false},    {{3.0f, -0.001f}, false}, {{20.0f, 2.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
    }
}

TEST(Rect, TilesClaimEachEdgePointOnce) {
    const Rect left(0.0f, 0.0f, 1.0f, 1.0f);
    const Rect right(1.0f, 0.0f, 1.0f, 1.0f);
    // The shared edge x = 1 is the left tile's maximum and the right tile's minimum, so exactly
    // one claims it. The values stop short of y = 1, which is outside both.
    for (const float y : {0.0f, 0.5f, 0.999f}) {
        const Vector2 onEdge(1.0f, y);
        EXPECT_NE(left.Contains(onEdge), right.Contains(onEdge)) << y;
    }
    // A Vector3 point is tested by its x and y.
    EXPECT_TRUE(right.Contains(Vector3(1.5f, 0.5f, -100.0f)));
}

TEST(Rect, EdgeSettersKeepTheOppositeEdge) {
    Rect r = Rect::MinMaxRect(1.0f, 2.0f, 5.0f, 10.0f);
    EXPECT_EQ(r, Rect(1.0f, 2.0f, 4.0f, 8.0f));
    // The right edge stays at 5, so the width shrinks from 4 to 3.
    r.SetXMin(2.0f);
    EXPECT_EQ(r.XMax(), 5.0f);
    EXPECT_EQ(r.width, 3.0f);
    r.SetYMax(12.0f);
    EXPECT_EQ(r.YMin(), 2.0f);
    EXPECT_EQ(r.height, 10.0f);
    // Raising the bottom edge to 4 leaves height 12 - 4 = 8, and moving the right edge to 4 leaves
    // width 2.
    r.SetYMin(4.0f);
    r.SetXMax(4.0f);
    EXPECT_EQ(r, Rect(2.0f, 4.0f, 2.0f, 8.0f));
}

TEST(Rect, CenterSizeAndPosition) {
    Rect r(1.0f, 2.0f, 4.0f, 6.0f);
    EXPECT_EQ(r.Center(), Vector2(3.0f, 5.0f));
    r.SetCenter(Vector2(0.0f, 0.0f));
    EXPECT_EQ(r, Rect(-2.0f, -3.0f, 4.0f, 6.0f));
    // Resizing holds the minimum corner still, not the centre.
    r.SetSize(Vector2(1.0f, 1.0f));
    EXPECT_EQ(r.Position(), Vector2(-2.0f, -3.0f));
    r.SetPosition(Vector2(7.0f, 8.0f));
    EXPECT_EQ(r, Rect(Vector2(7.0f, 8.0f), Vector2(1.0f, 1.0f)));
    EXPECT_NE(r, Rect(7.0f, 8.0f, 1.0f, 1.5f));
}

TEST(Rect, OverlapsNeedsSharedInterior) {
    const Rect r(0.0f, 0.0f, 2.0f, 2.0f);
    EXPECT_TRUE(r.Overlaps(Rect(1.0f, 1.0f, 2.0f, 2.0f)));
    // A rectangle fully inside another overlaps it even though no edges cross.
    EXPECT_TRUE(r.Overlaps(Rect(0.5f, 0.5f, 0.5f, 0.5f)));
    EXPECT_FALSE(r.Overlaps(Rect(2.0f, 0.0f, 1.0f, 1.0f))); // touching edges
    EXPECT_FALSE(r.Overlaps(Rect(0.0f, 3.0f, 1.0f, 1.0f)));
}

} // namespace
} // namespace engine
