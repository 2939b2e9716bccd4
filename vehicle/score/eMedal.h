#pragma once
// The medals of a career race, lowest first. The member names are part of stored score keys
// and of the race results' analytics event.

#include <array>
#include <cstddef>
#include <string_view>

enum class eMedal : int {
    none = 0,
    bronze = 1,
    silver = 2,
    gold = 3,
    /// The number of medals, none included.
    qty = 4,
};

/// The member's name as spelt above ("gold"); "" for qty and any other number.
inline std::string_view MedalName(eMedal value) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(eMedal::qty)> kNames = {
        "none", "bronze", "silver", "gold"};
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
