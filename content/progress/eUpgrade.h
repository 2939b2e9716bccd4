#pragma once
// The performance upgrades; parts 0-3 are Performance, 4-7 DriveTrain, 8-11 Handling.

#include <array>
#include <cstddef>
#include <string_view>

enum class eUpgrade : int {
    AirFilter = 0,
    Exhaust = 1,
    ECU = 2,
    EngineOil = 3,
    Clutch = 4,
    Lubricants = 5,
    Transmission = 6,
    Flywheel = 7,
    Tires = 8,
    Suspension = 9,
    Handbrake = 10,
    WeightReduction = 11,
    /// The number of upgrades.
    qty = 12,
};

/// The member's name as spelt above ("AirFilter"); "" for qty and any other number.
inline std::string_view UpgradeName(eUpgrade value) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(eUpgrade::qty)> kNames = {
        "AirFilter",
        "Exhaust",
        "ECU",
        "EngineOil",
        "Clutch",
        "Lubricants",
        "Transmission",
        "Flywheel",
        "Tires",
        "Suspension",
        "Handbrake",
        "WeightReduction",
    };
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
