#pragma once
// The time of day of a track; the member name is the text key the track selection screen shows.

#include <array>
#include <cstddef>
#include <string_view>

enum class eDayTime : int {
    race_time_morning = 0,
    race_time_dawn = 1,
    race_time_dusk = 2,
    race_time_night = 3,
    /// The number of times of day.
    qty = 4,
};

/// The member's name as spelt above, which is its text key ("race_time_dusk"); "" for qty and
/// any other number.
inline std::string_view DayTimeName(eDayTime value) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(eDayTime::qty)> kNames = {
        "race_time_morning",
        "race_time_dawn",
        "race_time_dusk",
        "race_time_night",
    };
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
