/*
 * Feeds CSV text to the dictionary's constructor and looks words up with Get(). The text is one
 * stream of words taken in turn as key and value, with commas, line ends and quotes only
 * separating them. The parameterised cases fix the quoting and pairing rules, and a test of its
 * own covers a quote left open.
 */
#include "foundation/serialization/VxCSVDictionary.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::LogLevel;
using Pairs = std::vector<std::pair<std::string, std::string>>;

struct DictionaryCase {
    const char* name;
    const char* text;
    Pairs expected;
    std::vector<std::string> absent;  // keys that must not be in the table
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const DictionaryCase& c, std::ostream* os) { *os << c.name; }

class VxCSVDictionaryTest : public ::testing::TestWithParam<DictionaryCase> {
protected:
    engine::LogCapture log;
};

TEST_P(VxCSVDictionaryTest, WordsPairUpAsKeyAndValue) {
    const DictionaryCase& c = GetParam();
    const VxCSVDictionary dictionary(c.text);
    for (const auto& [key, value] : c.expected) EXPECT_EQ(dictionary.Get(key), value) << "key: " << key;
    // Checked before the absent keys, because each of those lookups logs an error itself.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    for (const std::string& key : c.absent) {
        // Without clearing, an error from an earlier key would still be in the log.
        log.Clear();
        // A missing key and a stored empty value both give "", so only the logged error tells them
        // apart.
        EXPECT_EQ(dictionary.Get(key), "");
        EXPECT_TRUE(log.Has(LogLevel::Error, "Missing key from VxCSVDictionary:" + key)) << "key: " << key;
    }
}

// In k,"x""y" the words are k, x and y: k takes x, and y is left as a key without a value. In
// k"v,w" the quote merely ends k, so v becomes its value, the comma splits, and w is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, VxCSVDictionaryTest,
    ::testing::Values(
        DictionaryCase{"QuotedValueKeepsItsComma", "greeting,\"Hello, world\"\r\nfarewell,Later\r\n",
                       {{"greeting", "Hello, world"}, {"farewell", "Later"}}, {"Hello", "world"}},
        DictionaryCase{"LinesDoNotMatter", "a,1,b,2\nc\n3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, {"1", "2"}},
        DictionaryCase{"LaterValueWins", "k,first\nk,second\n", {{"k", "second"}}, {"first"}},
        DictionaryCase{"QuotedWordKeepsLineBreaks", "poem,\"one\ntwo\"", {{"poem", "one\ntwo"}}, {}},
        DictionaryCase{"EmptyQuotedKeyIsNoKey", "\"\",a,b", {{"a", "b"}}, {""}},
        DictionaryCase{"EmptyQuotedValueIsStored", "k,\"\",n,v", {{"k", ""}, {"n", "v"}}, {}},
        DictionaryCase{"DoubledQuoteClosesAndOpens", "k,\"x\"\"y\"", {{"k", "x"}}, {"y"}},
        DictionaryCase{"QuoteRightAfterABareWordOpensNothing", "k\"v,w\"", {{"k", "v"}}, {"w"}},
        DictionaryCase{"KeyWithoutValueIsDropped", "a,1,lonely", {{"a", "1"}}, {"lonely"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VxCSVDictionaryUnclosed, UnclosedQuoteTakesTheRestWithAWarning) {
    engine::LogCapture log;
    const VxCSVDictionary dictionary("k,\"rest, of it");
    EXPECT_EQ(dictionary.Get("k"), "rest, of it");
    // Positions count from zero: k is 0, the comma 1 and the opening quote 2.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "VxCSVDictionary: a double quote at position 2 is never closed"));
}

} // namespace
