#pragma once
// Composite formatting in the manner of .NET's String.Format, with invariant
// results unless a Culture is given.
//
// Format items: "{index[,alignment][:format]}". index counts from 0; a positive
// alignment right-aligns the text in that many UTF-16 units, a negative one
// left-aligns it; "{{" and "}}" write literal braces.
//
// Number formats (ignored for strings, chars and bools):
//   "D" / "Dn"  integers only: at least n digits, zero-padded after the sign.
//   "X" / "Xn"  integers only: hexadecimal ("x" lower case) of the two's complement
//               of the value's own width, at least n digits.
//   "F" / "Fn"  fixed point with n decimals (default 2).
//   "N" / "Nn"  as "F" with group separators.
//   "G" / "Gn"  general: n significant digits (default 7 for float, 15 for double,
//               all digits for integers), scientific for large and small exponents.
//   Any other letter, alone or with one or two digits ("E", "P2"), is rejected.
//   Custom: '0' (digit or zero), '#' (digit if any), '.' (decimal separator),
//   ',' between digit placeholders (group separators) or just before the decimal
//   point or the end (divides by 1000 each), '...' or "..." literal text, '\' escapes
//   the next character; everything else is copied. ';' sections, '%' and exponent
//   letters have no meaning here and are copied.
// F, N and custom formats round half away from zero on the value's decimal digits:
// a float's 7-significant-digit form, a double's 15-digit form (2.675f with "F2"
// gives "2.68", 0.125 gives "0.13"). A value that rounds to zero is written without
// a minus sign: -0.001 with "F2" gives "0.00". NaN and infinities are written
// "NaN", "Infinity" and "-Infinity" whatever the format.

#include "engine/text/Culture.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// One argument of Format. It refers to string arguments without copying them, so
/// it is meant to live only for the call it is passed to.
class FormatArg {
public:
    enum class Kind { Int32, Int64, UInt32, UInt64, Float, Double, Bool, Char, String };

    FormatArg(int value) : m_kind(Kind::Int32), m_signed(value) {}
    FormatArg(long value) : m_kind(sizeof(long) == 8 ? Kind::Int64 : Kind::Int32), m_signed(value) {}
    FormatArg(long long value) : m_kind(Kind::Int64), m_signed(value) {}
    FormatArg(unsigned value) : m_kind(Kind::UInt32), m_unsigned(value) {}
    FormatArg(unsigned long value)
        : m_kind(sizeof(unsigned long) == 8 ? Kind::UInt64 : Kind::UInt32), m_unsigned(value) {}
    FormatArg(unsigned long long value) : m_kind(Kind::UInt64), m_unsigned(value) {}
    FormatArg(float value) : m_kind(Kind::Float), m_real(value) {}
    FormatArg(double value) : m_kind(Kind::Double), m_real(value) {}
    FormatArg(bool value) : m_kind(Kind::Bool), m_signed(value ? 1 : 0) {}
    /// One byte of UTF-8 text.
    FormatArg(char value) : m_kind(Kind::Char), m_signed(value) {}
    /// A null pointer is written as "".
    FormatArg(const char* value) : m_kind(Kind::String), m_text(value ? value : "") {}
    FormatArg(const std::string& value) : m_kind(Kind::String), m_text(value) {}
    FormatArg(std::string_view value) : m_kind(Kind::String), m_text(value) {}

    Kind GetKind() const { return m_kind; }
    /// The value of Int32, Int64, Bool (0 or 1) and Char arguments.
    long long Signed() const { return m_signed; }
    /// The value of UInt32 and UInt64 arguments.
    unsigned long long Unsigned() const { return m_unsigned; }
    /// The value of Float (widened exactly) and Double arguments.
    double Real() const { return m_real; }
    /// The text of String arguments.
    std::string_view Text() const { return m_text; }

private:
    Kind m_kind;
    long long m_signed = 0;
    unsigned long long m_unsigned = 0;
    double m_real = 0.0;
    std::string_view m_text;
};

/// Formats with an argument list built elsewhere. A malformed format string
/// (unclosed or stray brace, bad index or alignment, index beyond the arguments,
/// a format that does not fit its value) logs an error naming the problem and
/// returns the format string unchanged.
std::string FormatList(const Culture& culture, std::string_view format, std::span<const FormatArg> args);

/// Format("{0,-8}{1:F2}", name, speed); invariant culture.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(Culture::Invariant(), format, list);
}

/// As Format with the culture's separators and signs.
template <class... Args>
std::string FormatCulture(const Culture& culture, std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(culture, format, list);
}

/// One value with a format such as "0.0000", "F2", "N0" or "00"; "" is the default
/// form. A format that does not fit the value logs an error and gives the default form.
std::string ToString(const FormatArg& value, std::string_view formatSpec = {},
                     const Culture& culture = Culture::Invariant());

} // namespace engine
