#pragma once
// GoogleTest case names made from a case's own text, for tables whose cases have no name.

#include <cctype>
#include <string>
#include <string_view>

namespace engine::testing {

/// The letters and digits of `text`, each run of anything else as one '_', none at either
/// end: "car: key \"layer\"" gives "car_key_layer". Digits alone would read as a case number
/// (and CTest replaces such a number with the printed parameter), so "[1]" gives "Case1" and
/// a text without letters or digits "Case".
inline std::string CaseName(std::string_view text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !name.empty()) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    const bool digitsOnly = name.find_first_not_of("0123456789") == std::string::npos;
    return digitsOnly ? "Case" + name : name;
}

} // namespace engine::testing
