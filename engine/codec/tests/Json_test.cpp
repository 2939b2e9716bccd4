/*
 * Checks ParseJson and WriteJson against fixed texts and against nlohmann's own parser. Failures
 * are matched by byte offset and message, and the nesting limit is tested right at its edge. A
 * recursive comparison then requires accepted documents to give the same tree as Json::parse, down
 * to the kind of each number and the bits of each double. The remaining tests cover escapes, key
 * order and the UTF-8 that is written.
 */
#include "engine/codec/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

// prefix is the part of the message up to the reason, which is checked separately to be non-empty.
struct JsonErrorCase {
    std::string text;
    std::string prefix;
};

TEST(Json, ParseErrorsNameTheByteOffset)
{
    // Offsets point at the byte where parsing stops, which need not be where the faulty token
    // starts: in "[1, 1e500]" the number begins at 4, but the error is reported at 8, its last
    // character. Truncated text reports its own length, as "[1,2" does with 4.
    const std::vector<JsonErrorCase> cases = {
        {"", "JSON parse error at offset 0: "},
        {"{\"a\":x}", "JSON parse error at offset 5: "},
        {"[1,2", "JSON parse error at offset 4: "},
        {"{\"a\":1} x", "JSON parse error at offset 8: "},
        {"{\"a\":1,}", "JSON parse error at offset 7: "},
        {"// note\n1", "JSON parse error at offset 0: "},
        {"\"\xff\"", "JSON parse error at offset 1: "},
        {"\"\\ud83d\"", "JSON parse error at offset 7: "},
        {"[1, 1e500]", "JSON parse error at offset 8: "},
    };
    for (const JsonErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonParseResult result = ParseJson(c.text);
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.value.is_null());
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(result.error.rfind(c.prefix, 0), 0u) << result.error;
        EXPECT_GT(result.error.size(), c.prefix.size());
    }
    // Two messages are pinned in full. Their wording follows nlohmann's, so a library release that
    // rewords its errors can break these checks.
    EXPECT_EQ(ParseJson("{\"a\":x}").error,
              "JSON parse error at offset 5: syntax error while parsing value - invalid literal; last read: '\"a\":x'");
    EXPECT_EQ(ParseJson("[1, 1e500]").error, "JSON parse error at offset 8: number overflow parsing '1e500'");
}

TEST(Json, RejectsNestingBeyondTheLimit)
{
    // Exactly 512 levels, the deepest text that must still be accepted.
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    const JsonParseResult accepted = ParseJson(deepest);
    ASSERT_TRUE(accepted) << accepted.error;
    EXPECT_EQ(WriteJson(accepted.value), deepest);

    // Brackets inside strings, escaped quotes included, do not count.
    const std::string inString = "[\"\\\"" + std::string(kMaxJsonDepth + 1, '[') + "\"]";
    // The string opens with an escaped quote followed by 513 brackets. Taking that quote for the
    // end of the string would count the brackets as nesting and refuse the text.
    EXPECT_TRUE(ParseJson(inString)) << ParseJson(inString).error;

    // Just past the limit, and within what the fast parser itself would take.
    const std::string oneTooDeep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    // With offsets counted from 0, the 513th bracket sits at offset 512.
    EXPECT_EQ(ParseJson(oneTooDeep).error, "JSON parse error at offset " + std::to_string(kMaxJsonDepth)
                                               + ": nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    // Each level is the five characters {"k": so the 513th brace is at 5 * 512 = 2560. Objects
    // must count towards the limit just as arrays do.
    std::string objectsTooDeep;
    for (std::size_t i = 0; i <= kMaxJsonDepth; ++i) {
        objectsTooDeep += "{\"k\":";
    }
    objectsTooDeep += "1" + std::string(kMaxJsonDepth + 1, '}');
    EXPECT_EQ(ParseJson(objectsTooDeep).error, "JSON parse error at offset " + std::to_string(5 * kMaxJsonDepth)
                                                   + ": nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");

    const std::string tooDeep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    const JsonParseResult rejected = ParseJson(tooDeep);
    EXPECT_FALSE(rejected);
    // The object is level 1 and takes five bytes, so the 512th bracket opens level 513, at offset
    // 5 + 511 = 516.
    EXPECT_EQ(rejected.error, "JSON parse error at offset " + std::to_string(5 + kMaxJsonDepth - 1)
                                  + ": nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
}

// Same value, kind of number and bits of every double included ("5" is unsigned, "-5" signed).
void ExpectSameTree(const Json& actual, const Json& expected, const std::string& where)
{
    // A failed ASSERT leaves only the current call, so the caller goes on to compare the remaining
    // siblings.
    ASSERT_EQ(actual.type(), expected.type()) << where;
    if (expected.is_number_float()) {
        const double a = actual.get<double>();
        const double e = expected.get<double>();
        // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
        EXPECT_EQ(std::memcmp(&a, &e, sizeof a), 0) << where << ": " << a << " vs " << e;
    } else if (expected.is_object()) {
        // The loop below stops only at the end of expected, so the sizes must agree before both
        // iterators advance together. Walking in step also checks the key order.
        ASSERT_EQ(actual.size(), expected.size()) << where;
        for (auto a = actual.begin(), e = expected.begin(); e != expected.end(); ++a, ++e) {
            EXPECT_EQ(a.key(), e.key()) << where;
            ExpectSameTree(a.value(), e.value(), where + "." + e.key());
        }
    } else if (expected.is_array()) {
        ASSERT_EQ(actual.size(), expected.size()) << where;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ExpectSameTree(actual[i], expected[i], where + "[" + std::to_string(i) + "]");
        }
    } else {
        EXPECT_EQ(actual, expected) << where;
    }
}

TEST(Json, ReadsEveryDocumentAsNlohmannDoes)
{
    // 510 arrays, one object and one inner array make exactly 512 levels.
    std::string deep = std::string(kMaxJsonDepth - 2, '[') + "{\"k\":[-1.5e-3]}" + std::string(kMaxJsonDepth - 2, ']');
    // The integers straddle the 64-bit limits: 18446744073709551615 still fits an unsigned value,
    // while one more becomes a double. The "[1]" text with an explicit length of 12 holds a zero
    // byte, which nlohmann reads as the end of input, so the rest is ignored.
    const std::vector<std::string> documents = {
        "0", "5", "-5", "-0", "[-0]", "{\"a\":-0}", "[-0.0, -0e0, 0.0]", "\"node-0\"", "[1,-0 ]",
        "9223372036854775807", "9223372036854775808", "18446744073709551615", "18446744073709551616",
        "-9223372036854775808", "-9223372036854775809", "[123456789012345678901234567890, -1e25]",
        "[0.1, 1e-400, -1e-400, 4.9e-324, 2.2250738585072011e-308, 1.7976931348623157e308, 1E2, 1.0e+2]",
        "[3.4028235677973366e38, 0.30000000000000004, 123.456e-7, 9007199254740993]",
        R"(["\u00fc", "\ud83d\ude00", "\uDBFF\uDFFF", "a\u0000b", "\"\\\/\b\f\n\r\t", "Gr\u00fc\u00dfe \u20ac"])",
        "\"Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80 \x7f\"",
        R"({"a":1,"b":2,"a":{"x":[3]}})", R"({"k":[1],"k":2,"k":null})", R"({"":"", "e":{}, "f":[]})",
        " \t\r\n{ \"a\" : [ true , false , null ] }\n", "\xef\xbb\xbf[1]", std::string("[1]\0trailing", 12),
        deep,
    };
    for (const std::string& text : documents) {
        // Shortened because the deep document runs to over a thousand characters.
        SCOPED_TRACE(text.substr(0, 80));
        const JsonParseResult result = ParseJson(text);
        ASSERT_TRUE(result) << result.error;
        ExpectSameTree(result.value, Json::parse(text), "");
    }
}

TEST(Json, UnicodeEscapesDecodeToUtf8)
{
    // The raw string hands the backslashes to the parser. The pair d83d de00 combines to U+1F600,
    // which takes four bytes in UTF-8.
    const JsonParseResult result = ParseJson(R"(["\u00fc", "\ud83d\ude00", "a\u0000b"])");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.value[0].get<std::string>(), "\xc3\xbc");
    EXPECT_EQ(result.value[1].get<std::string>(), "\xf0\x9f\x98\x80");
    EXPECT_EQ(result.value[2].get<std::string>(), std::string("a\0b", 3));
}

TEST(Json, KeepsKeysInInsertionOrder)
{
    // Inserted out of alphabetical order, so a map that sorts its keys would fail the comparison.
    Json record;
    record["zeta"] = 1;
    record["alpha"] = "x";
    record["mid"] = Json::array({true, nullptr});
    EXPECT_EQ(WriteJson(record), R"({"zeta":1,"alpha":"x","mid":[true,null]})");
    EXPECT_EQ(WriteJson(record, 2), "{\n  \"zeta\": 1,\n  \"alpha\": \"x\",\n  \"mid\": [\n    true,\n    null\n  ]\n}");

    const std::string text = R"({"b":{"y":1,"x":2},"a":[1.5,"s"]})";
    const JsonParseResult parsed = ParseJson(text);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(WriteJson(parsed.value), text);
}

TEST(Json, WritesUtf8AsIsAndReplacesInvalidBytes)
{
    // The literals are split after some hex escapes because a following letter such as e or b
    // would be read as another hex digit.
    EXPECT_EQ(WriteJson(Json("Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80")), "\"Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80\"");
    // The stray byte ff becomes U+FFFD, which is ef bf bd in UTF-8.
    EXPECT_EQ(WriteJson(Json("a\xff" "b")), "\"a\xef\xbf\xbd" "b\"");
    EXPECT_EQ(WriteJson(Json("tab\t\"q\"\x01")), R"("tab\t\"q\"\u0001")");
}

} // namespace
} // namespace engine
