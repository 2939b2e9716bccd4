#pragma once
// The raw device class that the device profiler (DEVICE) obtains from the device database;
// the start-up turns it into the game's class eDeviceClassQvn. The member names are sent to
// analytics and must keep their spelling. On Android only 6, 7, 9, 10, 12, 13, 15, 16 and 18
// are ever produced.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

enum class eDeviceClass : int {
    None = -1,
    SlowDevice = 0,
    MediumDevice = 1,
    FastDevice = 2,
    FastDevice_Large = 3,
    UltraDevice = 4,
    UltraDevice_Large = 5,
    AndroidSlowDevice = 6,
    AndroidSlowLargeDevice = 7,
    AndroidSlowTVDevice = 8,
    AndroidMediumDevice = 9,
    AndroidMediumLargeDevice = 10,
    AndroidMediumTVDevice = 11,
    AndroidMediumHighDevice = 12,
    AndroidMediumHighLargeDevice = 13,
    AndroidMediumHighTVDevice = 14,
    AndroidFastDevice = 15,
    AndroidFastLargeDevice = 16,
    AndroidFastTVDevice = 17,
    AndroidUltraDevice = 18,
    AndroidUltraLargeDevice = 19,
    AndroidUltraTVDevice = 20,
    MetroMin = 21,
    MetroLow = 22,
    MetroMedium = 23,
    MetroHigh = 24,
    MetroUltra = 25,
    MacOSDevice = 26,
    PSVitaFastDevice = 27,
    /// The number of classes.
    qty = 28,
};

/// The member's name as spelt above ("AndroidUltraDevice"), "None" and "qty" included; the
/// number in decimal for any other value.
inline std::string DeviceClassName(eDeviceClass value) {
    static constexpr std::array<std::string_view, 30> kNames = {
        "None",
        "SlowDevice",
        "MediumDevice",
        "FastDevice",
        "FastDevice_Large",
        "UltraDevice",
        "UltraDevice_Large",
        "AndroidSlowDevice",
        "AndroidSlowLargeDevice",
        "AndroidSlowTVDevice",
        "AndroidMediumDevice",
        "AndroidMediumLargeDevice",
        "AndroidMediumTVDevice",
        "AndroidMediumHighDevice",
        "AndroidMediumHighLargeDevice",
        "AndroidMediumHighTVDevice",
        "AndroidFastDevice",
        "AndroidFastLargeDevice",
        "AndroidFastTVDevice",
        "AndroidUltraDevice",
        "AndroidUltraLargeDevice",
        "AndroidUltraTVDevice",
        "MetroMin",
        "MetroLow",
        "MetroMedium",
        "MetroHigh",
        "MetroUltra",
        "MacOSDevice",
        "PSVitaFastDevice",
        "qty",
    };
    const int index = static_cast<int>(value) + 1;
    if (index < 0 || index >= static_cast<int>(kNames.size())) return std::to_string(static_cast<int>(value));
    return std::string(kNames[static_cast<std::size_t>(index)]);
}
