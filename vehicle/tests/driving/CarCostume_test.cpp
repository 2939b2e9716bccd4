/*
 * A default costume must equal six zeros, and the text is compared whole, so field order, negative
 * values and exact spacing all count.
 */
#include "vehicle/driving/CarCostume.h"

#include <gtest/gtest.h>

namespace {

TEST(CarCostumeTest, StartsAllZeroAndLogsItsSixFieldsInOrder) {
    EXPECT_EQ(CarCostume{}, (CarCostume{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CarCostume{}.ToString(), "BodyKit: 0BodyColor: 0 Wheel: 0 WheelColor: 0 WindowTint: 0 Spoiler: 0");

    const CarCostume costume{1, 12, 3, -1, 5, 60};
    EXPECT_EQ(costume.ToString(), "BodyKit: 1BodyColor: 12 Wheel: 3 WheelColor: -1 WindowTint: 5 Spoiler: 60");
}

} // namespace
