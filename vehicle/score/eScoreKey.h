#pragma once
// The kinds of score record. The member names are part of stored score keys
// ("SCORE_japan3medal"); bestcombo names no key in use.

#include <array>
#include <cstddef>
#include <string_view>

enum class eScoreKey : int {
    medal = 0,
    highscore = 1,
    bestcombo = 2,
    careertotal = 3,
    eventwon = 4,
    careertime = 5,
    upgrade_unlock = 6,
    /// The number of kinds.
    qty = 7,
};

/// The member's name as spelt above ("upgrade_unlock"); "" for qty and any other number.
inline std::string_view ScoreKeyName(eScoreKey value) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(eScoreKey::qty)> kNames = {
        "medal", "highscore", "bestcombo", "careertotal", "eventwon", "careertime", "upgrade_unlock"};
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
