#pragma once
// The four tuning sliders the player sets per car. The member names are part of stored keys
// letter for letter, misspellings included.

#include <array>
#include <cstddef>
#include <string_view>

enum class eTunningUpgrade : int {
    steering_senesitivity = 0,
    acceleeration = 1,
    suspension_adjustment = 2,
    weigth_distribution = 3,
    /// The number of sliders.
    qty = 4,
};

/// The member's name as spelt above ("acceleeration"); "" for qty and any other number.
inline std::string_view TunningUpgradeName(eTunningUpgrade value) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(eTunningUpgrade::qty)> kNames = {
        "steering_senesitivity",
        "acceleeration",
        "suspension_adjustment",
        "weigth_distribution",
    };
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
