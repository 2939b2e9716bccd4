#pragma once
// The text forms of numbers in the game's preferences store (PlayerPrefsExt and
// PlayerPrefsExtX). Always the invariant format, whatever the process locale or the game's
// language, so that a stored "0.5" reads back as one half on every device.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class StoreNumberText final {
public:
    StoreNumberText() = delete;

    /// Decimal with a leading '-' for negative values.
    static std::string FromInt(std::int64_t value);
    /// General format with at most 7 significant digits: 0.5 -> "0.5", 1/3 -> "0.3333333",
    /// 0.00001 -> "1E-05"; "NaN", "Infinity", "-Infinity".
    static std::string FromFloat(float value);

    /// Decimal with an optional sign and surrounding white space; nullopt when the text is
    /// not such a number or is out of the type's range.
    static std::optional<int> ToInt(std::string_view text);
    static std::optional<std::int64_t> ToLong(std::string_view text);
    /// What FromFloat writes, plus exponents in either letter case and ',' group separators
    /// in the integer part where they group it in threes ("1,234.5"). Anything else with a
    /// ',' ("0,5") is no number: a decimal comma is never read as a group separator.
    static std::optional<float> ToFloat(std::string_view text);
};
