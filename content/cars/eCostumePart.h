#pragma once
// The six parts of a car costume. The member names are part of stored keys, so they must
// never change.

#include <array>
#include <cstddef>
#include <string_view>

enum class eCostumePart : int {
    BodyKit = 0,
    BodyColor = 1,
    Wheel = 2,
    WheelColor = 3,
    WindowTint = 4,
    SpoilerKit = 5,
};

/// The number of costume parts.
inline constexpr int kCostumePartCount = 6;

/// The member's name as spelt above ("WheelColor"); "" for any other number.
inline std::string_view CostumePartName(eCostumePart part) {
    static constexpr std::array<std::string_view, kCostumePartCount> kNames = {
        "BodyKit", "BodyColor", "Wheel", "WheelColor", "WindowTint", "SpoilerKit"};
    const int index = static_cast<int>(part);
    if (index < 0 || index >= kCostumePartCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}
