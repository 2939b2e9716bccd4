#pragma once
// Whether a score-server request reads or posts. The member names are sent in the score line.

#include <array>
#include <cstddef>
#include <string_view>

enum class eServerResuestType : int {
    getdata = 0,
    postdata = 1,
};

/// The member's name as spelt above ("postdata"); "" for any other number.
inline std::string_view ServerResuestTypeName(eServerResuestType value) {
    static constexpr std::array<std::string_view, 2> kNames = {"getdata", "postdata"};
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
