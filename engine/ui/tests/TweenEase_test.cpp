#include "engine/ui/TweenEase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using engine::Ease;
using engine::EaseProgress;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// "InOutSineAt25": the curve and the time share in percent, for readable test names.
std::string CaseName(const EaseCase& c) {
    const std::string curve = c.ease == Ease::Linear ? "Linear" : "InOutSine";
    if (std::isnan(c.t)) return curve + "AtNaN";
    const int percent = static_cast<int>(std::lround(c.t * 100.0f));
    return curve + "At" + (percent < 0 ? "Minus" : "") + std::to_string(std::abs(percent));
}

void PrintTo(const EaseCase& c, std::ostream* os) { *os << CaseName(c); }

class EaseProgressTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseProgressTest, MapsTimeShareToWayShare) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseProgress(c.ease, c.t), c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseProgressTest,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.0f, 0.0f}, EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::Linear, 1.0f, 1.0f},
        // Half a cosine wave: slow at both ends, half way at half time, symmetric about it.
        EaseCase{Ease::InOutSine, 0.0f, 0.0f}, EaseCase{Ease::InOutSine, 0.25f, 0.14644661f},
        EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::InOutSine, 0.75f, 0.85355339f},
        EaseCase{Ease::InOutSine, 1.0f, 1.0f},
        // Out-of-range and undefined shares are clamped to the ends.
        EaseCase{Ease::InOutSine, -0.5f, 0.0f}, EaseCase{Ease::Linear, 1.5f, 1.0f},
        EaseCase{Ease::InOutSine, std::numeric_limits<float>::quiet_NaN(), 0.0f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return CaseName(info.param); });

} // namespace
