/*
 * Checks the float and int helpers, mostly through tables whose loop prints the input so that a
 * failure names its row. Rounding, saturation and the answers for NaN, infinity and empty lists
 * are compared exactly; results that carry rounding error get a tolerance. SmoothDamp is tested
 * from three sides: numbers worked by hand, a second implementation, and properties that must hold
 * over many frames. It updates the caller's velocity variable, which has to be passed back in on
 * the next step.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

namespace engine {
namespace {

TEST(Mathf, ConstantsHaveTheirDocumentedValues) {
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Epsilon is the smallest positive float, a denormal, so half of it rounds to zero.
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::NegativeInfinity) && Mathf::NegativeInfinity < 0.0f);
}

TEST(Mathf, RoundSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        float expected;
    };
    // 2.4999998 and 2.5000002 are the floats on either side of 2.5, so only an exact half may go
    // to even. 8388609 is 2^23 + 1, where floats have no fraction left and adding 0.5 before a
    // floor could change the value.
    const std::vector<Case> cases = {
        {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},     {-0.5f, 0.0f},
        {-1.5f, -2.0f}, {-2.5f, -2.0f}, {-3.5f, -4.0f}, {2.4999998f, 2.0f}, {2.5000002f, 3.0f},
        {2.6f, 3.0f},   {-2.6f, -3.0f}, {7.0f, 7.0f},   {8388609.0f, 8388609.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.value), c.expected) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.expected)) << c.value;
    }
}

TEST(Mathf, RoundIgnoresTheFloatingPointRoundingMode) {
    // The mode is saved and put back before the checks, because it belongs to the whole thread and
    // would otherwise leak into later tests. A rounding that followed the mode would give 3 for
    // both values.
    const int previous = std::fegetround();
    std::fesetround(FE_UPWARD);
    const float up = Mathf::Round(2.5f);
    std::fesetround(FE_DOWNWARD);
    const float down = Mathf::Round(3.5f);
    std::fesetround(previous);
    EXPECT_EQ(up, 2.0f);
    EXPECT_EQ(down, 4.0f);
}

TEST(Mathf, ToIntConversionsRoundTheRightWayAndSaturate) {
    EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
    EXPECT_EQ(Mathf::CeilToInt(-1.8f), -1);
    EXPECT_EQ(Mathf::FloorToInt(-1.2f), -2);
    EXPECT_EQ(Mathf::FloorToInt(1.8f), 1);
    // A plain cast of a float outside int's range is undefined behaviour, so these pin the
    // saturated results.
    EXPECT_EQ(Mathf::CeilToInt(1e10f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e10f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Mathf, TruncateToDropsTheFractionClampsToTheTypeAndZeroesWhatIsNotFinite) {
    const float nan = std::nanf("");
    EXPECT_EQ(Mathf::TruncateTo<int>(2.9f), 2);
    EXPECT_EQ(Mathf::TruncateTo<int>(-2.9f), -2);
    EXPECT_EQ(Mathf::TruncateTo<int>(-5.0e9f), INT_MIN);
    // INT_MAX has no exact float and rounds up to 2^31, so this input is already one past the
    // range.
    EXPECT_EQ(Mathf::TruncateTo<int>(2147483648.0f), INT_MAX);
    EXPECT_EQ(Mathf::TruncateTo<int>(2147483520.0f), 2147483520); // the largest float below 2^31
    // Too large for int but exact as a float, which shows that the wide version does not pass
    // through int.
    EXPECT_EQ(Mathf::TruncateTo<long long>(99999997952.0f), 99999997952LL);
    EXPECT_EQ(Mathf::TruncateTo<long long>(1.0e19f), LLONG_MAX);
    EXPECT_EQ(Mathf::TruncateTo<long long>(-1.0e19f), LLONG_MIN);
    EXPECT_EQ(Mathf::TruncateTo<unsigned char>(300.0f), 255);
    EXPECT_EQ(Mathf::TruncateTo<unsigned>(-3.0f), 0u);
    // Infinity becomes 0 here, unlike RoundToInt, which saturates it to INT_MAX.
    for (const float notFinite : {nan, Mathf::Infinity, Mathf::NegativeInfinity}) {
        EXPECT_EQ(Mathf::TruncateTo<int>(notFinite), 0) << notFinite;
        EXPECT_EQ(Mathf::TruncateTo<long long>(notFinite), 0) << notFinite;
    }
}

TEST(Mathf, SignAbsMinMax) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    EXPECT_EQ(Mathf::Abs(-7), 7);
    // Negating INT_MIN would overflow, so the result saturates.
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);

    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);

    // An int literal next to a float picks the float overload rather than truncating.
    static_assert(std::is_same_v<decltype(Mathf::Max(0, 2.5f)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0, 1)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Max(1, 2)), int>);
    EXPECT_EQ(Mathf::Max(0, 2.5f), 2.5f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
}

TEST(Mathf, InterpolationClampsWhereDocumented) {
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal ends would mean dividing 0 by 0; the answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    // 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625, times the range of 10.
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 20.0f), 10.0f);
}

// The wrapping tests below reuse this as {t, length, expected}, so there the names a and b do not
// mean angles.
struct AngleCase {
    float a;
    float b;
    float expected;
};

TEST(Mathf, DeltaAngleTakesTheShortWayRound) {
    // An exact half turn comes out as +180 whichever way it is written, so 0 to -180 also expects
    // 180. Past it the sign flips: 190 becomes -170.
    const std::vector<AngleCase> cases = {
        {0.0f, 90.0f, 90.0f},    {0.0f, 270.0f, -90.0f}, {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f},
        {0.0f, 180.0f, 180.0f},  {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f}, {720.0f, 45.0f, 45.0f},
        {0.0f, 190.0f, -170.0f}, {-30.0f, 30.0f, 60.0f},
    };
    for (const AngleCase& c : cases) {
        const float delta = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_FLOAT_EQ(delta, c.expected) << c.a << " -> " << c.b;
        EXPECT_GE(delta, -180.0f);
        EXPECT_LE(delta, 180.0f);
    }
}

TEST(Mathf, AngleInterpolationWrapsAt360) {
    // The result is not wrapped back below 360: 350 + 20 * 0.5 = 360.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The step of 30 covers the remaining 20, so the target comes back as it was given, 10 and not
    // 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
}

TEST(Mathf, RepeatWrapsIntoTheLength) {
    // Negative input wraps upwards, -1 in 3 giving 2; the length itself wraps to 0, and a zero
    // length gives 0 instead of NaN.
    const std::vector<AngleCase> cases = {
        // {t, length, expected}
        {3.0f, 2.5f, 0.5f}, {-1.0f, 3.0f, 2.0f}, {5.0f, 5.0f, 0.0f}, {7.5f, 5.0f, 2.5f},
        {-5.0f, 5.0f, 0.0f}, {370.0f, 360.0f, 10.0f}, {1.0f, 0.0f, 0.0f},
    };
    for (const AngleCase& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a << " in " << c.b;
    }
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    // The period is twice the length: 5.5 in 2 is 1.5 into the second round trip, and -1 acts like
    // 3, one step back from the top.
    const std::vector<AngleCase> cases = {
        // {t, length, expected}
        {0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, {2.0f, 2.0f, 2.0f}, {3.0f, 2.0f, 1.0f},
        {4.0f, 2.0f, 0.0f}, {5.5f, 2.0f, 1.5f}, {-1.0f, 2.0f, 1.0f},
    };
    for (const AngleCase& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a << " in " << c.b;
    }
}

TEST(Mathf, ApproximatelyUsesARelativeTolerance) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The allowed gap grows with the values: 0.5 passes at a million, while 0.00001 fails at 1.
    EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.5f));
    EXPECT_FALSE(Mathf::Approximately(1000000.0f, 1000002.0f));
    // Near zero a purely relative tolerance would vanish, yet a gap of Epsilon must still count as
    // equal.
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-40f));
}

// The damping step written out independently (Horner form, explicit branches), so
// that a slip in either version shows as a mismatch.
struct DampStep {
    float position;
    float velocity;
};

DampStep ReferenceSmoothDamp(float current, float target, float velocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // The floor keeps omega finite when smoothTime is 0; it then tops out at 20000.
    if (smoothTime < 0.0001f) {
        smoothTime = 0.0001f;
    }
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x), nested to save multiplications: 1 + x + 0.48 * x^2 +
    // 0.235 * x^3.
    const float decay = 1.0f / (1.0f + x * (1.0f + x * (0.48f + 0.235f * x)));
    const float limit = maxSpeed * smoothTime;
    // Signed distance from the target, negative when moving up. With an infinite maxSpeed neither
    // clamp applies.
    float offset = current - target;
    if (offset > limit) {
        offset = limit;
    } else if (offset < -limit) {
        offset = -limit;
    }
    const float impulse = (velocity + omega * offset) * deltaTime;
    // current - offset is the target actually aimed at: the caller's own when nothing was clamped,
    // otherwise a nearer one.
    DampStep next{(current - offset) + (offset + impulse) * decay, (velocity - omega * impulse) * decay};
    // Compares with the caller's target, not the limited one. When current equals target the
    // second branch applies, and its <= lets a value at rest settle with zero velocity.
    const bool passed = target > current ? next.position > target : next.position <= target;
    if (passed) {
        next = {target, 0.0f};
    }
    return next;
}

TEST(MathfSmoothDamp, MatchesTheHandWorkedStep) {
    // x = 0.2, decay = 1 / 1.22108; result = 10 - 12 * decay, velocity = 4 * decay.
    float velocity = 0.0f;
    const float result = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, Mathf::Infinity, 0.1f);
    EXPECT_NEAR(result, 0.172634f, 2e-6f);
    EXPECT_NEAR(velocity, 3.275789f, 2e-6f);
}

TEST(MathfSmoothDamp, AgreesWithTheReferenceOverATable) {
    struct Case {
        float current, target, velocity, smoothTime, maxSpeed, deltaTime;
    };
    const std::vector<Case> cases = {
        {0.0f, 10.0f, 0.0f, 1.0f, Mathf::Infinity, 0.1f},
        {0.0f, 100.0f, 0.0f, 1.0f, 5.0f, 0.1f},   // limited by maxSpeed
        {50.0f, -20.0f, 3.0f, 0.3f, 40.0f, 0.02f}, // limited, moving down
        {0.0f, 10.0f, 30.0f, 1.0f, 1.0f, 0.1f},    // passes the limited target only
        {4.0f, 5.0f, -2.0f, 0.5f, Mathf::Infinity, 0.016f},
        {1.0f, 2.0f, 0.0f, 0.0f, Mathf::Infinity, 0.02f}, // smoothTime raised to 0.0001
        {3.0f, 3.0f, 0.0f, 1.0f, Mathf::Infinity, 0.1f},  // already there
    };
    for (const Case& c : cases) {
        // SmoothDamp overwrites its velocity argument, so a copy keeps the table's value for the
        // reference call.
        float velocity = c.velocity;
        const float result = Mathf::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
        const DampStep expected =
            ReferenceSmoothDamp(c.current, c.target, c.velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
        // The tolerance is about 1e-5 near zero and grows in proportion for larger results.
        EXPECT_NEAR(result, expected.position, 1e-5f * (1.0f + std::fabs(expected.position)))
            << c.current << " -> " << c.target;
        EXPECT_NEAR(velocity, expected.velocity, 1e-5f * (1.0f + std::fabs(expected.velocity)))
            << c.current << " -> " << c.target;
    }
}

TEST(MathfSmoothDamp, MaxSpeedLimitsTheStep) {
    // The change is clamped to maxSpeed * smoothTime = 5: result = 5 - 6 * decay.
    float velocity = 0.0f;
    const float limited = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 1.0f, 5.0f, 0.1f);
    EXPECT_NEAR(limited, 0.086317f, 2e-6f);
    // The clamped change of -5 gives an impulse of -1, so velocity is 2 * 1 * decay = 2 *
    // 0.818947.
    EXPECT_NEAR(velocity, 1.637894f, 2e-6f);

    float free = 0.0f;
    EXPECT_GT(Mathf::SmoothDamp(0.0f, 100.0f, free, 1.0f, Mathf::Infinity, 0.1f), 1.0f);
}

TEST(MathfSmoothDamp, SnapsToTheTargetInsteadOfOvershooting) {
    float velocity = 100.0f;
    // Unchecked, this speed would carry the value to about 18. Exact equality is fair because the
    // target itself is returned.
    EXPECT_EQ(Mathf::SmoothDamp(9.99f, 10.0f, velocity, 1.0f, Mathf::Infinity, 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // With the change clamped by maxSpeed (the limited target is 1), the overshoot test
    // still compares against the caller's target of 10.
    velocity = 1000.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 1.0f, 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = 30.0f;
    // The step lands near 1 + 1.8 * 0.818947 = 2.47, past the limited target but short of 10, so
    // nothing snaps and the velocity survives.
    const float beyondLimitedTarget = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 1.0f, 0.1f);
    EXPECT_GT(beyondLimitedTarget, 1.0f);
    EXPECT_LT(beyondLimitedTarget, 10.0f);
    EXPECT_GT(velocity, 0.0f);
}

TEST(MathfSmoothDamp, ConvergesMonotonicallyOverManyFrames) {
    float position = 0.0f;
    float velocity = 0.0f;
    float previous = position;
    // 300 frames of 1/60 second make 5 seconds, ten times the smoothing time, enough to settle
    // within 0.001. Both position and velocity carry over from frame to frame.
    for (int frame = 0; frame < 300; ++frame) {
        position = Mathf::SmoothDamp(position, 10.0f, velocity, 0.5f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE(position, previous) << "frame " << frame;
        ASSERT_LE(position, 10.0f) << "frame " << frame;
        previous = position;
    }
    EXPECT_NEAR(position, 10.0f, 1e-3f);
}

TEST(MathfSmoothDamp, AngleVersionTurnsTheShortWay) {
    float velocity = 0.0f;
    const float step = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.5f, Mathf::Infinity, 0.1f);
    EXPECT_GT(step, 350.0f);
    EXPECT_GT(velocity, 0.0f);

    float expectedVelocity = 0.0f;
    // The target 10 is taken as 370, the nearest equivalent to 350, and the result stays
    // unwrapped.
    EXPECT_FLOAT_EQ(step, Mathf::SmoothDamp(350.0f, 370.0f, expectedVelocity, 0.5f, Mathf::Infinity, 0.1f));
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next;
        int closest;
    };
    // A value midway between two powers goes up, as 3, 6 and 12 show, while 5 goes down to 4. Zero
    // and negatives give 1. Above 2^30 the next power would not fit in an int, so INT_MAX yields
    // 2^30 for both.
    const std::vector<Case> cases = {
        {-4, false, 1, 1},   {0, false, 1, 1},     {1, true, 1, 1},       {2, true, 2, 2},
        {3, false, 4, 4},    {5, false, 8, 4},     {6, false, 8, 8},      {11, false, 16, 8},
        {12, false, 16, 16}, {1024, true, 1024, 1024}, {1025, false, 2048, 1024},
        {1 << 30, true, 1 << 30, 1 << 30}, {INT_MAX, false, 1 << 30, 1 << 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

} // namespace
} // namespace engine
