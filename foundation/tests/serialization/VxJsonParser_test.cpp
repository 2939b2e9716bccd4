/*
 * Pins down the JSON dialect in both directions. jsonEncode turns a HashValue into text, with
 * bracketed forms such as (v3,1,2,3) for engine types, and jsonDecode turns text back into a
 * HashValue. A decode also leaves its outcome in shared static state: a success flag, an error
 * index and a snippet of the text. The tests go from exact output through round trips to lenient
 * and malformed input.
 */
#include "foundation/serialization/VxJsonParser.h"

#include "foundation/store/VxSecuredLong.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using VxGameplay::Support::ArrayList;
using VxGameplay::Support::Hashtable;
using VxGameplay::Support::HashValue;
using VxGameplay::Support::TextMap;
using VxGameplay::Support::VxJsonParser;
using VxGameplay::Support::VxSecuredLong;
using Kind = HashValue::Kind;

// The values sit at the edges of the signed 16-bit range: -32768 is the lowest that fits, while
// 32768 and -32769 are each one step outside. The underlying int lets the enumeration hold them.
enum class eSample : int { Zero = 0, Two = 2, Seven = 7, Lowest = -32768, TooHigh = 32768, TooLow = -32769 };

// A record the writer knows no custom form for: written as its field table.
class SampleRecord : public engine::Reflected {
    ENGINE_CLASS(SampleRecord, engine::Reflected)
public:
    // The order of these calls is the order of the members in the written JSON.
    static void Describe(engine::ClassBuilder<SampleRecord>& c) {
        c.Field("count", &SampleRecord::count);
        c.Field("name", &SampleRecord::name);
        c.Field("bank", &SampleRecord::bank);
        c.Field("kind", &SampleRecord::kind);
    }
    int count = 3;
    std::string name = "n";
    // Written with its plain value, as (sl,5), even inside a field table.
    VxSecuredLong bank{5, 0};
    eSample kind = eSample::Two;
};

// Sets the entries one by one in the given order, which the writer then keeps.
Hashtable Table(std::vector<std::pair<std::string, HashValue>> entries) {
    Hashtable table;
    for (auto& [key, value] : entries) table.Set(key, value);
    return table;
}

// The reader's state is shared; every test starts from a successful decode.
class VxJsonParserTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Resets the success flag and the last error, so a failure left by an earlier test can't
        // decide this one.
        VxJsonParser::jsonDecode("0");
    }
};

// ---- Writer -------------------------------------------------------------------------------

struct EncodeCase {
    const char* name;
    HashValue value;
    std::string json;
};

// Compares text exactly, so a change of spacing, digit count or exponent style fails here even if
// the result would still read back.
TEST_F(VxJsonParserTest, WritesEachKindInItsExactForm) {
    const std::vector<EncodeCase> cases = {
        {"table with a vector", Table({{"a", engine::Vector3(1, 2, 3)}}), R"({"a":(v3,1,2,3)})"},
        {"list of vectors", ArrayList{engine::Vector3(1, 2, 3), engine::Vector3(4, 5, 6)}, "[(v3,1,2,3), (v3,4,5,6)]"},
        {"members in the order first set",
         Table({{"n", nullptr}, {"t", true}, {"f", false}, {"i", 42}, {"s", "x"}, {"l", ArrayList{}},
                {"o", Hashtable()}}),
         R"({"n":null, "t":true, "f":false, "i":42, "s":"x", "l":[], "o":{}})"},
        {"nested", Table({{"k", ArrayList{Table({{"z", 1.5}}), ArrayList{HashValue("y")}}}}),
         R"({"k":[{"z":1.5}, ["y"]]})"},
        {"double, 15 digits", 0.1 + 0.2, "0.3"},
        {"large double", 1e20, "1E+20"},
        {"small double", -1e-5, "-1E-05"},
        {"largest double, kept readable", std::numeric_limits<double>::max(), "1.79769313486231E+308"},
        {"lowest double, kept readable", std::numeric_limits<double>::lowest(), "-1.79769313486231E+308"},
        {"float widened to double", 0.1f, "0.100000001490116"},
        {"64-bit integer through a double", std::int64_t{123456789012345678}, "1.23456789012346E+17"},
        {"other number types", std::uint8_t{200}, "200"},
        {"any array", std::vector<int>{1, 2}, "[1, 2]"},
        {"escapes", "q\"b\\s/\b\f\n\r\t\x01\x7f", R"("q\"b\\s/\b\f\n\r\t\u0001\u007f")"},
        {"non-ASCII as UTF-16 units", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", R"("\u00e9\u20ac\ud83d\ude00")"},
        {"character", u'\u00e9', R"("\u00e9")"},
        {"ASCII character", 'A', R"("A")"},
        {"enumeration", eSample::Seven, "(e,7)"},
        {"lowest 16-bit enumeration", eSample::Lowest, "(e,-32768)"},
        {"2D vector", engine::Vector2(1.5f, -2), "(v2,1.5,-2)"},
        {"floats keep 7 digits", engine::Vector3(1.0f / 3.0f, 12345678.0f, 1e-5f), "(v3,0.3333333,1.234568E+07,1E-05)"},
        {"quaternion x, y, z, w", engine::Quaternion(0.5f, -0.5f, 0.25f, 1), "(q,0.5,-0.5,0.25,1)"},
        {"masked long, unmasked", VxSecuredLong(-9223372036854775807LL, 0), "(sl,-9223372036854775807)"},
        {"text map", TextMap{{"b", "2"}, {"a", "\n"}}, R"({"a":"\n", "b":"2"})"},
        {"colour as its fields", engine::Color(1, 0.5f, 0, 1), R"({"r":1, "g":0.5, "b":0, "a":1})"},
        {"rect as its fields", engine::Rect{1, 2, 3, 4}, R"({"x":1, "y":2, "width":3, "height":4})"},
        {"record as its fields", SampleRecord(), R"({"count":3, "name":"n", "bank":(sl,5), "kind":(e,2)})"},
        {"none", HashValue(), "null"},
    };
    for (const EncodeCase& c : cases) EXPECT_EQ(VxJsonParser::jsonEncode(c.value), c.json) << c.name;
}

// The exception leaves jsonEncode even when the value sits inside a table; nothing turns it into
// null or a partial text.
TEST_F(VxJsonParserTest, AnEnumerationBeyond16BitsIsAnErrorToTheCaller) {
    EXPECT_THROW(VxJsonParser::jsonEncode(eSample::TooHigh), std::out_of_range);
    EXPECT_THROW(VxJsonParser::jsonEncode(Table({{"k", eSample::TooLow}})), std::out_of_range);
}

// Text is appended to the builder, so x= survives. A refused value returns false and adds nothing,
// which the final comparison proves: a vector is refused although it has a bracketed form.
TEST_F(VxJsonParserTest, ObjectOrArrayWritesOnlyContainers) {
    std::string builder = "x=";
    EXPECT_TRUE(VxJsonParser::serializeObjectOrArray(Table({{"a", 1}}), builder));
    EXPECT_TRUE(VxJsonParser::serializeObjectOrArray(ArrayList{HashValue(2)}, builder));
    EXPECT_FALSE(VxJsonParser::serializeObjectOrArray(HashValue(3), builder));
    EXPECT_FALSE(VxJsonParser::serializeObjectOrArray(engine::Vector3(), builder));
    EXPECT_EQ(builder, R"(x={"a":1}[2])");
}

TEST_F(VxJsonParserTest, PadLeftCountsUtf16UnitsAndKeepsNoText) {
    EXPECT_EQ(VxJsonParser::PadLeft(std::string("7"), 3, '0'), "007");
    EXPECT_EQ(VxJsonParser::PadLeft(std::string("1234"), 3, '0'), "1234");
    // The accented letter is two bytes but one UTF-16 unit, so a width of 3 takes two spaces, not
    // one.
    EXPECT_EQ(VxJsonParser::PadLeft(std::string("\xc3\xa9"), 3, ' '), "  \xc3\xa9");
    EXPECT_EQ(VxJsonParser::PadLeft(std::nullopt, 3, '0'), std::nullopt);
}

// ---- Round trips --------------------------------------------------------------------------

struct RoundTripCase {
    const char* name;
    HashValue value;
    std::string json;
    Kind decodedKind;
    std::string reencoded; // what the decoded value writes; the same text unless given
};

// Encodes, decodes and encodes again, comparing the text at both ends and the kind in between.
TEST_F(VxJsonParserTest, EveryCustomValueReadsBackAsWritten) {
    // The text (e,7) doesn't name the enumeration type, so it comes back as an int and is written
    // as plain 7. The other forms carry their type in the tag and reproduce themselves.
    const std::vector<RoundTripCase> cases = {
        {"2D vector", engine::Vector2(-1.25f, 1e-5f), "(v2,-1.25,1E-05)", Kind::Vector2, ""},
        {"3D vector", engine::Vector3(1, 2.5f, -3e7f), "(v3,1,2.5,-3E+07)", Kind::Vector3, ""},
        {"quaternion", engine::Quaternion(0.1f, 0.2f, 0.3f, 0.9f), "(q,0.1,0.2,0.3,0.9)", Kind::Quaternion, ""},
        {"enumeration, read as an int", eSample::Seven, "(e,7)", Kind::Int, "7"},
        {"negative enumeration", eSample::Lowest, "(e,-32768)", Kind::Int, "-32768"},
        {"masked long", VxSecuredLong(9223372036854775807LL, 0), "(sl,9223372036854775807)", Kind::Record, ""},
        {"negative masked long", VxSecuredLong(-42, 0), "(sl,-42)", Kind::Record, ""},
    };
    for (const RoundTripCase& c : cases) {
        ASSERT_EQ(VxJsonParser::jsonEncode(c.value), c.json) << c.name;
        const HashValue decoded = VxJsonParser::jsonDecode(c.json);
        EXPECT_TRUE(VxJsonParser::lastDecodeSuccessful()) << c.name;
        EXPECT_EQ(decoded.GetKind(), c.decodedKind) << c.name;
        EXPECT_EQ(VxJsonParser::jsonEncode(decoded), c.reencoded.empty() ? c.json : c.reencoded) << c.name;
    }

    const HashValue quaternion = VxJsonParser::jsonDecode("(q,0.1,0.2,0.3,0.9)");
    ASSERT_NE(quaternion.TryGet<engine::Quaternion>(), nullptr);
    // Exact comparison is intended: the printed digits must lead back to the same float.
    EXPECT_EQ(quaternion.TryGet<engine::Quaternion>()->x, 0.1f);
    EXPECT_EQ(quaternion.TryGet<engine::Quaternion>()->w, 0.9f);
    // The (e,...) form gives a 32-bit integer, unlike a bare number, which reads as a double.
    EXPECT_EQ(*VxJsonParser::jsonDecode("(e,7)").TryGet<std::int32_t>(), 7);

    // A new instance with a key of its own, holding the written value.
    const VxSecuredLong original(-42, 0);
    const HashValue secured = VxJsonParser::jsonDecode(VxJsonParser::jsonEncode(original));
    ASSERT_NE(secured.TryGetRecord<VxSecuredLong>(), nullptr);
    EXPECT_EQ(secured.TryGetRecord<VxSecuredLong>()->Data(), -42);
    EXPECT_NE(secured.TryGetRecord<VxSecuredLong>()->Key(), 0);
}

TEST_F(VxJsonParserTest, ADocumentReadsBackIntoTablesAndLists) {
    const std::string json =
        R"({"pos":(v3,1,2,3), "path":[(v2,0,0), (v2,1,-1)], "rot":(q,0,0,0,1), "bank":(sl,1000), )"
        R"("name":"Caf\u00e9 \"Drift\"", "laps":3, "best":61.25, "on":true, "none":null, "sub":{"e":1}})";
    const HashValue decoded = VxJsonParser::jsonDecode(json);
    const Hashtable* table = decoded.TryGet<Hashtable>();
    ASSERT_NE(table, nullptr);
    // Equality of the whole text holds only because the table keeps member order and the input
    // already uses the writer's spacing and number forms.
    EXPECT_EQ(VxJsonParser::jsonEncode(*table), json);

    EXPECT_EQ(*(*table)["pos"].TryGet<engine::Vector3>(), engine::Vector3(1, 2, 3));
    const ArrayList* path = (*table)["path"].TryGet<ArrayList>();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->size(), 2u);
    EXPECT_EQ(*(*path)[1].TryGet<engine::Vector2>(), engine::Vector2(1, -1));
    EXPECT_EQ(*(*table)["name"].TryGet<std::string>(), "Caf\xc3\xa9 \"Drift\"");
    EXPECT_EQ(*(*table)["laps"].TryGet<double>(), 3.0) << "numbers read as doubles";
    EXPECT_EQ(*(*table)["on"].TryGet<bool>(), true);
    EXPECT_TRUE((*table)["none"].IsNone());
    // A null member is stored under its key, so it differs from a member that isn't there.
    EXPECT_TRUE(table->ContainsKey("none"));
    EXPECT_EQ((*table)["sub"].GetKind(), Kind::Hashtable);
}

// ---- Reader: accepted forms ---------------------------------------------------------------

struct ReadCase {
    const char* json;
    std::string reencoded;
};

// Lists input that strict JSON would refuse or that loses something in reading, yet counts as a
// success. The value is checked through the text it writes.
TEST_F(VxJsonParserTest, LenientFormsAreAccepted) {
    // Commas between elements may be doubled or left out. A repeated key takes the later value but
    // keeps its first place, so a, b, a gives a:3 before b:2. An unknown tag such as (x,1) reads
    // as null. An unknown escape drops its character: a\qb\/c becomes ab/c. Reading stops after
    // the first value, so text behind [1] is ignored. 1e-999 shrinks to 0, whereas 1e999 is an
    // error.
    const std::vector<ReadCase> cases = {
        {"[1,,2]", "[1, 2]"},
        {"[1 2]", "[1, 2]"},
        {"[,]", "[]"},
        {"[1,]", "[1]"},
        {R"({"a":1,,"b":2 "c":3})", R"({"a":1, "b":2, "c":3})"},
        {R"({"a":1, "b":2, "a":3})", R"({"a":3, "b":2})"},
        {"(x,1)", "null"},
        {"[(x,1), ()]", "[null, null]"},
        {"(V2,1,2)", "(v2,1,2)"},
        {"(SL,5)", "(sl,5)"},
        {"(v3, 1 ,2,\t3 )", "(v3,1,2,3)"},
        {"[(v3,1,2,3), (v3,4,5,6)]", "[(v3,1,2,3), (v3,4,5,6)]"},
        {"[1] and then anything {", "[1]"},
        {" \t\r\n{ \"k\" : -1.5e+2 } ", R"({"k":-150})"},
        {R"("\u00e9")", R"("\u00e9")"},
        {R"("\ud83d\ude00")", R"("\ud83d\ude00")"},
        {R"("a\qb\/c")", R"("ab/c")"},
        {"\"a\\\xc3\xa9" "b\"", R"("ab")"},
        {"\"\xef\xbf\xbd\xf4\x8f\xbf\xbf\"", R"("\ufffd\udbff\udfff")"},
        {"1e-999", "0"},
        {"1.7976931348623157e308", "1.79769313486231E+308"}, // the largest double reads back after a write
        {"false", "false"},
        {"null", "null"},
    };
    for (const ReadCase& c : cases) {
        const HashValue value = VxJsonParser::jsonDecode(c.json);
        EXPECT_TRUE(VxJsonParser::lastDecodeSuccessful()) << c.json;
        // -1 stands for no error, because 0 is a valid failing position.
        EXPECT_EQ(VxJsonParser::getLastErrorIndex(), -1) << c.json;
        EXPECT_EQ(VxJsonParser::getLastErrorSnippet(), "") << c.json;
        EXPECT_EQ(VxJsonParser::jsonEncode(value), c.reencoded) << c.json;
    }
    EXPECT_EQ(*VxJsonParser::jsonDecode(R"("\u00e9")").TryGet<std::string>(), "\xc3\xa9");
    EXPECT_EQ(*VxJsonParser::jsonDecode(R"("\ud83d\ude00")").TryGet<std::string>(), "\xf0\x9f\x98\x80");
    // Leniency is silent: none of these forms may log a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// ---- Reader: malformed input --------------------------------------------------------------

struct MalformedCase {
    std::string json;
    int errorIndex;
};

// Each failure must discard the whole result and report where reading stopped, even deep inside
// nested containers.
TEST_F(VxJsonParserTest, MalformedInputFailsTheDecodeAtTheFailingPosition) {
    const std::vector<MalformedCase> cases = {
        // values
        {"tru", 0},
        {"", 0},
        {"   ", 3},
        {"]", 0},
        // arrays
        {"[1, 2", 5},
        {"[1, tru]", 4},
        {"[1 }", 3},
        {"[1, :]", 4},
        // objects
        {R"({"a":1)", 6},
        {R"({"a" 1})", 5},
        {R"({"a":1 "b"})", 10},
        {"{a:1}", 1},
        {R"({"a":})", 5},
        {R"({"a":[1, {"b": x}]})", 15},
        // strings
        {R"("abc)", 4},
        {"\"ab\\", 4},
        {R"("\u12")", 3},
        {R"("\u12g4")", 3},
        {R"({"k":"\u00")", 8},
        // ill-formed UTF-8 inside a string fails at its first byte: the writer would merge
        // these two keys into one "\ufffd"
        {"{\"\xa3\":1,\"\xe3\":2}", 2},
        {"[\"ok\", \"a\xe3\x80\"]", 9},
        {"\"\xc0\xaf\"", 1},
        {"\"\xed\xa0\x80\"", 1},
        {"{\"k\":\"\xf4\x90\x80\x80\"}", 6},
        {"\"\xc3\xa9\xa9\"", 3},
        // ... also where an escape drops the character
        {"\"a\\\xff\"", 3},
        {"\"\\q\x80\"", 3},
        // numbers
        {"-", 0},
        {"1.2.3", 0},
        {"[1, 2-3]", 4},
        {"1e", 0},
        {"1e999", 0},
        // custom values
        {"(v2,1,2", 7},
        {"[(x,1]", 6},
        {"(v2,1)", 5},
        {"(v2,1,2,3)", 8},
        {"(v3,1,x,3)", 6},
        {"(q,1,2,3,four)", 9},
        {"(e,70000000000)", 3},
        {"(sl,1.5)", 4},
        {"(v2,1e39,0)", 4},
        {"[(v2,1,2), (e,x)]", 14},
        // nesting beyond the limit fails at the first bracket too deep
        {std::string(600, '['), VxJsonParser::MAX_NESTING},
    };
    for (const MalformedCase& c : cases) {
        const HashValue value = VxJsonParser::jsonDecode(c.json);
        // No partial container is returned, even if several members had been read before the
        // failure.
        EXPECT_TRUE(value.IsNone()) << c.json;
        EXPECT_FALSE(VxJsonParser::lastDecodeSuccessful()) << c.json;
        EXPECT_EQ(VxJsonParser::getLastErrorIndex(), c.errorIndex) << c.json;
        VxJsonParser::jsonDecode("0"); // each case starts from a success
    }
}

// The warning is the word noToken with the offending character attached directly: t for tru, and
// the complete two-byte letter in the second case, not just its first byte.
TEST_F(VxJsonParserTest, AnUnknownCharacterIsLoggedAsNoToken) {
    VxJsonParser::jsonDecode("tru");
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "noTokent"));
    VxJsonParser::jsonDecode("[\xc3\xa9]");
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "noToken\xc3\xa9"));
}

// The snippet runs from 5 bytes before the failure to 15 after it, cut off at the ends of the
// text.
TEST_F(VxJsonParserTest, TheSnippetShowsTheTextAroundTheFailure) {
    // In the first case x is at 13, so the snippet covers 8 to 28. In the last, x is at 12 and 5
    // bytes back is 7, the second byte of a letter, so the start moves to 6.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[10, 20, 30, x, 40, 50, 60, 70, 80]", " 30, x, 40, 50, 60, 7"},
        {"[ x1234567890123456789", "[ x123456789012345"},
        {"[1, 2", "[1, 2"},
        {"[\"\xc3\xa9\xc3\xa9\xc3\xa9\",  x]", "\xc3\xa9\",  x]"}, // widened to the whole first character
    };
    for (const auto& [json, snippet] : cases) {
        VxJsonParser::jsonDecode(json);
        EXPECT_EQ(VxJsonParser::getLastErrorSnippet(), snippet) << json;
    }

    // No text decodes to nothing and keeps the last error.
    VxJsonParser::jsonDecode("[1, 2");
    // The cast passes a null text pointer. That call leaves the stored state alone, so the index
    // is still the 5 from the decode before it.
    EXPECT_TRUE(VxJsonParser::jsonDecode(static_cast<const char*>(nullptr)).IsNone());
    EXPECT_EQ(VxJsonParser::getLastErrorIndex(), 5);

    VxJsonParser::jsonDecode("[1]");
    // A successful decode clears the snippet of the earlier failure.
    EXPECT_EQ(VxJsonParser::getLastErrorSnippet(), "");
}

} // namespace
