/*
 * Fixes the plane's sign conventions and what follows from them. Winding order or a given vector
 * sets the normal, and distance is the offset that makes dot(normal, point) + distance zero on the
 * plane. Side tests, closest points, ray hits and flipping are then checked against that signed
 * value.
 */
#include "engine/math/Plane.h"

#include "engine/math/tests/MathExpect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Plane, ThreePointsRunClockwiseSeenFromThePositiveSide) {
    // Seen from above (+Y): origin, then ahead (+Z), then to the right (+X) is clockwise.
    const Plane floor(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(floor.normal, Vector3::up);
    EXPECT_EQ(floor.distance, 0.0f);
    // The normal points down, so its dot with (0, 3, 0) is -3 and the distance must be +3.
    const Plane ceiling(Vector3(0, 3, 0), Vector3(1, 3, 0), Vector3(0, 3, 1));
    EXPECT_EQ(ceiling.normal, Vector3::down);
    EXPECT_FLOAT_EQ(ceiling.distance, 3.0f);
}

TEST(Plane, ConstructorsNormaliseTheNormal) {
    const Plane p(Vector3(0, 5, 0), Vector3(7, 2, -3));
    EXPECT_EQ(p.normal, Vector3::up);
    EXPECT_FLOAT_EQ(p.distance, -2.0f);
    // The normal is divided by its length of 5, but the distance is kept as given, not rescaled
    // with it.
    const Plane q(Vector3(3, 0, 4), 1.5f);
    EXPECT_EQ(q.normal, Vector3(0.6f, 0, 0.8f));
    EXPECT_EQ(q.distance, 1.5f);
}

TEST(Plane, SignedDistanceAndSides) {
    const Plane p(Vector3::up, Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(5, 7, 1)), 5.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(5, -1, 1)), -3.0f);
    EXPECT_TRUE(p.GetSide(Vector3(0, 3, 0)));
    EXPECT_FALSE(p.GetSide(Vector3(0, 1, 0)));
    EXPECT_FALSE(p.GetSide(Vector3(0, 2, 0))); // on the plane is not the positive side
    EXPECT_TRUE(p.SameSide(Vector3(0, 3, 0), Vector3(9, 30, -9)));
    EXPECT_FALSE(p.SameSide(Vector3(0, 3, 0), Vector3(0, 1, 0)));
    EXPECT_EQ(p.ClosestPointOnPlane(Vector3(4, 9, -1)), Vector3(4, 2, -1));
}

TEST(Plane, RaycastReportsTheDistanceAlongTheRay) {
    const Plane p(Vector3::up, Vector3(0, 2, 0));
    float enter = 0.0f;
    EXPECT_TRUE(p.Raycast(Ray(Vector3(0, 10, 0), Vector3(0, -2, 0)), enter));
    // The height drops from 10 to 2, giving 8 although the direction was passed with length 2:
    // enter measures world units, not multiples of that vector.
    EXPECT_FLOAT_EQ(enter, 8.0f);
    EXPECT_TRUE(p.Raycast(Ray(Vector3(0, 0, 0), Vector3(0, 1, 1)), enter)); // from below, slanted
    // Climbing 2 units at 45 degrees takes 2 * sqrt(2) along the ray.
    EXPECT_NEAR(enter, 2.828427f, 1e-5f);
    EXPECT_FALSE(p.Raycast(Ray(Vector3(0, 10, 0), Vector3::up), enter)); // pointing away
    // enter is written even when the result is false; the negative value says the plane lies
    // behind the origin.
    EXPECT_FLOAT_EQ(enter, -8.0f);
    EXPECT_FALSE(p.Raycast(Ray(Vector3(0, 10, 0), Vector3::right), enter)); // parallel
    // A parallel ray resets enter to 0, replacing the -8 left by the previous call.
    EXPECT_EQ(enter, 0.0f);
}

TEST(Plane, FlipKeepsThePointsAndSwapsTheSides) {
    Plane p(Vector3::up, Vector3(0, 2, 0));
    p.Flip();
    EXPECT_EQ(p.normal, Vector3::down);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(1, 2, 1)), 0.0f);
    // The origin lies below the plane, which became the positive side.
    EXPECT_TRUE(p.GetSide(Vector3(0, 0, 0)));
}

} // namespace
} // namespace engine
