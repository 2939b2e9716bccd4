/*
 * Converts numbers to text and back without using the system locale. For output, a value becomes a
 * DecimalNumber, whose digits stand for 0.digits times ten to the power of scale; FormatGeneral
 * rounds it and chooses plain or exponent notation. For input, ParseInteger and ParseFloating
 * check the whole trimmed text by hand before std::from_chars converts it, and return an empty
 * optional when it is not acceptable. The TryParse functions wrap those results in a success flag.
 */
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace engine {

namespace {

// Enough for any precision a format can ask for ("G99").
constexpr int kMaxSignificantDigits = 100;
// The exact decimal expansion of any double has at most 767 significant digits.
constexpr int kExactPrecision = 770;

// Splits to_chars scientific output "d.ddde+XX" into its digits and exponent.
void SplitScientific(std::string_view text, std::string& digits, int& exponent) {
    // The text must contain an 'e'. For example, "1.2346e+05" gives the digits "12346" and the
    // exponent 5.
    const std::size_t e = text.find('e');
    digits.clear();
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') digits.push_back(text[i]);
    }
    std::string_view exponentText = text.substr(e + 1);
    // from_chars accepts a leading minus but not a plus, so the plus has to be removed.
    if (!exponentText.empty() && exponentText[0] == '+') exponentText.remove_prefix(1);
    exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
}

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the first argument is folded; the second must already be in lower case.
        const char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) return false;
    }
    return true;
}

// Reads the sign by hand and the digits as an unsigned magnitude, so that one range check serves
// both int and long long.
template <class Int>
std::optional<Int> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Rejects a lone sign, a second sign and spaces between digits, all of which are still in the
    // text here.
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigitChar)) return std::nullopt;
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const auto max = static_cast<unsigned long long>(std::numeric_limits<Int>::max());
    // The negative side reaches one further: for a 32-bit int, 2147483648 is accepted only with a
    // minus.
    if (magnitude > (negative ? max + 1 : max)) return std::nullopt;
    if (!negative) return static_cast<Int>(magnitude);
    // "-0" must leave here, because magnitude - 1 would wrap around.
    if (magnitude == 0) return Int{0};
    // Negate through magnitude - 1 so that the most negative value does not overflow.
    return static_cast<Int>(-static_cast<long long>(magnitude - 1) - 1);
}

template <class Float>
std::optional<Float> ParseFloating(std::string_view text) {
    text = Trim(text);
    // These names are matched exactly, including case. Other spellings, even "+Infinity", fail
    // below because they contain no mantissa digit.
    if (text == "NaN") return std::numeric_limits<Float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<Float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<Float>::infinity();

    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t numberStart = pos;
    // Decimal exponent of the first non-zero digit, to tell overflow from underflow.
    long long magnitudeExponent = 0;
    bool seenNonZero = false;
    std::size_t mantissaDigits = 0;
    // After the mantissa the counter is the power of ten for the form 0.ddd: "123.4" gives 3 and
    // "0.05" gives -1. Leading zeros before the point do not count.
    for (; pos < text.size() && IsDigitChar(text[pos]); ++pos, ++mantissaDigits) {
        if (text[pos] != '0') seenNonZero = true;
        if (seenNonZero) ++magnitudeExponent;
    }
    if (pos < text.size() && text[pos] == '.') {
        for (++pos; pos < text.size() && IsDigitChar(text[pos]); ++pos, ++mantissaDigits) {
            if (!seenNonZero && text[pos] == '0') --magnitudeExponent;
            if (text[pos] != '0') seenNonZero = true;
        }
    }
    // One digit on either side of the point is enough, so "5." and ".5" pass and "." does not.
    // This also stops the "inf" and "nan" spellings that from_chars would take.
    if (mantissaDigits == 0) return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        long long exponent = 0;
        std::size_t exponentDigits = 0;
        for (; pos < text.size() && IsDigitChar(text[pos]); ++pos, ++exponentDigits) {
            // The cap keeps a very long exponent from overflowing the counter, and is itself far
            // beyond the range of a double.
            exponent = std::min(exponent * 10 + (text[pos] - '0'), 1'000'000LL);
        }
        if (exponentDigits == 0) return std::nullopt;
        magnitudeExponent += negativeExponent ? -exponent : exponent;
    }
    // Text left over after the number makes the whole input invalid.
    if (pos != text.size()) return std::nullopt;

    Float value{};
    // Conversion starts after the sign, because from_chars does not accept a plus; the sign is put
    // back at the end.
    const char* first = text.data() + numberStart;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars reports too large and too small with the same code and leaves the value unset.
    // "1e400" has the exponent 401 and is refused; "1e-400" has -399 and becomes zero.
    if (ec == std::errc::result_out_of_range) {
        if (magnitudeExponent > 0) return std::nullopt;
        value = Float{0};
    } else if (ec != std::errc() || end != last || std::isinf(value)) {
        return std::nullopt;
    }
    // Negating last keeps the sign of zero, so "-0" gives negative zero.
    return negative ? -value : value;
}

template <class T>
bool TryParse(std::optional<T> parsed, T& out) {
    // A failed parse still writes the output, as zero or false, so the caller's earlier value is
    // lost.
    out = parsed.value_or(T{});
    return parsed.has_value();
}

std::string FormatNonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

} // namespace

void DecimalNumber::Round(int position) {
    // position is the number of leading digits to keep. At zero or below none are kept, though at
    // exactly zero the first digit can still round up to a new one.
    std::size_t kept = position > 0 ? std::min(static_cast<std::size_t>(position), digits.size()) : 0;
    // Only the first dropped digit decides, and 5 rounds away from zero. When there are no digits
    // past the position, only trailing zeros are removed.
    if (position >= 0 && kept == static_cast<std::size_t>(position) && kept < digits.size() &&
        digits[kept] >= '5') {
        while (kept > 0 && digits[kept - 1] == '9') --kept;
        // Nines at the end turn into zeros under the carry and are dropped. "1996" at 3 digits
        // shrinks to "1", which becomes "2"; with scale 4 that is 2000.
        if (kept > 0) {
            ++digits[kept - 1];
        } else {
            // All kept digits were nines, so the number gains a place: "996" at 2 digits becomes
            // "1" with the scale raised from 3 to 4, which is 1000.
            ++scale;
            digits[0] = '1';
            kept = 1;
        }
    } else {
        while (kept > 0 && digits[kept - 1] == '0') --kept;
    }
    digits.resize(kept);
    // Zero has a single form without digits, scale or sign, so a small negative value rounded away
    // does not print as "-0".
    if (kept == 0) {
        scale = 0;
        negative = false;
    }
}

DecimalNumber DecimalNumber::FromDouble(double value, int significantDigits) {
    DecimalNumber number;
    // Zero and non-finite values give the default number; the formatters below write infinities
    // and NaN themselves.
    if (!std::isfinite(value) || value == 0.0) return number;
    significantDigits = std::clamp(significantDigits, 1, kMaxSignificantDigits);
    number.negative = value < 0;
    const double magnitude = std::fabs(value);

    // One digit more than kept, correctly rounded: that digit decides the rounding,
    // except when it is a 5, which may itself be rounded up from below a half.
    std::array<char, kMaxSignificantDigits + 16> shortText{};
    // Scientific precision counts the places after the first digit, so asking for
    // significantDigits produces one digit more than that.
    auto result = std::to_chars(shortText.data(), shortText.data() + shortText.size(), magnitude,
                                std::chars_format::scientific, significantDigits);
    int exponent = 0;
    SplitScientific(std::string_view(shortText.data(), static_cast<std::size_t>(result.ptr - shortText.data())),
                    number.digits, exponent);
    // For example, 0.15 is stored slightly below 0.15. At one digit the short text gives "15",
    // which would round to 0.2; the exact digits begin with "14" and give 0.1.
    if (number.digits.back() == '5') {
        // The lowest set bit can be 2^k, which has -k decimal places: that many digits
        // past the decimal exponent hold the whole expansion.
        int binaryExponent = 0;
        std::frexp(magnitude, &binaryExponent);
        const int lowestBit = std::max(binaryExponent - std::numeric_limits<double>::digits, -1074);
        // For 0.15 the lowest bit is 2^-55 and the decimal exponent is -1, so 55 places are
        // requested. The lower limit keeps at least the digits already needed, and the upper one
        // fits the buffer.
        const int exactPrecision =
            std::clamp(exponent - std::min(lowestBit, 0) + 1, significantDigits, kExactPrecision);
        std::array<char, kExactPrecision + 16> exactText{};
        result = std::to_chars(exactText.data(), exactText.data() + exactText.size(), magnitude,
                               std::chars_format::scientific, exactPrecision);
        SplitScientific(std::string_view(exactText.data(), static_cast<std::size_t>(result.ptr - exactText.data())),
                        number.digits, exponent);
    }
    // Moves the point from after the first digit to before it: 1.5e-01 becomes 0.15 with scale 0.
    number.scale = exponent + 1;
    // Rounding at the digit count keeps the leading digits and drops trailing zeros.
    number.Round(significantDigits);
    number.negative = value < 0;
    return number;
}

DecimalNumber DecimalNumber::FromInteger(unsigned long long magnitude, bool negative) {
    DecimalNumber number;
    if (magnitude == 0) return number;
    std::array<char, 24> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude);
    number.digits.assign(text.data(), result.ptr);
    // The scale must be taken before the trailing zeros go: 1200 becomes "12" with scale 4. The
    // loop then stops at a non-zero digit, since zero has already returned.
    number.scale = static_cast<int>(number.digits.size());
    while (number.digits.back() == '0') number.digits.pop_back();
    number.negative = negative;
    return number;
}

std::string FormatGeneral(DecimalNumber number, int maxDigits, const Culture& culture, char exponentChar) {
    maxDigits = std::max(maxDigits, 1);
    // Rounding comes before the choice of notation because a carry can raise the scale. At 7
    // digits, 9999999.6 becomes "1" with scale 8 and so switches to an exponent of +07.
    number.Round(maxDigits);
    std::string out;
    if (number.negative) out += culture.negativeSign;

    int digitPos = number.scale;
    // Plain notation covers scales from -3 to maxDigits: 0.0001 has scale -3 and is written out,
    // while 0.00001 has -4 and gets an exponent.
    const bool scientific = digitPos > maxDigits || digitPos < -3;
    if (scientific) digitPos = 1;
    std::size_t next = 0;
    // Supplies zeros once the digits run out, which restores the places dropped from "12" with
    // scale 4 to give 1200.
    const auto takeDigit = [&]() { return next < number.digits.size() ? number.digits[next++] : '0'; };
    if (digitPos > 0) {
        do {
            out += takeDigit();
        } while (--digitPos > 0);
    } else {
        out += '0';
    }
    // The separator appears only when a fraction follows. A negative scale first needs that many
    // zeros: three for 0.0001.
    if (next < number.digits.size() || digitPos < 0) {
        out += culture.DecimalSeparatorText();
        for (; digitPos < 0; ++digitPos) out += '0';
        while (next < number.digits.size()) out += number.digits[next++];
    }
    if (scientific) {
        const int exponent = number.scale - 1;
        out += exponentChar;
        out += exponent < 0 ? culture.negativeSign : std::string("+");
        const int absExponent = exponent < 0 ? -exponent : exponent;
        // The exponent has at least two digits, as in "05"; longer ones are written in full.
        if (absExponent < 10) out += '0';
        out += FormatInt(absExponent);
    }
    return out;
}

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) return FormatNonFinite(value);
    // Seven digits hide the error of widening to double: 0.1f is about 0.10000000149 and prints as
    // "0.1".
    return FormatGeneral(DecimalNumber::FromDouble(value, 7), 7, Culture::Invariant());
}

std::string FormatDouble(double value) {
    if (!std::isfinite(value)) return FormatNonFinite(value);
    // Fifteen digits absorb the usual error of binary arithmetic, so 0.1 + 0.2 prints as "0.3".
    return FormatGeneral(DecimalNumber::FromDouble(value, 15), 15, Culture::Invariant());
}

std::string FormatInt(long long value) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room.
    std::array<char, 24> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::string FormatBool(bool value) { return value ? "True" : "False"; }

std::optional<int> ParseInt(std::string_view text) { return ParseInteger<int>(text); }
std::optional<long long> ParseInt64(std::string_view text) { return ParseInteger<long long>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    // Accepts surrounding white space and any letter case, but not digits such as "1" or "0".
    text = Trim(text);
    if (EqualsIgnoringAsciiCase(text, "true")) return true;
    if (EqualsIgnoringAsciiCase(text, "false")) return false;
    return std::nullopt;
}

bool TryParseInt(std::string_view text, int& out) { return TryParse(ParseInt(text), out); }
bool TryParseInt64(std::string_view text, long long& out) { return TryParse(ParseInt64(text), out); }
bool TryParseFloat(std::string_view text, float& out) { return TryParse(ParseFloat(text), out); }
bool TryParseDouble(std::string_view text, double& out) { return TryParse(ParseDouble(text), out); }
bool TryParseBool(std::string_view text, bool& out) { return TryParse(ParseBool(text), out); }

} // namespace engine
