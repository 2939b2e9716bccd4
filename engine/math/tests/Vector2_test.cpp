/*
 * Checks the planar vector helpers with 3-4-5 triangles and axis directions whose results can be
 * worked out by hand. Damping is compared with the scalar version in Mathf, which the vector
 * version has to match along the line to the target.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

TEST(Vector2, SignedAngleIsPositiveCounterClockwise) {
    struct Case {
        Vector2 from, to;
        float expected;
    };
    // The vector (-1, -1) points at 225 degrees, and the shorter way from right is clockwise,
    // giving -135. A zero vector has no direction and yields 0.
    const std::vector<Case> cases = {
        {Vector2::right, Vector2::up, 90.0f},
        {Vector2::up, Vector2::right, -90.0f},
        {Vector2::right, Vector2(-1.0f, -1.0f), -135.0f},
        {Vector2::right * 3.0f, Vector2::right, 0.0f},
        {Vector2::zero, Vector2::up, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.expected, 1e-4f) << c.from << " " << c.to;
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), std::fabs(c.expected), 1e-4f) << c.from << " " << c.to;
    }
}

TEST(Vector2, LengthAndDirectionHelpers) {
    EXPECT_EQ(Vector2(3.0f, 4.0f).Magnitude(), 5.0f);
    EXPECT_EQ(Vector2(3.0f, 4.0f).Normalized(), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2(0.0f, 1e-6f).Normalized(), Vector2::zero);
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(3.0f, 4.0f), 1.0f), Vector2(0.6f, 0.8f));
    // The target is 5 away, so a step of 2.5 covers half of each component.
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(3.0f, 4.0f), 2.5f), Vector2(1.5f, 2.0f));
    EXPECT_EQ(Vector2::Reflect(Vector2(1.0f, -2.0f), Vector2::up), Vector2(1.0f, 2.0f));
    // Lerp clamps t, so -1 gives the start point.
    EXPECT_EQ(Vector2::Lerp(Vector2::zero, Vector2::one, -1.0f), Vector2::zero);
    EXPECT_EQ(Vector2::Distance(Vector2::zero, Vector2(3.0f, 4.0f)), 5.0f);
}

TEST(Vector2, SmoothDampFollowsTheScalarAlongTheLine) {
    const Vector2 target(6.0f, 8.0f); // 10 away
    Vector2 velocity;
    // velocity is read and updated by the call, so both it and the position are compared. Limiting
    // speed on each axis separately would bend the path away from the line.
    const Vector2 result = Vector2::SmoothDamp(Vector2::zero, target, velocity, 0.5f, 4.0f, 0.05f);
    float scalarVelocity = 0.0f;
    const float distance = Mathf::SmoothDamp(0.0f, 10.0f, scalarVelocity, 0.5f, 4.0f, 0.05f);
    EXPECT_EQ(result, target.Normalized() * distance);
    EXPECT_EQ(velocity, target.Normalized() * scalarVelocity);
}

TEST(Vector2, IndexOutOfRangeThrows) {
    Vector2 v(1.0f, 2.0f);
    v[0] = 5.0f;
    EXPECT_EQ(v.x, 5.0f);
    // Index 2 is the first one past the end, and it throws instead of reading beyond y.
    EXPECT_THROW(v[2], std::out_of_range);
}

} // namespace
} // namespace engine
