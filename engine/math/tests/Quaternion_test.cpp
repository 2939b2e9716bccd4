/*
 * Checks rotations mostly by what they do to vectors, and by comparing one construction with
 * another: Euler angles, angle and axis, look direction, from-to pairs and interpolation. Two
 * comparisons are in use: operator== tells a quaternion from its negation, while SameRotation
 * serves where only the resulting turn matters. Degenerate input such as zero vectors, zero
 * quaternions and parallel directions has defined results, often the identity. One test draws its
 * rotations from the shared random generator and seeds it first.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Random.h"
#include "engine/math/tests/MathExpect.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using test::SameRotation;
using test::VectorNear;

// Negating all four components leaves the rotation unchanged, because each component enters the
// rotation formula in products of two. The equality and interpolation tests use this to feed in
// the other form of a rotation.
Quaternion Negated(const Quaternion& q) {
    return Quaternion(-q.x, -q.y, -q.z, -q.w);
}

TEST(Quaternion, LeftHandedAnchors) {
    // These axis turns fix the sign of every angle: positive yaw goes right, positive pitch tips
    // the nose down, and positive roll takes up to the left.
    EXPECT_EQ(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::forward, Vector3::right);
    EXPECT_EQ(Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::forward, Vector3::down);
    EXPECT_EQ(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::up, Vector3::left);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(Quaternion::Euler(10.0f, 20.0f, 30.0f).EulerAngles(), Vector3(10.0f, 20.0f, 30.0f));
    // Angles are reported from 0 up to 360, so -10 reads back as 350.
    EXPECT_NEAR(Quaternion::Euler(-10.0f, 0.0f, 0.0f).EulerAngles().x, 350.0f, 1e-4f);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // The rightmost factor acts first, so the vector rolls about z, then pitches about x, then
    // yaws about y.
    const Quaternion expected = Quaternion::AngleAxis(20.0f, Vector3::up) * Quaternion::AngleAxis(10.0f, Vector3::right) *
                                Quaternion::AngleAxis(30.0f, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(10.0f, 20.0f, 30.0f), expected));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(Vector3(10.0f, 20.0f, 30.0f)), expected));

    Quaternion q;
    q.SetEulerAngles(Vector3(10.0f, 20.0f, 30.0f));
    EXPECT_TRUE(SameRotation(q, expected));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 euler;
        Vector3 expected; // in [0, 360)
    };
    // At x = 90, y and z turn about the same line and only their difference survives: 30 - 20 =
    // 10. At x = -90 it is their sum, 30 + 20 = 50. The results put z at 0 to make the answer
    // unique.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{45, 0, 0}, {45, 0, 0}},
        {{0, 270, 0}, {0, 270, 0}},
        {{0, 0, -90}, {0, 0, 270}},
        {{350, 10, 20}, {350, 10, 20}},
        {{-45, -120, 200}, {315, 240, 200}},
        {{89, 30, 40}, {89, 30, 40}},
        {{271, 100, 359}, {271, 100, 359}},
        {{360, 720, -360}, {0, 0, 0}},
        // x beyond +-90 comes back as the equivalent triple (180 - x, y + 180, z + 180).
        {{120, 10, 20}, {60, 190, 200}},
        // At x = +-90 the whole turn about the vertical goes into y.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Vector3 angles = q.EulerAngles();
        EXPECT_TRUE(VectorNear(angles, c.expected, 2e-3f)) << "Euler" << c.euler;
        // Rebuilding the rotation also guards the table, since an expected triple that described a
        // different turn would fail here.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 2e-3)) << "Euler" << c.euler;
    }
}

TEST(Quaternion, EulerAnglesRebuildAnyRotation) {
    // A fixed seed makes a failing rotation come up again on the next run.
    Random::InitState(1234);
    for (int i = 0; i < 2000; ++i) {
        const Quaternion q = Random::RotationUniform();
        const Vector3 angles = q.EulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_GE(angles[axis], 0.0f) << q;
            // The upper bound is strict: a full turn has to wrap to 0. ASSERT ends the test at the
            // first bad sample instead of reporting thousands.
            ASSERT_LT(angles[axis], 360.0f) << q;
        }
        ASSERT_TRUE(SameRotation(Quaternion::Euler(angles), q, 1e-3)) << angles;
    }
}

TEST(Quaternion, EulerAnglesNearTheVerticalStayAccurate) {
    // Near x = 90 the sine is almost flat, so recovering the angle from it loses digits. The cases
    // close in on the pole from both sides, as 89.999 and 90.001 show.
    const std::vector<Vector3> cases = {
        {89.9f, 30.0f, 20.0f},   {89.99f, 30.0f, 20.0f}, {89.999f, 30.0f, 20.0f},
        {-89.99f, 200.0f, 80.0f}, {90.001f, 10.0f, 45.0f},
    };
    for (const Vector3& euler : cases) {
        const Quaternion q = Quaternion::Euler(euler);
        // Rotations are compared, not angles, because near the pole a small error can shift y and
        // z a lot while their combined turn barely changes.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 1e-3)) << euler << " -> " << q.EulerAngles();
    }
}

TEST(Quaternion, AngleAxisAndBack) {
    const Vector3 axis(1.0f, 2.0f, 3.0f);
    // The axis has length sqrt(14), so the function must normalise it; the axis read back below is
    // the unit one.
    const Quaternion q = Quaternion::AngleAxis(70.0f, axis);
    float angle = 0.0f;
    Vector3 outAxis;
    q.ToAngleAxis(angle, outAxis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_EQ(outAxis, axis.Normalized());
    // The rotation turns vectors about the axis: the axis itself stays put.
    EXPECT_EQ(q * axis, axis);

    // A zero turn has no axis of its own, so right is returned by convention.
    Quaternion::identity.ToAngleAxis(angle, outAxis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(outAxis, Vector3::right);
    // Without a direction the angle means nothing, and 45 degrees about a zero axis becomes no
    // rotation.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero), Quaternion::identity);
}

TEST(Quaternion, LookRotationPointsForwardWithoutRoll) {
    // None of these is vertical, as there the default up direction could not settle the roll.
    const std::vector<Vector3> directions = {
        {1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, -1, 0.5f}, {0.2f, -3, 1},
    };
    for (const Vector3& direction : directions) {
        const Quaternion q = Quaternion::LookRotation(direction);
        EXPECT_TRUE(VectorNear(q * Vector3::forward, direction.Normalized())) << direction;
        // No roll: the rotated right axis stays horizontal and the up axis leans upwards.
        EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-5f) << direction;
        EXPECT_GT((q * Vector3::up).y, 0.0f) << direction;
    }

    // The second argument chooses the roll: asking for right as up turns the view -90 degrees
    // about forward.
    const Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
    EXPECT_EQ(rolled * Vector3::up, Vector3::right);
    EXPECT_EQ(rolled * Vector3::forward, Vector3::forward);
}

TEST(Quaternion, LookRotationDegenerateInputs) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // Looking straight up is parallel to the default up vector, so their cross product vanishes.
    // The fallback has to match a plain pitch of -90 degrees, and the length of 2 must not matter.
    const Quaternion upwards = Quaternion::LookRotation(Vector3::up * 2.0f);
    EXPECT_EQ(upwards * Vector3::forward, Vector3::up);
    EXPECT_TRUE(SameRotation(upwards, Quaternion::Euler(-90.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::down) * Vector3::forward, Vector3::down);
    // A zero up vector gives no roll hint, but the forward direction still has to be honoured.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right, Vector3::zero) * Vector3::forward, Vector3::right);
}

TEST(Quaternion, FromToRotationTakesOneDirectionToTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // The pairs include parallel vectors of different length and exact opposites. For opposites
    // the cross product is zero, so some perpendicular axis has to be picked.
    const std::vector<Case> cases = {
        {Vector3::forward, Vector3::right}, {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)},
        {Vector3::up, Vector3::up * 4.0f},  {Vector3::up, Vector3::down},
        {Vector3::right, Vector3::left},    {Vector3(1, 1, 1), Vector3(-1, -1, -1)},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(VectorNear(q * c.from.Normalized(), c.to.Normalized())) << c.from << " -> " << c.to;
        // The turn must be the shortest one. A rotation that also spun about the target direction
        // would pass the check above but have a larger angle.
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::identity), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const std::vector<Quaternion> rotations = {
        Quaternion::Euler(10, 20, 30), Quaternion::Euler(-80, 170, 5), Quaternion::AngleAxis(123, Vector3(1, -1, 2)),
        Quaternion::identity,
    };
    const Vector3 v(0.3f, -2.0f, 5.0f);
    for (const Quaternion& q : rotations) {
        EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity) << q;
        EXPECT_EQ(Quaternion::Inverse(q) * q, Quaternion::identity) << q;
        EXPECT_EQ(Quaternion::Inverse(q) * (q * v), v) << q;
    }
    // A zero quaternion has no length to divide by, so its inverse is defined as the identity.
    EXPECT_EQ(Quaternion::Inverse(Quaternion(0, 0, 0, 0)), Quaternion::identity);
}

TEST(Quaternion, ProductAppliesTheRightFactorFirst) {
    const Quaternion a = Quaternion::Euler(0, 90, 0);
    const Quaternion b = Quaternion::Euler(90, 0, 0);
    const Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ((a * b) * v, a * (b * v));
    // b turns forward to down, then a leaves down alone.
    EXPECT_EQ((a * b) * Vector3::forward, Vector3::down);
    // a turns forward to right, then b (about right) leaves it alone.
    EXPECT_EQ((b * a) * Vector3::forward, Vector3::right);
}

TEST(Quaternion, EqualityComparesByDot) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // A change of 0.01 degrees lowers the dot product by about 4e-9, which float rounds away. One
    // degree lowers it to cos(0.5), about 0.99996, enough to count as different.
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.01f));
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
    // The negated quaternion is the same rotation but does not compare equal.
    EXPECT_FALSE(q == Negated(q));
    // The dot product here is -1, so Angle has to ignore its sign to report 0.
    EXPECT_EQ(Quaternion::Angle(q, Negated(q)), 0.0f);
}

TEST(Quaternion, InterpolationTakesTheShortArc) {
    const Quaternion quarter = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // The dot with the negated target is negative. Without a sign flip the path would run the long
    // way, and its midpoint would be -135 degrees instead of 45.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, Negated(quarter), 0.5f), Quaternion::Euler(0, 45, 0)));
    // Slerp clamps t to 1, whereas the unclamped form below carries on past the target to 180
    // degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, quarter, 3.0f), quarter));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, quarter, 2.0f), Quaternion::Euler(0, 180, 0)));
    // At t = 0.5 the normalised straight-line blend bisects the arc exactly, so Lerp and Slerp
    // agree; at other interior values they would differ slightly.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, quarter, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, Negated(quarter), 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, quarter, -1.0f), Quaternion::identity));
    // Nearly equal rotations take the lerp path and stay unit length.
    const Quaternion near = Quaternion::Slerp(Quaternion::identity, Quaternion::Euler(0, 0.01f, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Dot(near, near), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(near, Quaternion::Euler(0, 0.005f, 0), 1e-4));
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheDelta) {
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    const Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, target), 60.0f, 1e-3f);
    // The allowed step of 100 degrees exceeds the 90 remaining, so the result lands on the target
    // without passing it.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, target, 100.0f), target);
}

TEST(Quaternion, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // Headings 10 and 350 are 340 degrees apart one way and 20 the other; the smaller one counts.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(180, 0, 0)), 180.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(Quaternion::identity, Quaternion::identity), 0.0f);
}

TEST(Quaternion, NormalizedFallsBackToIdentity) {
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::identity);
    // A length of 1e-7 is treated as zero, since scaling it up would magnify mere rounding noise
    // into a rotation.
    EXPECT_EQ(Quaternion(0, 0, 1e-7f, 0).Normalized(), Quaternion::identity);
    Quaternion q(0, 0, 0, -2);
    q.Normalize();
    // Normalising keeps the sign: w goes from -2 to -1 and is not flipped to the positive form.
    EXPECT_EQ(q.w, -1.0f);
    EXPECT_EQ(Quaternion(0, 3, 0, 4).Normalized(), Quaternion(0, 0.6f, 0, 0.8f));
    EXPECT_EQ(Quaternion(), Quaternion::identity);
}

} // namespace
} // namespace engine
