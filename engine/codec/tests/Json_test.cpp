#include "engine/codec/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct JsonErrorCase {
    std::string text;
    std::string prefix;
};

TEST(Json, ParseErrorsNameTheByteOffset)
{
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
        EXPECT_EQ(result.error.rfind(c.prefix, 0), 0u) << result.error;
        EXPECT_GT(result.error.size(), c.prefix.size());
    }
    EXPECT_EQ(ParseJson("{\"a\":x}").error,
              "JSON parse error at offset 5: syntax error while parsing value - invalid literal; last read: '\"a\":x'");
    EXPECT_EQ(ParseJson("[1, 1e500]").error, "JSON parse error at offset 8: number overflow parsing '1e500'");
}

TEST(Json, RejectsNestingBeyondTheLimit)
{
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    const JsonParseResult accepted = ParseJson(deepest);
    ASSERT_TRUE(accepted) << accepted.error;
    EXPECT_EQ(WriteJson(accepted.value), deepest);

    // Brackets inside strings, escaped quotes included, do not count.
    const std::string inString = "[\"\\\"" + std::string(kMaxJsonDepth + 1, '[') + "\"]";
    EXPECT_TRUE(ParseJson(inString)) << ParseJson(inString).error;

    const std::string tooDeep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    const JsonParseResult rejected = ParseJson(tooDeep);
    EXPECT_FALSE(rejected);
    EXPECT_EQ(rejected.error, "JSON parse error at offset " + std::to_string(5 + kMaxJsonDepth - 1)
                                  + ": nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
}

TEST(Json, UnicodeEscapesDecodeToUtf8)
{
    const JsonParseResult result = ParseJson(R"(["\u00fc", "\ud83d\ude00", "a\u0000b"])");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.value[0].get<std::string>(), "\xc3\xbc");
    EXPECT_EQ(result.value[1].get<std::string>(), "\xf0\x9f\x98\x80");
    EXPECT_EQ(result.value[2].get<std::string>(), std::string("a\0b", 3));
}

TEST(Json, KeepsKeysInInsertionOrder)
{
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
    EXPECT_EQ(WriteJson(Json("Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80")), "\"Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80\"");
    EXPECT_EQ(WriteJson(Json("a\xff" "b")), "\"a\xef\xbf\xbd" "b\"");
    EXPECT_EQ(WriteJson(Json("tab\t\"q\"\x01")), R"("tab\t\"q\"\u0001")");
}

} // namespace
} // namespace engine
