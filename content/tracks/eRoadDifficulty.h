#pragma once
// How hard a track's road is to drive; the member name is the text key of the difficulty the
// track selection screen shows. Not the race difficulty (eGameDifficulty).

#include <array>
#include <cstddef>
#include <string_view>

enum class eRoadDifficulty : int {
    detail_difficulty_easy = 0,
    detail_difficulty_medium = 1,
    detail_difficulty_hard = 2,
    detail_difficulty_extreme = 3,
    /// The number of road difficulties.
    qty = 4,
};

/// The member's name as spelt above, which is its text key ("detail_difficulty_hard"); "" for
/// qty and any other number.
inline std::string_view RoadDifficultyName(eRoadDifficulty value) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(eRoadDifficulty::qty)> kNames = {
        "detail_difficulty_easy",
        "detail_difficulty_medium",
        "detail_difficulty_hard",
        "detail_difficulty_extreme",
    };
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
