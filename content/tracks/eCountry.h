#pragma once
// The country of a track; it selects the country flag of the track selection screen, whose
// state is the member name in capitals ("JAPAN").

#include <array>
#include <cstddef>
#include <string_view>

enum class eCountry : int {
    japan = 0,
    usa = 1,
    swiss = 2,
    /// The number of countries.
    qty = 3,
};

/// The member's name as spelt above ("swiss"); "" for qty and any other number.
inline std::string_view CountryName(eCountry value) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(eCountry::qty)> kNames = {
        "japan",
        "usa",
        "swiss",
    };
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
