/*
 * Turns one typed value and a format spec into text, and expands composite strings by doing so for
 * each item. The scanner copies literal text, reads index, alignment and spec, lets the value
 * write itself into a temporary string, then pads that string. Numbers whose digits need rounding
 * or layout pass through DecimalNumber, and either a standard letter or a custom picture decides
 * how its digits are placed. Failures travel up as false plus a description; the public functions
 * log them and choose the fallback text. Nothing is kept between calls.
 */
#include "engine/text/StringFormat.h"

#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Unicode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// .NET's limits on indices and widths in format items.
constexpr int kMaxIndexOrWidth = 1'000'000;

// These compare ASCII ranges directly, so the process locale has no influence and bytes of
// multi-byte UTF-8 characters are simply not letters or digits.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A standard format is one letter with at most two digits; anything else is custom.
bool ParseStandard(std::string_view spec, char& letter, int& precision) {
    // -1 stands for "no digits given" and must stay distinct from 0: "F" means two decimals, "F0"
    // means none.
    precision = -1;
    if (spec.empty()) {
        letter = 'G';
        return true;
    }
    // "F12" is standard with precision 12, but "F123" is too long and becomes a custom format,
    // which holds no placeholder and so is copied out as "F123".
    if (spec.size() > 3 || !IsAsciiLetter(spec[0])) return false;
    for (std::size_t i = 1; i < spec.size(); ++i) {
        if (!IsDigitChar(spec[i])) return false;
        // The first digit replaces the -1 marker; a second one shifts it, so "12" goes -1, 1, 12.
        // Two digits cap the precision at 99.
        precision = (precision < 0 ? 0 : precision * 10) + (spec[i] - '0');
    }
    letter = spec[0];
    return true;
}

// Writes digits without rounding or a sign, so the caller must have done both. With digits
// "12345", scale 4, two decimals and groups of three, the result is "1,234.50".
void AppendFixed(const DecimalNumber& number, int decimals, bool grouped, const Culture& culture,
                 std::string& out) {
    int digitPos = number.scale;
    std::size_t next = 0;
    // DecimalNumber drops trailing zeros, so running out of digits means zeros follow: 1200 holds
    // only "12".
    const auto takeDigit = [&]() { return next < number.digits.size() ? number.digits[next++] : '0'; };
    if (digitPos > 0) {
        const int groupSize = grouped ? culture.groupSize : 0;
        for (; digitPos > 0; --digitPos) {
            out += takeDigit();
            // digitPos still names the digit just written, counted from the point with units as 1.
            // A separator goes after it when a whole number of groups remains; the digitPos > 1
            // test prevents one after the units.
            if (groupSize > 0 && digitPos > 1 && (digitPos - 1) % groupSize == 0) out += culture.groupSeparator;
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += culture.DecimalSeparatorText();
        // A negative scale means zeros between the point and the first digit. 0.05 has digits "5"
        // and scale -1, so one zero is written before the 5; the minimum with decimals keeps the
        // width fixed.
        if (digitPos < 0) {
            const int zeros = std::min(-digitPos, decimals);
            out.append(static_cast<std::size_t>(zeros), '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals) out += takeDigit();
    }
}

// F, N and G on a decimal form; generalDigits is G's precision when none is given.
bool AppendStandardNumber(DecimalNumber number, char letter, int precision, int generalDigits,
                          const Culture& culture, std::string& out) {
    switch (ToUpperAscii(letter)) {
    case 'F':
    case 'N':
        if (precision < 0) precision = 2;
        // Round counts from the first digit, so the integer digits (scale) are added to the
        // decimals: 2.675 has scale 1 and keeps 1 + 2 = 3 digits, giving 2.68.
        number.Round(number.scale + precision);
        // The sign is read only after rounding, because a value that rounds to zero loses it.
        if (number.negative) out += culture.negativeSign;
        AppendFixed(number, precision, ToUpperAscii(letter) == 'N', culture, out);
        return true;
    case 'G':
        // A precision of 0 counts as not given, so "G0" equals "G". The case of the letter carries
        // over to the exponent character.
        out += FormatGeneral(std::move(number), precision < 1 ? generalDigits : precision, culture,
                             letter == 'g' ? 'e' : 'E');
        return true;
    default: return false;
    }
}

// Works in two passes over the format: the first measures the placeholders, so the number can be
// scaled and rounded, and the second writes. Both must skip quoted and escaped text in the same
// way, or the counts would not match the placeholders met while writing.
void AppendCustom(DecimalNumber number, std::string_view format, const Culture& culture, std::string& out) {
    // First pass: where the digit placeholders, the decimal point and the commas are.
    int digitCount = 0;
    // Positions here count digit placeholders, not characters. decimalPos is how many stand before
    // the point, firstDigit the index of the first '0', and lastDigit one past the last '0'.
    int decimalPos = -1;
    int firstDigit = INT_MAX;
    int lastDigit = 0;
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        switch (ch) {
        case '#': ++digitCount; break;
        case '0':
            if (firstDigit == INT_MAX) firstDigit = digitCount;
            ++digitCount;
            lastDigit = digitCount;
            break;
        case '.':
            if (decimalPos < 0) decimalPos = digitCount;
            break;
        case ',':
            // Commas before the first placeholder or after the point have no effect.
            if (digitCount > 0 && decimalPos < 0) {
                if (thousandPos >= 0) {
                    // Adjacent commas share a position and are counted together, so "0,," reaches
                    // a count of 2 and divides by a million.
                    if (thousandPos == digitCount) {
                        ++thousandCount;
                        break;
                    }
                    // A comma at a new position proves that the earlier one stood between
                    // placeholders, so it asked for grouping.
                    thousandSeps = true;
                }
                thousandPos = digitCount;
                thousandCount = 1;
            }
            break;
        case '\'':
        case '"':
            // Skips to the matching quote; an unclosed quote takes the rest of the format as
            // literal text.
            for (++i; i < format.size() && format[i] != ch; ++i) {
            }
            break;
        case '\\':
            if (i + 1 < format.size()) ++i;
            break;
        default: break;
        }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
        // The last comma run scales only if no placeholder separates it from the point; otherwise
        // it groups. "#,##0" has thousandPos 1 and decimalPos 4, so it groups.
        if (thousandPos == decimalPos)
            number.scale -= number.IsZero() ? 0 : thousandCount * 3; // commas before the point scale
        else
            thousandSeps = true;
    }
    // Keeps the integer digits plus one digit per placeholder after the point. 12.345 with "0.00"
    // has scale 2 and keeps 2 + 3 - 1 = 4 digits, giving 12.35. This must follow the comma
    // scaling, which moves the point.
    if (!number.IsZero()) number.Round(number.scale + digitCount - decimalPos);

    // From here both are measured from the point: firstDigit is the least number of integer
    // digits, and lastDigit is minus the number of forced decimals. "000.0#" gives 3 and -1.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    // Position of the next digit to write: 1 is the units digit, 0 the first decimal, -1 the
    // second.
    int digitPos = std::max(number.scale, decimalPos);
    // Integer digits beyond the placeholders (> 0) or placeholders without digits (< 0).
    int adjust = number.scale - decimalPos;

    std::vector<int> separatorAfter;
    if (thousandSeps && culture.groupSize > 0) {
        // This comes to number.scale in both cases, as a negative adjust takes the unfilled
        // placeholders off again. Forced zeros are grouped too, hence the maximum with firstDigit.
        const int totalDigits = digitPos + std::min(adjust, 0);
        const int numDigits = std::max(firstDigit, totalDigits);
        for (int total = culture.groupSize; numDigits > total; total += culture.groupSize)
            separatorAfter.push_back(total);
    }
    // Separators are used from the largest position down: seven integer digits give positions 3
    // and 6, and 6 comes first.
    int separatorIndex = static_cast<int>(separatorAfter.size()) - 1;
    const auto maybeSeparator = [&]() {
        // Must run before digitPos is decremented, since it tests the digit just written: with a
        // separator position of 3, it fires after digit 4.
        if (digitPos > 1 && separatorIndex >= 0 && digitPos == separatorAfter[separatorIndex] + 1) {
            out += culture.groupSeparator;
            --separatorIndex;
        }
    };
    std::size_t next = 0;
    // Unlike in AppendFixed, running out is reported as NUL, because whether a zero appears then
    // depends on the placeholder.
    const auto takeDigit = [&]() -> char { return next < number.digits.size() ? number.digits[next++] : '\0'; };

    // The sign precedes everything in the format, literals included: -5 with "(0)" gives "-(5)".
    if (number.negative) out += culture.negativeSign;
    bool decimalWritten = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        // Integer digits that have no placeholder are all written before the first one, so none
        // are lost: 1234 with "0" writes 1, 2 and 3 here and the 4 at the placeholder. The point
        // also triggers this, for formats such as ".00".
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            for (; adjust > 0; --adjust, --digitPos) {
                const char digit = takeDigit();
                out += digit != '\0' ? digit : '0';
                maybeSeparator();
            }
        }
        switch (ch) {
        case '#':
        case '0': {
            char digit = '\0';
            if (adjust < 0) {
                // This placeholder lies left of the number's first digit, so no digit is consumed.
                // It yields a zero only from the first '0' placeholder on: 7 with "000" gives
                // "007", with "###" just "7".
                ++adjust;
                if (digitPos <= firstDigit) digit = '0';
            } else {
                digit = takeDigit();
                // The digits have run out. Integer positions and decimals up to the last '0' still
                // need a zero; later '#' decimals stay empty, so 1.5 with "0.0##" gives "1.5".
                if (digit == '\0' && digitPos > lastDigit) digit = '0';
            }
            if (digit != '\0') {
                out += digit;
                maybeSeparator();
            }
            --digitPos;
            break;
        }
        case '.':
            if (digitPos != 0 || decimalWritten) break; // a repeated point is not echoed
            // The point appears only if a decimal follows it, either forced by '0' or still left
            // in the number: 5 with "0.##" gives "5".
            if (lastDigit < 0 || (decimalPos < digitCount && next < number.digits.size())) {
                out += culture.DecimalSeparatorText();
                decimalWritten = true;
            }
            break;
        case ',': break;
        case '\'':
        case '"':
            for (++i; i < format.size() && format[i] != ch; ++i) out += format[i];
            break;
        case '\\':
            if (i + 1 < format.size()) out += format[++i];
            break;
        default: out += ch; break;
        }
    }
}

// An integer split into sign and magnitude, so signed and unsigned types share the same digit
// code.
struct IntegerValue {
    unsigned long long magnitude = 0;
    bool negative = false;
    // The value as an unsigned number of its own width, for hexadecimal.
    unsigned long long bits = 0;
    // Digits of the widest value of the type, G's precision when none is given.
    int generalDigits = 10;
};

IntegerValue MakeInteger(const FormatArg& value) {
    IntegerValue integer;
    switch (value.GetKind()) {
    case FormatArg::Kind::Int32:
    case FormatArg::Kind::Int64: {
        const long long v = value.Signed();
        integer.negative = v < 0;
        const auto bits = static_cast<unsigned long long>(v);
        // Negating in unsigned arithmetic is defined even for the smallest 64-bit value, whose
        // magnitude does not fit in a signed type.
        integer.magnitude = integer.negative ? 0ULL - bits : bits;
        const bool wide = value.GetKind() == FormatArg::Kind::Int64;
        // The 32-bit case narrows first so that sign extension is dropped: -1 in hexadecimal has 8
        // digits F, not 16.
        integer.bits = wide ? bits : static_cast<unsigned>(static_cast<int>(v));
        integer.generalDigits = wide ? 19 : 10;
        break;
    }
    // Only the unsigned kinds arrive here, as AppendValue sends just the four integer kinds to
    // AppendInteger.
    default:
        integer.magnitude = value.Unsigned();
        integer.bits = integer.magnitude;
        integer.generalDigits = value.GetKind() == FormatArg::Kind::UInt64 ? 20 : 10;
        break;
    }
    return integer;
}

std::string DecimalDigits(unsigned long long value) {
    // The longest 64-bit value has 20 digits, so the conversion cannot run out of room.
    std::array<char, 24> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

// A minDigits of -1, meaning no precision was given, adds no zeros.
void AppendPadded(std::string& out, std::string_view digits, int minDigits) {
    if (minDigits > static_cast<int>(digits.size()))
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

bool AppendInteger(const FormatArg& value, std::string_view spec, const Culture& culture, std::string& out,
                   std::string& error) {
    const IntegerValue integer = MakeInteger(value);
    char letter = 0;
    int precision = -1;
    if (!ParseStandard(spec, letter, precision)) {
        AppendCustom(DecimalNumber::FromInteger(integer.magnitude, integer.negative), spec, culture, out);
        return true;
    }
    const char upper = ToUpperAscii(letter);
    // Plain "G" writes every digit of an integer and never turns scientific; "G" with a precision
    // goes through the rounding path below. The sign stays outside the padding: -42 with "D5"
    // gives "-00042".
    if (upper == 'D' || (upper == 'G' && precision < 1)) {
        if (integer.negative) out += culture.negativeSign;
        AppendPadded(out, DecimalDigits(integer.magnitude), precision);
        return true;
    }
    if (upper == 'X') {
        static constexpr char kUpper[] = "0123456789ABCDEF";
        static constexpr char kLower[] = "0123456789abcdef";
        const char* digits = letter == 'X' ? kUpper : kLower;
        std::string hex;
        unsigned long long bits = integer.bits;
        // The loop body runs at least once, so zero gives "0". Digits are inserted at the front
        // because the lowest four bits come first.
        do {
            hex.insert(hex.begin(), digits[bits & 0xF]);
            bits >>= 4;
        } while (bits != 0);
        AppendPadded(out, hex, precision);
        return true;
    }
    if (AppendStandardNumber(DecimalNumber::FromInteger(integer.magnitude, integer.negative), letter, precision,
                             integer.generalDigits, culture, out))
        return true;
    error = "format \"" + std::string(spec) + "\" is not supported for an integer";
    return false;
}

bool AppendReal(const FormatArg& value, std::string_view spec, const Culture& culture, std::string& out,
                std::string& error) {
    const double v = value.Real();
    // NaN and infinities must leave here, since FromDouble accepts finite values only.
    if (std::isnan(v)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(v)) {
        if (v < 0) out += culture.negativeSign;
        out += "Infinity";
        return true;
    }
    const bool isFloat = value.GetKind() == FormatArg::Kind::Float;
    // Cutting to these digits before the format rounds decides the outcome: 2.675f is stored
    // slightly below 2.675, but its 7-digit form is exactly 2.675, so "F2" rounds up. Digits
    // beyond the limit become zeros.
    const int digits = isFloat ? 7 : 15;
    char letter = 0;
    int precision = -1;
    if (!ParseStandard(spec, letter, precision)) {
        AppendCustom(DecimalNumber::FromDouble(v, digits), spec, culture, out);
        return true;
    }
    // A general format asking for more digits than the type keeps takes them from
    // the round-trip precision (9 for float, 17 for double).
    int sourceDigits = digits;
    // 0.1f with "G9" therefore shows 0.100000001, while "G" shows 0.1.
    if (ToUpperAscii(letter) == 'G' && precision > digits) sourceDigits = isFloat ? 9 : 17;
    if (AppendStandardNumber(DecimalNumber::FromDouble(v, sourceDigits), letter, precision, digits, culture, out))
        return true;
    error = "format \"" + std::string(spec) + "\" is not supported for a floating-point value";
    return false;
}

// Appends one value by kind. On failure nothing has been added to out, since a spec is rejected
// before any text is written.
bool AppendValue(const FormatArg& value, std::string_view spec, const Culture& culture, std::string& out,
                 std::string& error) {
    switch (value.GetKind()) {
    case FormatArg::Kind::Int32:
    case FormatArg::Kind::Int64:
    case FormatArg::Kind::UInt32:
    case FormatArg::Kind::UInt64: return AppendInteger(value, spec, culture, out, error);
    case FormatArg::Kind::Float:
    case FormatArg::Kind::Double: return AppendReal(value, spec, culture, out, error);
    case FormatArg::Kind::Bool: out += FormatBool(value.Signed() != 0); return true;
    // A char is one byte and is appended as it is, so a multi-byte character needs one argument
    // per byte.
    case FormatArg::Kind::Char: out += static_cast<char>(value.Signed()); return true;
    case FormatArg::Kind::String: out += value.Text(); return true;
    }
    return true;
}

// An empty spec means "G", which every numeric kind accepts, so the result needs no check.
std::string DefaultText(const FormatArg& value, const Culture& culture) {
    std::string out;
    std::string error;
    AppendValue(value, {}, culture, out, error);
    return out;
}

// Reads the format items; returns false with a description of the first problem.
bool FormatItems(const Culture& culture, std::string_view format, std::span<const FormatArg> args,
                 std::string& out, std::string& error) {
    const std::size_t length = format.size();
    std::size_t pos = 0;
    // Captures pos by reference, so messages report its value at the time of the call; this is why
    // the error paths step back first.
    const auto at = [&](std::string_view what) { return std::string(what) + " at position " + std::to_string(pos); };
    while (true) {
        while (pos < length) {
            const char ch = format[pos++];
            if (ch == '}') {
                if (pos < length && format[pos] == '}') {
                    ++pos;
                } else {
                    --pos;
                    error = at("unescaped '}'");
                    return false;
                }
            } else if (ch == '{') {
                if (pos < length && format[pos] == '{') {
                    ++pos;
                } else {
                    // Steps back onto the brace, so that itemStart marks it.
                    --pos;
                    break;
                }
            }
            out += ch;
        }
        if (pos == length) return true;

        const std::size_t itemStart = pos;
        // Reports the opening brace instead of the end of the text, where the problem was noticed.
        const auto unclosed = [&]() {
            pos = itemStart;
            error = at("unclosed '{'");
            return false;
        };
        ++pos;
        if (pos == length) return unclosed();
        if (!IsDigitChar(format[pos])) {
            error = at("missing argument index");
            return false;
        }
        int index = 0;
        // The limit is tested before each further digit, so the number never exceeds 9,999,999 and
        // cannot overflow an int. A digit left over after the loop means it was too large.
        do {
            index = index * 10 + (format[pos] - '0');
            ++pos;
            if (pos == length) return unclosed();
        } while (IsDigitChar(format[pos]) && index < kMaxIndexOrWidth);
        if (IsDigitChar(format[pos])) {
            pos = itemStart;
            error = at("argument index too large");
            return false;
        }
        if (index >= static_cast<int>(args.size())) {
            error = "argument index " + std::to_string(index) + " is beyond the " + std::to_string(args.size()) +
                    " argument" + (args.size() == 1 ? "" : "s");
            return false;
        }
        while (pos < length && format[pos] == ' ') ++pos;

        bool leftAlign = false;
        int width = 0;
        if (pos < length && format[pos] == ',') {
            ++pos;
            while (pos < length && format[pos] == ' ') ++pos;
            if (pos == length) return unclosed();
            if (format[pos] == '-') {
                leftAlign = true;
                ++pos;
                if (pos == length) return unclosed();
            }
            // The minus must be followed directly by a digit, and a plus sign is refused.
            if (!IsDigitChar(format[pos])) {
                error = at("bad alignment");
                return false;
            }
            do {
                width = width * 10 + (format[pos] - '0');
                ++pos;
                if (pos == length) return unclosed();
            } while (IsDigitChar(format[pos]) && width < kMaxIndexOrWidth);
            if (IsDigitChar(format[pos])) {
                pos = itemStart;
                error = at("alignment too large");
                return false;
            }
        }
        while (pos < length && format[pos] == ' ') ++pos;

        // Holds the spec with doubled braces reduced to one, hence a copy and not a view into the
        // format.
        std::string spec;
        if (pos < length && format[pos] == ':') {
            ++pos;
            while (true) {
                if (pos == length) return unclosed();
                const char ch = format[pos++];
                if (ch == '{') {
                    if (pos < length && format[pos] == '{') {
                        ++pos;
                    } else {
                        --pos;
                        error = at("'{' inside a format");
                        return false;
                    }
                } else if (ch == '}') {
                    // Doubled braces are paired from the left, even at the end of an item:
                    // "{0:F2}}}" has the spec "F2}", which is custom and gives "F2}" for 1.5.
                    if (pos < length && format[pos] == '}') {
                        ++pos;
                    } else {
                        --pos;
                        break;
                    }
                }
                spec += ch;
            }
        }
        if (pos == length) return unclosed();
        if (format[pos] != '}') {
            error = at("unexpected character in a format item");
            return false;
        }
        ++pos;

        // The value goes to its own string because its length must be known before right alignment
        // can pad it.
        std::string text;
        std::string valueError;
        if (!AppendValue(args[static_cast<std::size_t>(index)], spec, culture, text, valueError)) {
            error = "argument " + std::to_string(index) + ": " + valueError;
            return false;
        }
        const std::size_t textLength = Utf16Length(text);
        // Text longer than the width is kept whole; the comparison also stops the unsigned
        // subtraction from wrapping.
        const std::size_t padding = static_cast<std::size_t>(width) > textLength ? width - textLength : 0;
        if (!leftAlign) out.append(padding, ' ');
        out += text;
        if (leftAlign) out.append(padding, ' ');
    }
}

} // namespace

std::string FormatList(const Culture& culture, std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    std::string error;
    // On failure out may already hold earlier items; that partial text is dropped.
    if (FormatItems(culture, format, args, out, error)) return out;
    Log::Error("Format string \"" + std::string(format) + "\": " + error);
    return std::string(format);
}

std::string ToString(const FormatArg& value, std::string_view formatSpec, const Culture& culture) {
    std::string out;
    std::string error;
    if (AppendValue(value, formatSpec, culture, out, error)) return out;
    Log::Error("ToString: " + error);
    return DefaultText(value, culture);
}

} // namespace engine
