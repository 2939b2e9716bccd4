/*
 * Checks which culture a name resolves to and how number formatting uses the separators stored in
 * it. Lookups return references, so comparing addresses shows that the empty name and unknown
 * names share the one invariant object. A log capture around the lookups tells the two apart: a
 * known name stays silent, an unknown one leaves a warning. The other tests pass a culture to
 * FormatCulture and compare the text, with one culture built by hand to reach separators outside
 * ASCII.
 */
#include "engine/text/Culture.h"

#include "engine/core/Log.h"
#include "engine/text/StringFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The row "DE-de" shows that lookup ignores case and that the culture carries its own spelling of
// the name, "de-DE", not the caller's.
TEST(CultureTest, NamedCultures) {
    struct Case {
        const char* name;
        const char* expectedName;
        char32_t decimalSeparator;
        const char* groupSeparator;
        const char* dateSeparator;
    };
    const std::vector<Case> cases = {
        {"", "", U'.', ",", "/"},
        {"en-US", "en-US", U'.', ",", "/"},
        {"de-DE", "de-DE", U',', ".", "."},
        {"DE-de", "de-DE", U',', ".", "."},
        {"fr-FR", "fr-FR", U',', "\u00A0", "/"},
        {"es-ES", "es-ES", U',', ".", "/"},
        {"it-IT", "it-IT", U',', ".", "/"},
        {"ja-JP", "ja-JP", U'.', ",", "/"},
        {"ko-KR", "ko-KR", U'.', ",", "-"},
        {"pt-PT", "pt-PT", U',', "\u00A0", "/"},
        {"ru-RU", "ru-RU", U',', "\u00A0", "."},
        {"zh-CN", "zh-CN", U'.', ",", "/"},
    };
    // Must exist before the first lookup, so that a warning from any row is still there for the
    // check after the loop.
    LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Culture& culture = Culture::FromName(c.name);
        EXPECT_EQ(culture.name, c.expectedName);
        EXPECT_EQ(culture.decimalSeparator, c.decimalSeparator);
        EXPECT_EQ(culture.groupSeparator, c.groupSeparator);
        EXPECT_EQ(culture.dateSeparator, c.dateSeparator);
        EXPECT_EQ(culture.groupSize, 3);
        EXPECT_EQ(culture.negativeSign, "-");
    }
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(&Culture::FromName(""), &Culture::Invariant());
}

// N0 groups the integer, while the plain {1} only takes the decimal separator: de-DE gives
// "-1.234.567" and then "0,5".
TEST(CultureTest, GroupedIntegersUseTheCulturesSeparators) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"", "-1,234,567 0.5"},
        {"en-US", "-1,234,567 0.5"},
        {"de-DE", "-1.234.567 0,5"},
        {"ru-RU", "-1\u00A0234\u00A0567 0,5"},
        {"ja-JP", "-1,234,567 0.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatCulture(Culture::FromName(c.name), "{0:N0} {1}", -1234567LL, 0.5f), c.expected) << c.name;
    }
}

// A language without a region is unknown too: "de" does not fall back to "de-DE".
TEST(CultureTest, UnknownNameGivesInvariantWithWarning) {
    // Keeps the expected warnings off the console; the capture still receives them.
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    EXPECT_EQ(&Culture::FromName("xx-YY"), &Culture::Invariant());
    EXPECT_EQ(&Culture::FromName("de"), &Culture::Invariant());
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Unknown culture \"xx-YY\"; using the invariant culture"));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Unknown culture \"de\"; using the invariant culture"));
}

TEST(CultureTest, SeparatorsOutsideAsciiAreWrittenAsUtf8) {
    Culture culture;
    culture.decimalSeparator = U'\u066B'; // Arabic decimal separator
    culture.groupSeparator = "\u066C";
    culture.negativeSign = "\u2212";
    // U+066B takes two bytes in UTF-8: its upper five bits give D9 and its lower six give AB.
    EXPECT_EQ(culture.DecimalSeparatorText(), "\xD9\xAB");
    EXPECT_EQ(FormatCulture(culture, "{0:N1}", -1234.5), "\u22121\u066C234\u066B5");

    // A group size of zero turns grouping off, although the group separator is still set.
    culture.groupSize = 0;
    EXPECT_EQ(FormatCulture(culture, "{0:N0}", 1234567), "1234567");
}

} // namespace
} // namespace engine
