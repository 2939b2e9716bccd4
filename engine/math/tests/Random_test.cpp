/*
 * Exercises a generator whose state is shared by all its static calls, so the fixture reseeds it
 * before each test to keep results repeatable and independent of test order. Per-draw assertions
 * cover hard limits such as ranges and unit length. Counts over many draws then check that the
 * values are spread as a uniform distribution demands.
 */
#include "engine/math/Random.h"

#include "engine/math/tests/MathExpect.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace engine {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(20240611); }
    // With this many draws a proportion near 0.5 has a standard deviation of about 0.0035, so the
    // 0.015 margins below are over four deviations wide.
    static constexpr int kDraws = 20000;
};

TEST_F(RandomTest, SameSeedRepeatsTheSequence) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(Random::Value());
    }
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Random::Value(), first[i]) << i;
    }
    Random::InitState(43);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        same += Random::Value() == first[i] ? 1 : 0;
    }
    // A few chance matches between two seeds are tolerated, so the limit is not zero.
    EXPECT_LT(same, 5);

    // Seed 0 is as good as any other (the generator state must not be all zero).
    Random::InitState(0);
    const float a = Random::Value();
    const float b = Random::Value();
    EXPECT_NE(a, b);
}

TEST_F(RandomTest, IntRangeExcludesMax) {
    int counts[3] = {};
    for (int i = 0; i < kDraws; ++i) {
        const int value = Random::Range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        ++counts[value];
    }
    for (int count : counts) {
        // Each value is expected 6666 times; the floor is 6666 - 666 = 6000.
        EXPECT_GT(count, kDraws / 3 - kDraws / 30);
    }
    for (int i = 0; i < 1000; ++i) {
        const int value = Random::Range(-5, -3);
        ASSERT_TRUE(value == -5 || value == -4) << value;
        // The width of this range does not fit in an int, so computing max - min in int would
        // overflow.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST_F(RandomTest, IntRangeGivesMinWhenEmpty) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Reversed integer bounds count as empty and give the first argument, unlike the float
    // version, which accepts them in either order.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST_F(RandomTest, FloatRangeStaysWithinBothBounds) {
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const float value = Random::Range(-2.0f, 6.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 6.0f);
        const float reversed = Random::Range(1.0f, 0.5f);
        ASSERT_GE(reversed, 0.5f);
        ASSERT_LE(reversed, 1.0f);
        const float unit = Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        sum += unit;
    }
    // The mean of the draws has a standard deviation of about 0.002, a fifth of this margin.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST_F(RandomTest, SpherePointsAreUniform) {
    int innerHalf = 0;
    int upperQuarter = 0;
    int innerCircle = 0;
    for (int i = 0; i < kDraws; ++i) {
        const Vector3 inside = Random::InsideUnitSphere();
        ASSERT_LE(inside.Magnitude(), 1.0f + 1e-6f);
        // Picking the radius uniformly would put half of the points in here instead of an eighth,
        // so this count exposes clustering at the centre.
        innerHalf += inside.Magnitude() < 0.5f ? 1 : 0;

        const Vector3 on = Random::OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        upperQuarter += on.y > 0.5f ? 1 : 0;

        const Vector2 circle = Random::InsideUnitCircle();
        ASSERT_LE(circle.Magnitude(), 1.0f + 1e-6f);
        innerCircle += circle.Magnitude() < 0.5f ? 1 : 0;
    }
    // By volume 1/8 of the ball is within radius 0.5; a quarter of the sphere's area lies
    // above y = 0.5; a quarter of the disc's area is within radius 0.5.
    EXPECT_NEAR(innerHalf / double(kDraws), 0.125, 0.01);
    EXPECT_NEAR(upperQuarter / double(kDraws), 0.25, 0.015);
    EXPECT_NEAR(innerCircle / double(kDraws), 0.25, 0.015);
}

TEST_F(RandomTest, RotationsAreUnitAndSpreadOut) {
    int facingBack = 0;
    for (int i = 0; i < kDraws; ++i) {
        const Quaternion q = Random::RotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Evenly spread rotations send forward into either half space equally often.
        facingBack += (q * Vector3::forward).z < 0.0f ? 1 : 0;
    }
    EXPECT_NEAR(facingBack / double(kDraws), 0.5, 0.015);
}

} // namespace
} // namespace engine
