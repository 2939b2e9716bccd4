/*
 * Checks the conversion of numbers and bools to text and back. The Format functions round to a
 * fixed number of significant digits and choose between plain and exponent form. The Parse
 * functions must use up the whole text and return an empty optional on failure, while the TryParse
 * functions return a bool and write zero or false to the output. Later tests join both directions
 * in round trips and repeat some calls under a C locale with a decimal comma, which must not
 * change the results.
 */
#include "engine/text/NumberFormat.h"

#include "engine/text/StringFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// The value is a float, so it is already rounded to single precision before FormatFloat sees it.
struct FloatCase {
    float value;
    const char* expected;
};

// Plain form covers decimal exponents from -4 to 6: 0.0001 and 1234567 stay plain, while 1e-5 and
// 1e7 switch to an exponent of at least two digits. Trailing zeros are dropped, and negative zero
// loses its sign. In the halfway rows, 1.6777205 becomes 1.677721; rounding to even would give
// 1.67772.
TEST(NumberFormatTest, FormatFloatKeepsSevenSignificantDigits) {
    const std::vector<FloatCase> cases = {
        {0.5f, "0.5"},
        {1.0f / 3.0f, "0.3333333"},
        {1e-5f, "1E-05"},
        {1e-4f, "0.0001"},
        {12345678.0f, "1.234568E+07"},
        {1e7f, "1E+07"},
        {100.0f, "100"},
        {-0.25f, "-0.25"},
        {1234567.0f, "1234567"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {0.1f, "0.1"},
        {1.1f, "1.1"},
        {123456.7f, "123456.7"},
        {2.675f, "2.675"},
        // Exactly halfway at the eighth digit: rounds away from zero, not to even.
        {16777205.0f, "1.677721E+07"},
        {-16777205.0f, "-1.677721E+07"},
        {FLT_MAX, "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(FormatFloat(c.value), c.expected) << "value " << c.value;
    }
}

struct DoubleCase {
    double value;
    const char* expected;
};

// Fifteen digits hide the binary error of sums such as 0.1 + 0.2, which is stored as about
// 0.30000000000000004 and prints as "0.3". Plain form ends where the integer part needs a
// sixteenth digit: 123456789012345 is plain, 1e15 is not.
TEST(NumberFormatTest, FormatDoubleKeepsFifteenSignificantDigits) {
    const std::vector<DoubleCase> cases = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e15, "1E+15"},
        {1e-5, "1E-05"},
        {0.00012345, "0.00012345"},
        {-1234.5678, "-1234.5678"},
        {1.5e300, "1.5E+300"},
        {DBL_MAX, "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {0.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(FormatDouble(c.value), c.expected) << "value " << c.value;
    }
}

TEST(NumberFormatTest, FormatIntAndBool) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-42), "-42");
    // LLONG_MIN has no positive counterpart in long long, so code that negates first and then
    // prints the digits would overflow here.
    EXPECT_EQ(FormatInt(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(FormatInt(LLONG_MAX), "9223372036854775807");
    EXPECT_EQ(FormatBool(true), "True");
    EXPECT_EQ(FormatBool(false), "False");
}

// White space around the number, a leading plus and leading zeros are accepted, and "007" is read
// as decimal.
TEST(NumberFormatTest, ParsesIntegers) {
    struct Case {
        const char* text;
        long long expected;
    };
    const std::vector<Case> cases = {
        {"0", 0},           {"42", 42},
        {" \t42\r\n", 42},  {"+7", 7},
        {"-0", 0},          {"007", 7},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An empty optional never equals a value, so a failed parse fails the comparison and
        // nothing is dereferenced. Each row must fit an int because both parsers share the table.
        ASSERT_EQ(ParseInt(c.text), static_cast<int>(c.expected));
        ASSERT_EQ(ParseInt64(c.text), c.expected);
    }
    // The 64-bit limits stand outside the table because ParseInt cannot represent them.
    EXPECT_EQ(ParseInt64("9223372036854775807"), LLONG_MAX);
    EXPECT_EQ(ParseInt64("-9223372036854775808"), LLONG_MIN);
}

// Nothing is parsed as a prefix: "12a" fails instead of giving 12. Only ASCII digits count, and a
// value beyond the range is a failure, not clamped to the limit.
TEST(NumberFormatTest, RejectsBadIntegers) {
    for (const char* text : {"", "   ", "+", "-", "1.5", "12a", "1 2", "0x10", "1,000", "--1", "+-1", "1e3",
                             "\xD9\xA3" /* Arabic-Indic three */, "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseInt(text).has_value());
        EXPECT_FALSE(ParseInt64(text).has_value());
    }
    // Out of range for 32 bits only.
    for (const char* text : {"2147483648", "-2147483649"}) {
        EXPECT_FALSE(ParseInt(text).has_value()) << text;
        EXPECT_TRUE(ParseInt64(text).has_value()) << text;
    }
    // One step beyond each 64-bit limit, next to the limits that ParsesIntegers accepts.
    EXPECT_FALSE(ParseInt64("9223372036854775808").has_value());
    EXPECT_FALSE(ParseInt64("-9223372036854775809").has_value());
}

// Digits may be missing on one side of the point, as in ".5" and "5.". A value too small for the
// type, such as 1e-400, succeeds with zero.
TEST(NumberFormatTest, ParsesFloats) {
    struct Case {
        const char* text;
        double expected;
    };
    const std::vector<Case> cases = {
        {"1.5", 1.5},         {" -2.5e3 ", -2500.0}, {".5", 0.5},      {"5.", 5.0},
        {"+3", 3.0},          {"1E-05", 1e-5},       {"1e+2", 100.0},  {"0.125", 0.125},
        {"-0.25", -0.25},     {"00012.50", 12.5},    {"1e-400", 0.0},  {"\t7\n", 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(ParseDouble(c.text), c.expected);
        ASSERT_EQ(ParseFloat(c.text), static_cast<float>(c.expected));
    }
    EXPECT_EQ(ParseFloat("1e-50"), 0.0f); // too small for float: zero, not a failure
    // This text lies slightly above FLT_MAX but nearer to it than to the next step, so it rounds
    // down to FLT_MAX and does not count as overflow.
    EXPECT_EQ(ParseFloat("3.4028235e38"), FLT_MAX);
    EXPECT_EQ(ParseFloat("Infinity"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ParseDouble(" -Infinity "), -std::numeric_limits<double>::infinity());
    // NaN compares unequal even to itself, hence isnan. The value_or default turns a failed parse
    // into zero, which then fails the check.
    EXPECT_TRUE(std::isnan(ParseFloat("NaN").value_or(0.0f)));
    EXPECT_TRUE(std::isnan(ParseDouble(" NaN ").value_or(0.0)));
}

// An exponent needs digits on both sides, so "e5", "1e" and "1e+" fail as a whole. The special
// names are matched by exact case and without a plus: "NaN" and "-Infinity" parse, "nan" and
// "+Infinity" do not.
TEST(NumberFormatTest, RejectsBadFloats) {
    for (const char* text : {"", " ", ".", "-", "+.", "e5", "1e", "1e+", "1.5.2", "--1", "1,5", "1,000.5",
                             "1.5f", "0x1p3", "nan", "inf", "Inf", "infinity", "+Infinity", "1 .5", "1e5x"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseFloat(text).has_value());
        EXPECT_FALSE(ParseDouble(text).has_value());
    }
    // Too large for the type.
    EXPECT_FALSE(ParseFloat("1e39").has_value());
    // Overflow is a failure while underflow gives zero. 1e39 exceeds the float maximum of about
    // 3.4e38 but fits a double.
    EXPECT_FALSE(ParseFloat("-1e39").has_value());
    EXPECT_TRUE(ParseDouble("1e39").has_value());
    EXPECT_FALSE(ParseDouble("1e400").has_value());
    // The exponent itself is too large for a 64-bit integer, so reading it must not wrap round to
    // a small one.
    EXPECT_FALSE(ParseDouble("1e99999999999999999999").has_value());
}

// Case and surrounding white space are ignored, but digits are not accepted as bools.
TEST(NumberFormatTest, ParsesBools) {
    EXPECT_EQ(ParseBool("true"), true);
    // Compares with the value held: an optional holding false equals false, while an empty one
    // would not.
    EXPECT_EQ(ParseBool(" FALSE "), false);
    EXPECT_EQ(ParseBool("True"), true);
    EXPECT_EQ(ParseBool("fAlSe"), false);
    for (const char* text : {"", "yes", "1", "0", "tru", "true1", "t rue"}) {
        EXPECT_FALSE(ParseBool(text).has_value()) << text;
    }
}

TEST(NumberFormatTest, TryParseSetsValueOrZero) {
    // The outputs start away from zero, so that both the write on success and the reset on failure
    // show: 99, then 12, then 0.
    int i = 99;
    EXPECT_TRUE(TryParseInt(" 12 ", i));
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(TryParseInt("twelve", i));
    EXPECT_EQ(i, 0);

    long long l = 99;
    EXPECT_TRUE(TryParseInt64("-5000000000", l));
    EXPECT_EQ(l, -5000000000LL);
    EXPECT_FALSE(TryParseInt64("", l));
    EXPECT_EQ(l, 0);

    float f = 99.0f;
    EXPECT_TRUE(TryParseFloat("0.25", f));
    EXPECT_EQ(f, 0.25f);
    EXPECT_FALSE(TryParseFloat("0,25", f));
    EXPECT_EQ(f, 0.0f);

    double d = 99.0;
    EXPECT_TRUE(TryParseDouble("-1.5", d));
    EXPECT_EQ(d, -1.5);
    EXPECT_FALSE(TryParseDouble("x", d));
    EXPECT_EQ(d, 0.0);

    bool b = true;
    EXPECT_TRUE(TryParseBool("false", b));
    EXPECT_FALSE(b);
    // Set back to true because the call before left false, which would hide a missing reset.
    b = true;
    EXPECT_FALSE(TryParseBool("no", b));
    EXPECT_FALSE(b);
}

// A third would not qualify: it prints as "0.3333333", which reads back as the next lower float.
TEST(NumberFormatTest, FormatAndParseRoundTrip) {
    // Values whose short form holds all their digits come back unchanged.
    for (float v : {0.5f, -0.25f, 0.1f, 3.14159f, 1234567.0f, 1e-5f, 6.02e23f, -7.5e-20f}) {
        const std::string text = FormatFloat(v);
        EXPECT_EQ(ParseFloat(text), v) << text;
        // Formatting the parsed value again must reproduce the text; a failed parse would give "0"
        // here.
        EXPECT_EQ(FormatFloat(ParseFloat(text).value_or(0.0f)), text);
    }
    for (double v : {0.1, -2.5, 1e-5, 123456.789, 1.5e300, 6.02214076e23}) {
        const std::string text = FormatDouble(v);
        EXPECT_EQ(ParseDouble(text), v) << text;
    }
    for (long long v : {0LL, -1LL, 42LL, LLONG_MIN, LLONG_MAX}) {
        EXPECT_EQ(ParseInt64(FormatInt(v)), v);
    }
    EXPECT_EQ(ParseBool(FormatBool(true)), true);
    EXPECT_EQ(ParseBool(FormatBool(false)), false);
}

// Formatting and parsing read no locale: switching the C locale to one with a
// comma decimal separator changes nothing.
class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A null name only queries the locale. The result is copied into a string because later
        // setlocale calls may overwrite the buffer it points to.
        m_previous = std::setlocale(LC_ALL, nullptr);
        // Locale names differ between systems, so the first one that setlocale accepts is used.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) return;
        }
        GTEST_SKIP() << "no comma-decimal locale is installed";
    }
    // The C locale belongs to the whole process, so leaving it changed would affect later tests.
    // This also runs when SetUp skips the test.
    void TearDown() override { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};

TEST_F(CommaLocaleTest, FormattingAndParsingStayInvariant) {
    // A precondition: without a comma here, the checks below would pass and prove nothing.
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',') << "the locale should use a comma";
    EXPECT_EQ(FormatFloat(0.5f), "0.5");
    EXPECT_EQ(FormatFloat(12345678.0f), "1.234568E+07");
    EXPECT_EQ(FormatDouble(-1234.5678), "-1234.5678");
    EXPECT_EQ(ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(ParseDouble("2.5e-3"), 2.5e-3);
    EXPECT_FALSE(ParseDouble("1,5").has_value());
    EXPECT_EQ(Format("{0:N2}|{1:F1}|{2}", 1234.5, 2.25f, 0.1), "1,234.50|2.3|0.1");
    EXPECT_EQ(ToString(3.14159265, "0.0000"), "3.1416");
}

} // namespace
} // namespace engine
