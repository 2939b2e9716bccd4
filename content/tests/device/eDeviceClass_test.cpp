/*
 * Compares DeviceClassName with literal texts for None, qty and members between them, and with
 * values outside the enum.
 */
#include "content/device/eDeviceClass.h"

#include <gtest/gtest.h>

namespace {

// The names go to analytics as they are spelt; the table starts at None (-1).
TEST(eDeviceClassTest, NamesFollowTheMembersFromNoneToQty) {
    EXPECT_EQ(DeviceClassName(eDeviceClass::None), "None");
    EXPECT_EQ(DeviceClassName(eDeviceClass::SlowDevice), "SlowDevice");
    EXPECT_EQ(DeviceClassName(eDeviceClass::FastDevice_Large), "FastDevice_Large");
    EXPECT_EQ(DeviceClassName(eDeviceClass::AndroidMediumHighLargeDevice), "AndroidMediumHighLargeDevice");
    EXPECT_EQ(DeviceClassName(eDeviceClass::AndroidUltraDevice), "AndroidUltraDevice");
    EXPECT_EQ(DeviceClassName(eDeviceClass::PSVitaFastDevice), "PSVitaFastDevice");
    EXPECT_EQ(DeviceClassName(eDeviceClass::qty), "qty");
    // A value outside the table comes back as its decimal number, whether below None, like -2, or
    // past the end, like 40.
    EXPECT_EQ(DeviceClassName(static_cast<eDeviceClass>(-2)), "-2");
    EXPECT_EQ(DeviceClassName(static_cast<eDeviceClass>(40)), "40");
}

} // namespace
