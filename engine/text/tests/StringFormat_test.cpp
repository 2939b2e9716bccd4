/*
 * Checks format strings with items of the form {index,alignment:format}, through Format,
 * FormatCulture and the single-value ToString. Most tests build a table whose rows already hold
 * the formatted text, and ExpectAll compares it. Each value is turned into text by its format
 * first and padded to the alignment afterwards. The error tests use a fixture that captures the
 * log, because a bad format is reported there: Format then returns the format string itself, and
 * ToString the plain value.
 */
#include "engine/text/StringFormat.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Each case is formatted where it is listed, so a table row reads as call -> text.
struct Case {
    std::string actual;
    std::string expected;
};

// A failure is reported at this loop and not at the caller's row, so the row number, counted from
// zero, is what leads back to the call. EXPECT lets the remaining rows run.
void ExpectAll(const std::vector<Case>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "row " << i;
    }
}

// Unsigned values above the signed range must not turn negative, and a null C string gives empty
// text. Doubled braces are literal: "{{{0}}}" reads as "{", the item, then "}", giving "{5}".
// Spaces may follow the index.
TEST(StringFormatTest, PlainArgumentsOfEveryKind) {
    const std::string text = "text";
    const std::string_view view = "view";
    const char* none = nullptr;
    ExpectAll({
        {Format("{0}", 42), "42"},
        {Format("{0}", -7LL), "-7"},
        {Format("{0}", 4000000000u), "4000000000"},
        {Format("{0}", ULLONG_MAX), "18446744073709551615"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 0.1), "0.1"},
        {Format("{0}", 1.0f / 3.0f), "0.3333333"},
        {Format("{0}", 1e-5f), "1E-05"},
        {Format("{0}", true), "True"},
        {Format("{0}", 'x'), "x"},
        {Format("{0}", "literal"), "literal"},
        {Format("{0}", text), "text"},
        {Format("{0}", view), "view"},
        {Format("[{0}]", none), "[]"},
        {Format("no items"), "no items"},
        {Format("{1}{0}{1}", "a", "b"), "bab"},
        {Format("{{{0}}} {{}}", 5), "{5} {}"},
        {Format("{0 } {0 ,3}", 5), "5   5"},
    });
}

// The sign does not count toward the digits, so D4 turns -42 into "-0042". X uses the width of the
// argument's type: -1 gives eight F for an int and sixteen for a long long. N and F default to two
// decimals.
TEST(StringFormatTest, IntegerFormats) {
    // In custom formats a comma between digit places groups, while each comma after the last one
    // divides by a thousand: 1234567890 with "#,##0,," becomes 1234.56789 and prints as "1,235". A
    // lone "#" prints nothing for zero.
    ExpectAll({
        {Format("{0:00}", 5), "05"},
        {Format("{0:00}", 123), "123"},
        {Format("{0:00}", -5), "-05"},
        {Format("{0:0000}", 42), "0042"},
        {Format("{0:0000}", -42), "-0042"},
        {Format("{0:D2}", 7), "07"},
        {Format("{0:D4}", 42), "0042"},
        {Format("{0:D4}", -42), "-0042"},
        {Format("{0:D}", 123456), "123456"},
        {Format("{0:d3}", 0), "000"},
        {Format("{0:D}", LLONG_MIN), "-9223372036854775808"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N}", -1234), "-1,234.00"},
        {Format("{0:F2}", 5), "5.00"},
        {Format("{0:G3}", 123456), "1.23E+05"},
        {Format("{0:G}", -15), "-15"},
        {Format("{0:X}", 255), "FF"},
        {Format("{0:x4}", 255), "00ff"},
        {Format("{0:X}", -1), "FFFFFFFF"},
        {Format("{0:X}", -1LL), "FFFFFFFFFFFFFFFF"},
        {Format("{0:X}", 3000000000u), "B2D05E00"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:#,##0}", 12), "12"},
        {Format("{0:#,##0}", 0), "0"},
        {Format("{0:#,##0}", -1234), "-1,234"},
        {Format("{0:0}", 1234567), "1234567"},
        {Format("{0:#}", 0), ""},
        {Format("{0:0,}", 12345), "12"},
        {Format("{0:#,##0,,}", 1234567890), "1,235"},
    });
}

// Rounding works on the decimal digits of the value, seven for a float and fifteen for a double,
// not on its exact binary value. 1.005 is stored slightly below that number, but its fifteen
// digits read 1.005, so F2 gives "1.01". For the same reason 12345678.0f prints as "12345680.00".
TEST(StringFormatTest, FixedAndNumberFormatsRoundHalfAwayOnDecimalDigits) {
    // A carry may add a digit and with it a group separator, as when 999.5 becomes "1,000". The
    // minus sign is dropped if every digit rounds to zero: -0.001 gives "0.00", but -0.5 with F0
    // gives "-1".
    ExpectAll({
        {Format("{0:F2}", 3.14159), "3.14"},
        {Format("{0:F2}", 2.675f), "2.68"},
        {Format("{0:F2}", 0.125), "0.13"},
        {Format("{0:F2}", 1.005), "1.01"},
        {Format("{0:F1}", 9.95), "10.0"},
        {Format("{0:F2}", 9.995), "10.00"},
        {Format("{0:F0}", 0.5), "1"},
        {Format("{0:F0}", -0.5), "-1"},
        {Format("{0:F0}", 2.5), "3"},
        {Format("{0:F}", 1.0), "1.00"},
        {Format("{0:f3}", 1e-5), "0.000"},
        {Format("{0:F4}", 0.0001234), "0.0001"},
        {Format("{0:F2}", 12345678.0f), "12345680.00"},
        {Format("{0:F2}", -0.001), "0.00"},
        {Format("{0:F2}", -0.0), "0.00"},
        {Format("{0:N2}", 1234.5), "1,234.50"},
        {Format("{0:N0}", -1234567.8), "-1,234,568"},
        {Format("{0:N0}", 999.5), "1,000"},
        {Format("{0:N1}", 0.25), "0.3"},
        {Format("{0:N3}", 123.0f), "123.000"},
    });
}

// A "0" always prints a digit, while "#" leaves out a zero at the edge: 0.5 with "#.##" is ".5",
// and 2.0 with "0.##" is "2" without a point. Quoted text, characters after a backslash and
// letters such as "m/s" are copied. Large values are written out in full, not with an exponent.
TEST(StringFormatTest, CustomFloatFormats) {
    ExpectAll({
        {Format("{0:0.0}", 2.25), "2.3"},
        {Format("{0:0.0}", -2.25), "-2.3"},
        {Format("{0:0.0}", 0.04), "0.0"},
        {Format("{0:0.0}", -0.04), "0.0"},
        {Format("{0:0.0}", 12.0f), "12.0"},
        {Format("{0:0.00}", 2.675f), "2.68"},
        {Format("{0:0.00}", 0.125), "0.13"},
        {Format("{0:00.00}", 1.5), "01.50"},
        {Format("{0:0.0000}", 3.14159265), "3.1416"},
        {Format("{0:#,##0.00}", 1234.567), "1,234.57"},
        {Format("{0:#.##}", 0.5), ".5"},
        {Format("{0:0.##}", 2.0), "2"},
        {Format("{0:0.##}", 2.345), "2.35"},
        {Format("{0:0.0 'km'}", 12.34f), "12.3 km"},
        {Format("{0:0.0\"s\"}", 1.25), "1.3s"},
        {Format("{0:\\#0}", 5.0), "#5"},
        {Format("{0:0.0 m/s}", 33.333f), "33.3 m/s"},
        {Format("{0:0}", 1e20), "100000000000000000000"},
    });
}

// The number after G counts significant digits and also sets where exponent form starts: with G3,
// 1234.5 has four integer digits and becomes "1.23E+03". A lower-case g gives a lower-case e. G0
// means the default count for the type, and G9 or G17 shows digits that the default hides.
TEST(StringFormatTest, GeneralFormats) {
    ExpectAll({
        {Format("{0:G}", 0.5f), "0.5"},
        {Format("{0:G3}", 1234.5), "1.23E+03"},
        {Format("{0:g3}", 1234.5), "1.23e+03"},
        {Format("{0:G2}", 0.000123), "0.00012"},
        {Format("{0:G}", 12345678.0f), "1.234568E+07"},
        {Format("{0:G9}", 0.1f), "0.100000001"},
        {Format("{0:G17}", 0.1), "0.10000000000000001"},
        {Format("{0:G0}", 1.0 / 3.0), "0.333333333333333"},
    });
}

// Only the format is ignored; the alignment still pads, so width 5 puts two spaces before "NaN".
TEST(StringFormatTest, NonFiniteValuesIgnoreTheFormat) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ExpectAll({
        {Format("{0:F2}", nan), "NaN"},
        {Format("{0:0.00}", inf), "Infinity"},
        {Format("{0:N0}", -inf), "-Infinity"},
        {Format("{0,5}", nan), "  NaN"},
    });
}

// A format that would be an error for a number has no effect here, but the alignment in the last
// row still applies.
TEST(StringFormatTest, FormatsAreIgnoredForTextAndBools) {
    ExpectAll({
        {Format("{0:F2}", "abc"), "abc"},
        {Format("{0:D3}", true), "True"},
        {Format("{0:00}", 'z'), "z"},
        {Format("{0,6:X}", std::string("ab")), "    ab"},
    });
}

// Positive widths align right and negative ones left. The width is a minimum, so "abcdef" in width
// 3 is not cut. Padding follows the format: 2.25 becomes "2.3" and then gets two spaces to reach
// five.
TEST(StringFormatTest, Alignment) {
    ExpectAll({
        {Format("{0,10} {1,15}", 1.5, "abc"), "       1.5             abc"},
        {Format("{0,-6}|", "ab"), "ab    |"},
        {Format("{0,3}", "abcdef"), "abcdef"},
        {Format("[{0,5:F1}]", 2.25), "[  2.3]"},
        {Format("[{0,-5:D2}]", 7), "[07   ]"},
        {Format("[{0, -4}]", 1), "[1   ]"},
        // Widths count UTF-16 units: "ü" is one, an emoji two.
        {Format("[{0,4}]", "\u00FC"), "[   \u00FC]"},
        {Format("[{0,3}]", "\U0001F600"), "[ \U0001F600]"},
    });
}

// The format string itself keeps "," for grouping and "." for the decimal point in every culture;
// only the output changes, so "#,##0.0" gives "1.234,6" for de-DE. Plain items take the decimal
// separator, also before an exponent, but are not grouped.
TEST(StringFormatTest, CultureSeparators) {
    const Culture& de = Culture::FromName("de-DE");
    const Culture& fr = Culture::FromName("fr-FR");
    ExpectAll({
        {FormatCulture(de, "{0:N0}", 1234567), "1.234.567"},
        {FormatCulture(de, "{0:N2}", 1234.5), "1.234,50"},
        {FormatCulture(de, "{0:F2}", 3.14159), "3,14"},
        {FormatCulture(de, "{0}", 0.5f), "0,5"},
        {FormatCulture(de, "{0}", 1.5e-5), "1,5E-05"},
        {FormatCulture(de, "{0}", 1234), "1234"},
        {FormatCulture(de, "{0:#,##0.0}", 1234.56), "1.234,6"},
        {FormatCulture(de, "{0:0.00}", -0.5f), "-0,50"},
        {FormatCulture(fr, "{0:N0}", 1234567), "1\u00A0234\u00A0567"},
        {FormatCulture(fr, "{0:0.0}", 2.5), "2,5"},
        {FormatCulture(Culture::FromName("en-US"), "{0:N1}", 1234.56), "1,234.6"},
    });
}

// The format is passed bare, without braces or index. Text and bools ignore it, as they do in
// Format.
TEST(StringFormatTest, ToStringOfOneValue) {
    ExpectAll({
        {ToString(3.14159265, "0.0000"), "3.1416"},
        {ToString(2.0f, "0.0000"), "2.0000"},
        {ToString(7, "00"), "07"},
        {ToString(1234567, "N0"), "1,234,567"},
        {ToString(0.5, "F2"), "0.50"},
        {ToString(1.5, "F2", Culture::FromName("de-DE")), "1,50"},
        {ToString(42), "42"},
        {ToString(0.1f), "0.1"},
        {ToString(true, "F2"), "True"},
        {ToString("name", "0.00"), "name"},
    });
}

class StringFormatErrorTest : public ::testing::Test {
protected:
    // The console stays off for the whole test, and TearDown turns it on again even after a fatal
    // failure.
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // As a member it exists before SetUp runs, and each test gets a new one.
    LogCapture m_capture;
};

// Positions count from zero. An unclosed item is reported at its opening brace, as in "speed {0"
// at 6, while a bad character is reported where it stands, as in "{0,}" at 3. Numbers that are too
// large also point to the opening brace.
TEST_F(StringFormatErrorTest, MalformedFormatReturnsTheFormatAndLogsTheProblem) {
    struct ErrorCase {
        const char* format;
        const char* problem;
    };
    const std::vector<ErrorCase> cases = {
        {"{", "unclosed '{' at position 0"},
        {"speed {0", "unclosed '{' at position 6"},
        {"{0:F2", "unclosed '{' at position 0"},
        {"{0,5", "unclosed '{' at position 0"},
        {"a}b", "unescaped '}' at position 1"},
        {"{x}", "missing argument index at position 1"},
        {"{}", "missing argument index at position 1"},
        {"{-1}", "missing argument index at position 1"},
        {"{1}", "argument index 1 is beyond the 1 argument"},
        {"{9999999999}", "argument index too large at position 0"},
        {"ab{0,99999999}", "alignment too large at position 2"},
        {"{0,}", "bad alignment at position 3"},
        {"{0,-}", "bad alignment at position 4"},
        {"{0,a}", "bad alignment at position 3"},
        {"{0 x}", "unexpected character in a format item at position 3"},
        {"{0:a{b}", "'{' inside a format at position 4"},
        {"{0:Q}", "argument 0: format \"Q\" is not supported for an integer"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.format);
        // Emptied for each row, so the last message printed on a failure comes from this row's
        // call.
        m_capture.Clear();
        // The result is the whole format, not the part built before the problem. Every row passes
        // one argument, which is why index 1 is already out of range.
        EXPECT_EQ(Format(c.format, 5), c.format);
        EXPECT_TRUE(m_capture.Has(LogLevel::Error, "Format string \"" + std::string(c.format) + "\": " + c.problem))
            << (m_capture.Messages().empty() ? std::string("no message") : m_capture.Messages().back().text);
    }
}

// D and X accept integers only, so a floating-point value is refused even when it is whole, like
// 2.0f.
TEST_F(StringFormatErrorTest, FormatsThatDoNotFitTheValue) {
    EXPECT_EQ(Format("{0:D2}", 1.5), "{0:D2}");
    EXPECT_TRUE(m_capture.HasContaining(LogLevel::Error, "format \"D2\" is not supported for a floating-point value"));
    EXPECT_EQ(Format("{0:X}", 2.0f), "{0:X}");
    EXPECT_EQ(Format("{0}"), "{0}");
    EXPECT_TRUE(m_capture.HasContaining(LogLevel::Error, "argument index 0 is beyond the 0 arguments"));

    // The count at the end covers everything captured so far, so the errors from the Format calls
    // above must go first.
    m_capture.Clear();
    // The format string alone would be of little use here, so the value is returned in its plain
    // form, with one error for each call.
    EXPECT_EQ(ToString(1.5, "D2"), "1.5");
    EXPECT_EQ(ToString(5, "Q"), "5");
    EXPECT_EQ(m_capture.Count(LogLevel::Error), 2u);
}

} // namespace
} // namespace engine
