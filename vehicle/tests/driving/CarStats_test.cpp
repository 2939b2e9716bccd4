/*
 * CarStats takes its ratings in the order acceleration, top speed, handling, brake, and GetStat
 * must return the matching one for each upgrade type, unchanged to the last bit.
 */
#include "vehicle/driving/CarStats.h"

#include <gtest/gtest.h>

namespace {

TEST(CarStatsTest, KeepsTheFourRatingsInOrderAndReadsThemByStat) {
    const CarStats stats(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(stats.MaxAcceleration, 0.1f);
    EXPECT_EQ(stats.MaxTopSpeed, 0.2f);
    EXPECT_EQ(stats.MaxHandling, 0.3f);
    EXPECT_EQ(stats.MaxBrake, 0.4f);
    EXPECT_EQ(stats.GetStat(eUpgradeType::Acceleration), 0.1f);
    EXPECT_EQ(stats.GetStat(eUpgradeType::TopSpeed), 0.2f);
    EXPECT_EQ(stats.GetStat(eUpgradeType::Handling), 0.3f);
    EXPECT_EQ(stats.GetStat(eUpgradeType::Braking), 0.4f);
}

// The enum's `qty` entry and values outside the enum read as zero instead of falling through to a
// rating.
TEST(CarStatsTest, AnyOtherStatReadsZero) {
    const CarStats stats(0.5f, 0.6f, 0.7f, 0.8f);
    EXPECT_EQ(stats.GetStat(eUpgradeType::qty), 0.0f);
    EXPECT_EQ(stats.GetStat(static_cast<eUpgradeType>(-1)), 0.0f);
    EXPECT_EQ(stats.GetStat(static_cast<eUpgradeType>(42)), 0.0f);
}

} // namespace
