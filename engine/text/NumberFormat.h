#pragma once
// Invariant number formatting and parsing with the classic .NET Framework
// results: float keeps 7 significant digits, double 15, and rounding is half
// away from zero. Independent of the process locale.

#include "engine/text/Culture.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A finite number as decimal digits: value = 0.d1d2d3... x 10^scale.
/// The formatting code of this folder works on this form.
struct DecimalNumber {
    /// '0'..'9' without trailing zeros; empty for zero.
    std::string digits;
    int scale = 0;
    bool negative = false;

    bool IsZero() const { return digits.empty(); }

    /// Keeps `position` digits (counted from the first digit; may be 0 or negative),
    /// rounding half away from zero. A result of zero drops the minus sign.
    void Round(int position);

    /// The value rounded to this many significant digits, half away from zero on its
    /// exact binary value. The value must be finite.
    static DecimalNumber FromDouble(double value, int significantDigits);
    /// All digits of an integer.
    static DecimalNumber FromInteger(unsigned long long magnitude, bool negative);
};

/// The general ("G") layout of a rounded number: at most maxDigits significant digits,
/// no trailing zeros, scientific when the decimal exponent is below -4 or at least
/// maxDigits, exponent written with a sign and at least two digits ("E+07", "E-05").
std::string FormatGeneral(DecimalNumber number, int maxDigits, const Culture& culture,
                          char exponentChar = 'E');

/// Shortest form with at most 7 significant digits: 0.5 -> "0.5", 12345678 ->
/// "1.234568E+07", 1e-5 -> "1E-05"; "NaN", "Infinity", "-Infinity".
std::string FormatFloat(float value);
/// As FormatFloat with at most 15 significant digits.
std::string FormatDouble(double value);
std::string FormatInt(long long value);
/// "True" or "False".
std::string FormatBool(bool value);

// Parsing accepts leading and trailing white space (space, U+0009..U+000D) and never
// depends on the locale. Integers: optional sign and decimal digits only; a value out
// of range fails. Floats: optional sign, digits with an optional '.', optional exponent
// ("1.5e-3"), or exactly "NaN", "Infinity", "-Infinity"; no group separators and no
// ',' decimal separator; a value too large for the type fails, one too small gives 0.
// Bools: "true" or "false" in any case. Every failure is std::nullopt.
std::optional<int> ParseInt(std::string_view text);
std::optional<long long> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);

/// The parse functions above in the out-parameter form; on failure `out` is set to 0 (false).
bool TryParseInt(std::string_view text, int& out);
bool TryParseInt64(std::string_view text, long long& out);
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
bool TryParseBool(std::string_view text, bool& out);

} // namespace engine
