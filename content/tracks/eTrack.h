#pragma once
// The tracks in catalogue order. The value keys every per-track table; the member names are
// part of stored keys and event names. parking is the car park of the tutorial.

#include <array>
#include <cstddef>
#include <string_view>

enum class eTrack : int {
    /// The track of the race being set up (CONST::TRACK_TYPE).
    current = -1,
    canyon2 = 0,
    sanfrancisco2 = 1,
    japan2 = 2,
    sanfrancisco3 = 3,
    alps2 = 4,
    alps1 = 5,
    canyon3 = 6,
    alps3 = 7,
    japan1 = 8,
    sanfrancisco1 = 9,
    japan3 = 10,
    canyon1 = 11,
    parking = 12,
    /// The number of tracks.
    qty = 13,
};

/// The member's name as spelt above ("canyon2") for the 13 tracks; "" for current, qty and any
/// other number.
inline std::string_view TrackTypeName(eTrack value) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(eTrack::qty)> kNames = {
        "canyon2", "sanfrancisco2", "japan2",        "sanfrancisco3", "alps2",   "alps1",   "canyon3",
        "alps3",   "japan1",        "sanfrancisco1", "japan3",        "canyon1", "parking",
    };
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
