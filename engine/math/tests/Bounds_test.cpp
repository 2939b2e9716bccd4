/*
 * Tests an axis-aligned box built from a centre and a full size: its corners, growth, overlap, ray
 * hits and nearest points. The fixture's box is const and built afresh for each test, so tests
 * that grow a box work on a copy. Expected corners are centre plus or minus half the size, for
 * example 1 - 4 / 2 = -1 on x.
 */
#include "engine/math/Bounds.h"

#include "engine/math/tests/MathExpect.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

class BoundsTest : public ::testing::Test {
protected:
    // Spans (-1, 0, 2) to (3, 2, 4).
    const Bounds box{Vector3(1.0f, 1.0f, 3.0f), Vector3(4.0f, 2.0f, 2.0f)};
};

TEST_F(BoundsTest, SizeMinAndMax) {
    EXPECT_EQ(box.extents, Vector3(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(box.Size(), Vector3(4.0f, 2.0f, 2.0f));
    EXPECT_EQ(box.Min(), Vector3(-1.0f, 0.0f, 2.0f));
    EXPECT_EQ(box.Max(), Vector3(3.0f, 2.0f, 4.0f));

    Bounds b;
    b.SetMinMax(Vector3(-1.0f, 0.0f, 2.0f), Vector3(3.0f, 2.0f, 4.0f));
    EXPECT_EQ(b, box);
    // Resizing keeps the centre at (1, 1, 3), so the new minimum is one unit below it on each
    // axis.
    b.SetSize(Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(b.center, box.center);
    EXPECT_EQ(b.Min(), Vector3(0.0f, 0.0f, 2.0f));
}

TEST_F(BoundsTest, EncapsulateAndExpandGrowJustEnough) {
    Bounds b = box;
    b.Encapsulate(Vector3(5.0f, 1.0f, 3.0f));
    EXPECT_EQ(b.Min(), Vector3(-1.0f, 0.0f, 2.0f));
    EXPECT_EQ(b.Max(), Vector3(5.0f, 2.0f, 4.0f));
    b.Encapsulate(Vector3(0.0f, 1.0f, 3.0f)); // already inside
    EXPECT_EQ(b.Max(), Vector3(5.0f, 2.0f, 4.0f));
    // Spans (-1, -6, -1) to (1, -4, 1), so it pulls the minimum down on y and z and leaves the
    // maximum alone.
    b.Encapsulate(Bounds(Vector3(0.0f, -5.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f)));
    EXPECT_EQ(b.Min(), Vector3(-1.0f, -6.0f, -1.0f));
    EXPECT_EQ(b.Max(), Vector3(5.0f, 2.0f, 4.0f));

    Bounds grown = box;
    // The amount is added to the full size, not to each side: 4 + 2 = 6, and each face moves out
    // by 1.
    grown.Expand(2.0f);
    EXPECT_EQ(grown.Size(), Vector3(6.0f, 4.0f, 4.0f));
    EXPECT_EQ(grown.center, box.center);
    grown.Expand(Vector3(0.0f, -4.0f, 0.0f));
    EXPECT_EQ(grown.Size(), Vector3(6.0f, 0.0f, 4.0f));
}

TEST_F(BoundsTest, ContainsIncludesTheSurface) {
    EXPECT_TRUE(box.Contains(box.center));
    EXPECT_TRUE(box.Contains(box.Min()));
    EXPECT_TRUE(box.Contains(box.Max()));
    EXPECT_TRUE(box.Contains(Vector3(3.0f, 1.0f, 3.0f)));
    EXPECT_FALSE(box.Contains(Vector3(3.001f, 1.0f, 3.0f)));
    EXPECT_FALSE(box.Contains(Vector3(1.0f, 1.0f, 1.999f)));
}

TEST_F(BoundsTest, IntersectsCountsTouching) {
    EXPECT_TRUE(box.Intersects(Bounds(Vector3(4.0f, 1.0f, 3.0f), Vector3(2.0f, 2.0f, 2.0f)))); // shares x = 3
    EXPECT_TRUE(box.Intersects(Bounds(box.center, Vector3(0.1f, 0.1f, 0.1f))));
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(4.01f, 1.0f, 3.0f), Vector3(2.0f, 2.0f, 2.0f))));
    // This box starts at y = 4, above the top at 2; a gap on one axis is enough, although x and z
    // overlap.
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(1.0f, 5.0f, 3.0f), Vector3(2.0f, 2.0f, 2.0f))));
}

TEST_F(BoundsTest, IntersectRay) {
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // Distances are in world units whatever the direction's length: forward * 3 still gives 4, and
    // the diagonal gives 2 * sqrt(2).
    const std::vector<Case> cases = {
        {Ray(Vector3(-5.0f, 1.0f, 3.0f), Vector3::right), true, 4.0f},
        {Ray(Vector3(1.0f, 1.0f, -2.0f), Vector3::forward * 3.0f), true, 4.0f},
        {Ray(Vector3(-3.0f, 2.0f, 0.0f), Vector3(1.0f, 0.0f, 1.0f)), true, 2.828427f}, // enters at the corner edge
        {Ray(box.center, Vector3::up), true, 0.0f},                                      // from inside
        {Ray(Vector3(-5.0f, 1.0f, 3.0f), Vector3::left), false, 0.0f},                   // pointing away
        {Ray(Vector3(-5.0f, 3.0f, 3.0f), Vector3::right), false, 0.0f},                  // parallel, above
        {Ray(Vector3(-5.0f, 1.0f, 3.0f), Vector3(1.0f, 1.0f, 0.0f)), false, 0.0f},       // passes over
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that a miss writes 0 instead of leaving the variable untouched.
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.ray;
        EXPECT_NEAR(distance, c.distance, 1e-5f) << c.ray;
    }
}

TEST_F(BoundsTest, ClosestPointAndDistance) {
    EXPECT_EQ(box.ClosestPoint(Vector3(1.0f, 1.5f, 3.0f)), Vector3(1.0f, 1.5f, 3.0f));
    EXPECT_EQ(box.ClosestPoint(Vector3(10.0f, 1.0f, 3.0f)), Vector3(3.0f, 1.0f, 3.0f));
    EXPECT_EQ(box.ClosestPoint(Vector3(-4.0f, -4.0f, 3.0f)), Vector3(-1.0f, 0.0f, 3.0f));
    // The nearest point is (-1, 0, 3), so the result is 3 * 3 + 4 * 4 = 25.
    EXPECT_EQ(box.SqrDistance(Vector3(-4.0f, -4.0f, 3.0f)), 25.0f);
    EXPECT_EQ(box.SqrDistance(box.center), 0.0f);
}

} // namespace
} // namespace engine
