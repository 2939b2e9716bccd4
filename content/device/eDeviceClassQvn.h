#pragma once
// The game's device class: the column of every device-quality table (CONST::DEVICE_CLASS).

enum class eDeviceClassQvn : int {
    None = -1,
    SlowDevice = 0,
    MediumDevice = 1,
    MediumDevice_Large = 2,
    FastDevice = 3,
    FastDevice_Large = 4,
    UltraDevice = 5,
    UltraDevice_Large = 6,
    AndroidSlowDevice = 7,
    AndroidSlowLargeDevice = 8,
    AndroidMediDevice = 9,
    AndroidMediLargeDevice = 10,
    AndroidFastDevice = 11,
    AndroidFastLargeDevice = 12,
    MetroDevice = 13,
    MetroRTDevice = 14,
    WP8HighDevice = 15,
    WP8LowDevice = 16,
    MacOSDevice = 17,
    /// The number of columns.
    qty = 18,
};
