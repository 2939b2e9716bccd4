/*
 * Checks 3D vector arithmetic, angles, projections, interpolation and damping under left-handed
 * axes. Most results are compared with operator==, which itself tolerates tiny differences, so
 * tests needing a different margin use VectorNear or compare single components. Functions that
 * take references, such as SmoothDamp and OrthoNormalize, change their arguments, and some tests
 * feed those changed values into a later call.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"
#include "engine/math/tests/MathExpect.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

using test::VectorNear;

TEST(Vector3, EqualityToleratesDifferencesBelowOneHundredThousandth) {
    const Vector3 v(1.0f, 2.0f, 3.0f);
    // The difference of 5e-6 is under the limit of 1e-5, while the 2e-5 on the next line is over
    // it.
    EXPECT_TRUE(v == Vector3(1.0f, 2.0f, 3.000005f));
    EXPECT_FALSE(v == Vector3(1.0f, 2.0f, 3.00002f));
    EXPECT_TRUE(v != Vector3(1.00002f, 2.0f, 3.0f));
}

TEST(Vector3, NormalizedGivesZeroForTinyVectors) {
    EXPECT_EQ(Vector3(3.0f, 4.0f, 0.0f).Normalized(), Vector3(0.6f, 0.8f, 0.0f));
    EXPECT_EQ(Vector3(3.0f, 4.0f, 0.0f).Magnitude(), 5.0f);
    const Vector3 tiny = Vector3(1e-6f, 0.0f, 0.0f).Normalized();
    // The component is compared directly because operator== would also accept the untouched 1e-6
    // as zero.
    EXPECT_EQ(tiny.x, 0.0f);
    Vector3 v(0.0f, 0.0f, -7.0f);
    v.Normalize();
    EXPECT_EQ(v, Vector3::back);
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    // Swapping the arguments reverses the result, here from forward to back.
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
}

TEST(Vector3, AnglesInDegrees) {
    struct Case {
        Vector3 from, to, axis;
        float unsignedAngle, signedAngle;
    };
    // A positive signed angle is a positive turn about the axis. From (1, 1, 0) to right about
    // forward is clockwise in the x-y plane, hence -45. A zero vector gives 0 for both angles.
    const std::vector<Case> cases = {
        {Vector3::forward, Vector3::right, Vector3::up, 90.0f, 90.0f},
        {Vector3::right, Vector3::forward, Vector3::up, 90.0f, -90.0f},
        {Vector3::up, Vector3::forward, Vector3::right, 90.0f, 90.0f},
        {Vector3(1, 1, 0), Vector3::right * 5.0f, Vector3::forward, 45.0f, -45.0f},
        {Vector3::up, Vector3::down, Vector3::right, 180.0f, 180.0f},
        {Vector3::zero, Vector3::up, Vector3::right, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.unsignedAngle, 1e-4f) << c.from << " " << c.to;
        EXPECT_NEAR(std::fabs(Vector3::SignedAngle(c.from, c.to, c.axis)), std::fabs(c.signedAngle), 1e-4f);
        // Opposite vectors have a zero cross product, so nothing decides the sign and both 180 and
        // -180 are acceptable. Only the magnitude is checked for them.
        if (c.signedAngle != 180.0f) {
            EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-4f) << c.from << " " << c.to;
        }
    }
}

TEST(Vector3, ProjectionAndReflection) {
    const Vector3 v(1.0f, 2.0f, 3.0f);
    // The length of the second vector must cancel out: projecting on up * 5 still gives (0, 2, 0).
    // The projection and the plane remainder on the next line add up to v.
    EXPECT_EQ(Vector3::Project(v, Vector3::up * 5.0f), Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up * 5.0f), Vector3(1.0f, 0.0f, 3.0f));
    // Projecting onto a zero vector would divide by its squared length of 0; the result is zero
    // instead.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::Reflect(Vector3(1.0f, -1.0f, 0.5f), Vector3::up), Vector3(1.0f, 1.0f, 0.5f));
    EXPECT_EQ(Vector3::Scale(v, Vector3(2.0f, 0.0f, -1.0f)), Vector3(2.0f, 0.0f, -3.0f));
    EXPECT_EQ(Vector3::Min(v, Vector3(0.0f, 5.0f, 3.0f)), Vector3(0.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector3::Max(v, Vector3(0.0f, 5.0f, 3.0f)), Vector3(1.0f, 5.0f, 3.0f));
}

TEST(Vector3, LengthLimitingMoves) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(0.0f, 0.0f, 10.0f), 3.0f), Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(0.0f, 0.0f, 10.0f), 30.0f), Vector3(0.0f, 0.0f, 10.0f));
    // The length 5 is cut to 2.5, which halves each component and keeps the direction.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3.0f, 4.0f, 0.0f), 2.5f), Vector3(1.5f, 2.0f, 0.0f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3.0f, 4.0f, 0.0f), 6.0f), Vector3(3.0f, 4.0f, 0.0f));
    // A negative limit is treated as 0. Scaling by it directly would reverse the vector.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3.0f, 4.0f, 0.0f), -1.0f), Vector3::zero);
    EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3::one, 2.0f), Vector3::one);
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero, Vector3::one, 2.0f), Vector3::one * 2.0f);
}

TEST(Vector3, SlerpTurnsTheDirectionAndLerpsTheLength) {
    // The direction turns halfway, to 45 degrees, while the length goes from 2 and 4 to 3. A
    // straight blend would give (1, 0, 2), with length about 2.24.
    const Vector3 half = Vector3::Slerp(Vector3::right * 2.0f, Vector3::forward * 4.0f, 0.5f);
    EXPECT_TRUE(VectorNear(half, Vector3(1.0f, 0.0f, 1.0f).Normalized() * 3.0f));
    const Vector3 third = Vector3::Slerp(Vector3::right, Vector3::forward, 1.0f / 3.0f);
    EXPECT_NEAR(Vector3::Angle(third, Vector3::right), 30.0f, 1e-3f);
    EXPECT_EQ(Vector3::Slerp(Vector3::right, Vector3::forward, 2.0f), Vector3::forward);
    // At t = 2 the 90 degree turn doubles to 180, which takes right to left.
    EXPECT_TRUE(VectorNear(Vector3::SlerpUnclamped(Vector3::right, Vector3::forward, 2.0f), Vector3::left));

    // Opposite directions still turn through a perpendicular.
    const Vector3 across = Vector3::Slerp(Vector3::right, Vector3::left * 3.0f, 0.5f);
    // Many perpendiculars are equally valid here, so only the length, (1 + 3) / 2 = 2, and the
    // right angle are checked.
    EXPECT_NEAR(across.Magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(across, Vector3::right), 0.0f, 1e-5f);
}

TEST(Vector3, RotateTowardsLimitsAngleAndLength) {
    // The angle limit is in radians, unlike the degrees used by Angle. The direction turns 45 of
    // the 90 degrees, and the length may grow by 1, from 1 to 2 on its way to 3.
    const Vector3 step = Vector3::RotateTowards(Vector3::forward, Vector3::right * 3.0f, Mathf::PI / 4.0f, 1.0f);
    EXPECT_TRUE(VectorNear(step, Vector3(1.0f, 0.0f, 1.0f).Normalized() * 2.0f));
    // Both limits exceed what is left, so the target is reached exactly.
    EXPECT_EQ(Vector3::RotateTowards(Vector3::forward, Vector3::right * 3.0f, 10.0f, 10.0f), Vector3::right * 3.0f);
    // A negative angle turns away and stops at the opposite direction.
    const Vector3 away = Vector3::RotateTowards(Vector3::forward, Vector3::right, -10.0f, 0.0f);
    EXPECT_TRUE(VectorNear(away, Vector3::left));
}

TEST(Vector3, SmoothDampCapsTheTotalSpeedNotEachComponent) {
    const Vector3 target(30.0f, 40.0f, 0.0f); // 50 away
    Vector3 velocity;
    const Vector3 result = Vector3::SmoothDamp(Vector3::zero, target, velocity, 1.0f, 5.0f, 0.1f);
    // Same as the scalar damp along the direction of travel.
    float scalarVelocity = 0.0f;
    // Capping each component at 5 would allow a combined speed of up to about 7.07, so the result
    // would differ from this scalar run.
    const float distance = Mathf::SmoothDamp(0.0f, 50.0f, scalarVelocity, 1.0f, 5.0f, 0.1f);
    EXPECT_TRUE(VectorNear(result, target.Normalized() * distance));
    EXPECT_TRUE(VectorNear(velocity, target.Normalized() * scalarVelocity));

    // The start is 0.01 short of the target and moving towards it at 100 per second, so an
    // unchecked step would overshoot. The call has to stop on the target and clear the velocity;
    // Infinity removes the speed cap.
    velocity = Vector3(0.0f, 0.0f, 100.0f);
    EXPECT_EQ(Vector3::SmoothDamp(Vector3(0.0f, 0.0f, 9.99f), Vector3::forward * 10.0f, velocity, 1.0f,
                                  Mathf::Infinity, 0.1f),
              Vector3::forward * 10.0f);
    EXPECT_EQ(velocity, Vector3::zero);
}

TEST(Vector3, OrthoNormalizeBuildsAUnitPerpendicularPair) {
    Vector3 normal(0.0f, 2.0f, 0.0f);
    Vector3 tangent(1.0f, 1.0f, 0.0f);
    // The first vector keeps its direction and is only scaled to unit length. The second loses its
    // part along the first: (1, 1, 0) becomes (1, 0, 0).
    Vector3::OrthoNormalize(normal, tangent);
    EXPECT_EQ(normal, Vector3::up);
    EXPECT_EQ(tangent, Vector3::right);

    Vector3 parallel = Vector3::up * 3.0f;
    // Removing the shared part from a parallel vector leaves nothing, so a perpendicular has to be
    // chosen. The choice is open, and only unit length and the right angle are checked.
    Vector3::OrthoNormalize(normal, parallel);
    EXPECT_NEAR(parallel.Magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(Vector3::Dot(parallel, normal), 0.0f, 1e-6f);
}

TEST(Vector3, ConversionsIndexingAndPrinting) {
    // Copy initialisation compiles only while the conversion is implicit, so this line also
    // protects that. Going to three components sets z to 0; going back drops it.
    const Vector3 fromTwo = Vector2(1.0f, 2.0f);
    EXPECT_EQ(fromTwo, Vector3(1.0f, 2.0f, 0.0f));
    const Vector2 toTwo = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(toTwo, Vector2(1.0f, 2.0f));

    Vector3 v(1.0f, 2.0f, 3.0f);
    v[2] = 9.0f;
    EXPECT_EQ(v.z, 9.0f);
    // The cast selects the const overload of the index operator, which v itself would not use.
    EXPECT_EQ(static_cast<const Vector3&>(v)[1], 2.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);

    std::ostringstream text;
    text << Vector3(1.0f, -2.5f, 3.0f);
    // Whole numbers print without a decimal point, as the stream's default float format does.
    EXPECT_EQ(text.str(), "(1, -2.5, 3)");
}

TEST(Vector3, ArithmeticOperators) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(v + Vector3::one, Vector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(v - Vector3::one, Vector3(0.0f, 1.0f, 2.0f));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v / 2.0f, Vector3(0.5f, 1.0f, 1.5f));
    EXPECT_EQ(-v, Vector3(-1.0f, -2.0f, -3.0f));
    // The steps run (2, 3, 4), then (4, 6, 8), then (3, 5, 7), and the division by 3 gives the
    // expected vector.
    v += Vector3::one;
    v *= 2.0f;
    v -= Vector3::one;
    v /= 3.0f;
    EXPECT_EQ(v, Vector3(1.0f, 5.0f / 3.0f, 7.0f / 3.0f));
}

} // namespace
} // namespace engine
