#pragma once
// What a score-server request is about. The member names are sent in the score line.

#include <array>
#include <cstddef>
#include <string_view>

enum class eServerResuestFor : int {
    score = 0,
    combo = 1,
    career = 2,
};

/// The member's name as spelt above ("career"); "" for any other number.
inline std::string_view ServerResuestForName(eServerResuestFor value) {
    static constexpr std::array<std::string_view, 3> kNames = {"score", "combo", "career"};
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
