/*
 * Exercises arrays and vectors that are kept as one joined text under one key, with '|' between
 * numbers, bools and vector parts and a line break as the default between strings. Writing is
 * checked by reading the raw text from the engine's store, and reading by planting raw texts
 * there, so the two directions are tested apart. Absent keys, refused writes and the repair from
 * the mirror follow the rules of PlayerPrefsExt, on which these calls rest. The exception is that
 * an array read with a default does not store that default.
 */
#include "foundation/store/PlayerPrefsExtX.h"

#include "engine/data/PlayerPrefs.h"
#include "engine/math/Vector3.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/tests/store/StoreTestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using engine::Vector3;
using EnginePrefs = engine::PlayerPrefs;
using Strings = std::vector<std::string>;

class PlayerPrefsExtXTest : public storetest::StoreTestFolder {};

// Compares with a tolerance of a few float steps, because a number is stored with seven
// significant digits. One third is written as 0.3333333, which reads back as a float one step
// below the original.
void ExpectVector(const Vector3& actual, const Vector3& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST_F(PlayerPrefsExtXTest, SettersJoinTheElementTextsWithTheSeparator) {
    struct Case {
        const char* name;
        std::function<bool()> set;
        const char* text;
    };
    // The name of a row must equal the key its lambda writes, since the loop reads the result back
    // by that name. Bools in an array are spelled True and False here, unlike a single
    // PlayerPrefsExt bool, which is stored as 1 or 0.
    const std::vector<Case> cases = {
        {"vector", [] { return PlayerPrefsExtX::SetVector3("vector", Vector3(1.5f, -2.0f, 0.0f)); }, "1.5|-2|0"},
        {"zero vector", [] { return PlayerPrefsExtX::SetVector3("zero vector", Vector3()); }, "0|0|0"},
        {"floats", [] { return PlayerPrefsExtX::SetFloatArray("floats", {0.1f, 1.0f / 3.0f, 1e-5f}); },
         "0.1|0.3333333|1E-05"},
        {"ints", [] { return PlayerPrefsExtX::SetIntArray("ints", {1, -2, 30}); }, "1|-2|30"},
        {"bools", [] { return PlayerPrefsExtX::SetBoolArray("bools", {true, false}); }, "True|False"},
        {"texts", [] { return PlayerPrefsExtX::SetStringArray("texts", '|', {"a", "", "b"}); }, "a||b"},
        {"lines", [] { return PlayerPrefsExtX::SetStringArray("lines", {"x", "y"}); }, "x\ny"},
        {"one", [] { return PlayerPrefsExtX::SetIntArray("one", {7}); }, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.set());
        EXPECT_EQ(EnginePrefs::GetString(c.name, "<none>"), c.text);
    }
}

// Joining no elements would give an empty text, and that reads back as one empty piece rather than
// none. The setters therefore return false and write nothing, both for a key that has a value and
// for one that does not exist.
TEST_F(PlayerPrefsExtXTest, EmptyArraysAreRefusedAndLeaveTheKeyUntouched) {
    ASSERT_TRUE(PlayerPrefsExt::SetString("key", "kept"));
    EXPECT_FALSE(PlayerPrefsExtX::SetFloatArray("key", {}));
    EXPECT_FALSE(PlayerPrefsExtX::SetIntArray("key", {}));
    EXPECT_FALSE(PlayerPrefsExtX::SetBoolArray("key", {}));
    EXPECT_FALSE(PlayerPrefsExtX::SetStringArray("key", Strings{}));
    EXPECT_FALSE(PlayerPrefsExtX::SetStringArray("key", '|', Strings{}));
    EXPECT_EQ(PlayerPrefsExt::GetString("key"), "kept");
    EXPECT_FALSE(PlayerPrefsExtX::SetFloatArray("absent", {}));
    EXPECT_FALSE(PlayerPrefsExt::HasKey("absent"));
}

// The byte FF never occurs in UTF-8, and C3 must be followed by a continuation byte, which '(' is
// not. One bad element refuses the whole array, so the good "ok" before it is not stored either.
TEST_F(PlayerPrefsExtXTest, SettersPassOnTheStoresRefusal) {
    EXPECT_FALSE(PlayerPrefsExtX::SetStringArray("names", {"ok", "bad \xff"}));
    EXPECT_FALSE(PlayerPrefsExtX::SetVector3("bad \xc3( key", Vector3(1, 2, 3)));
    EXPECT_FALSE(PlayerPrefsExt::HasKey("names"));
}

TEST_F(PlayerPrefsExtXTest, ReadingSplitsAtEverySeparatorAndKeepsEmptyPieces) {
    struct Case {
        const char* text;
        char separator;
        Strings pieces;
    };
    // A text with n separators gives n + 1 pieces. The single "|" therefore gives two empty ones,
    // and a line break at the end adds an empty last piece. With the wrong separator the whole
    // text stays one piece.
    const std::vector<Case> cases = {
        {"a||b", '|', {"a", "", "b"}},
        {"", '|', {""}},
        {"|", '|', {"", ""}},
        {"a|b", '\n', {"a|b"}},
        {"line one\nline two\n", '\n', {"line one", "line two", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EnginePrefs::SetString("texts", c.text);
        EXPECT_EQ(PlayerPrefsExtX::GetStringArray("texts", c.separator), c.pieces);
    }
    EnginePrefs::SetString("texts", "x\ny");
    EXPECT_EQ(PlayerPrefsExtX::GetStringArray("texts"), (Strings{"x", "y"}));
    EXPECT_EQ(PlayerPrefsExtX::GetStringArray("texts", "d", 2), (Strings{"x", "y"}));
}

TEST_F(PlayerPrefsExtXTest, ElementsParseInTheStoresFormats) {
    EnginePrefs::SetString("values", " true |FALSE|True");
    EXPECT_EQ(PlayerPrefsExtX::GetBoolArray("values"), (std::vector<bool>{true, false, true}));
    // Spaces around an element are skipped, an exponent is accepted, and the comma in 1,000.5 is a
    // group separator, so the last element is 1000.5.
    EnginePrefs::SetString("values", "1.5| -2 |1E-05|1,000.5");
    EXPECT_EQ(PlayerPrefsExtX::GetFloatArray("values"), (std::vector<float>{1.5f, -2.0f, 1e-5f, 1000.5f}));
    EnginePrefs::SetString("values", "1|-2|+3");
    EXPECT_EQ(PlayerPrefsExtX::GetIntArray("values"), (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);

    // An element that does not parse reads as 0 (false), with a warning.
    EnginePrefs::SetString("values", "1||x");
    // Both the empty piece and the x fail to parse. They keep their places as 0, so later elements
    // do not move up, and a single warning gives the number of failures.
    EXPECT_EQ(PlayerPrefsExtX::GetIntArray("values"), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(m_log.HasContaining(LogLevel::Warning, "2 element(s) of \"values\""));
    EnginePrefs::SetString("values", "True|yes");
    EXPECT_EQ(PlayerPrefsExtX::GetBoolArray("values"), (std::vector<bool>{true, false}));
}

TEST_F(PlayerPrefsExtXTest, AbsentKeysGiveEmptyOrDefaultFilledArrays) {
    EXPECT_TRUE(PlayerPrefsExtX::GetFloatArray("absent").empty());
    EXPECT_TRUE(PlayerPrefsExtX::GetIntArray("absent").empty());
    EXPECT_TRUE(PlayerPrefsExtX::GetBoolArray("absent").empty());
    EXPECT_TRUE(PlayerPrefsExtX::GetStringArray("absent").empty());
    EXPECT_TRUE(PlayerPrefsExtX::GetStringArray("absent", '|').empty());

    // The last argument is how many copies of the default to return. A negative count, as in the
    // -1 case below, gives an empty array.
    EXPECT_EQ(PlayerPrefsExtX::GetIntArray("absent", 5, 3), (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(PlayerPrefsExtX::GetFloatArray("absent", 0.5f, 2), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(PlayerPrefsExtX::GetBoolArray("absent", true, 1), (std::vector<bool>{true}));
    EXPECT_EQ(PlayerPrefsExtX::GetStringArray("absent", '|', "d", 2), (Strings{"d", "d"}));
    EXPECT_EQ(PlayerPrefsExtX::GetStringArray("absent", "d", 1), (Strings{"d"}));
    EXPECT_TRUE(PlayerPrefsExtX::GetIntArray("absent", 5, -1).empty());
    EXPECT_FALSE(EnginePrefs::HasKey("absent")) << "reading an array stores nothing";

    // A present key wins over the default, whatever its length.
    ASSERT_TRUE(PlayerPrefsExtX::SetIntArray("present", {9}));
    EXPECT_EQ(PlayerPrefsExtX::GetIntArray("present", 5, 3), (std::vector<int>{9}));
}

TEST_F(PlayerPrefsExtXTest, VectorsNeedAtLeastThreeElements) {
    struct Case {
        const char* text;
        Vector3 expected;
    };
    // Two elements are not completed with a zero: "1|2" gives the zero vector, not (1, 2, 0). A
    // fourth element is ignored.
    const std::vector<Case> cases = {
        {"1.5|-2|0", Vector3(1.5f, -2.0f, 0.0f)},
        {"0|0|0", Vector3()},
        {"1|2", Vector3()},
        {"", Vector3()},
        {"1|2|3|4", Vector3(1.0f, 2.0f, 3.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EnginePrefs::SetString("layout", c.text);
        ExpectVector(PlayerPrefsExtX::GetVector3("layout"), c.expected);
    }
    ExpectVector(PlayerPrefsExtX::GetVector3("absent"), Vector3());

    ASSERT_TRUE(PlayerPrefsExtX::SetVector3("layout", Vector3(-0.25f, 100.0f, 1.0f / 3.0f)));
    ExpectVector(PlayerPrefsExtX::GetVector3("layout"), Vector3(-0.25f, 100.0f, 1.0f / 3.0f));
}

TEST_F(PlayerPrefsExtXTest, AnArrayOnlyTheMirrorHoldsIsReadAndCopiedBack) {
    ASSERT_TRUE(PlayerPrefsExtX::SetVector3("layout", Vector3(1, 2, 3)));
    ASSERT_TRUE(PlayerPrefsExt::Save());
    // Deleting through the engine's own store leaves the mirror alone, whereas
    // PlayerPrefsExt::DeleteKey would remove both copies and leave nothing to repair from.
    EnginePrefs::DeleteKey("layout");

    ExpectVector(PlayerPrefsExtX::GetVector3("layout"), Vector3(1, 2, 3));
    EXPECT_EQ(EnginePrefs::GetString("layout"), "1|2|3");
}

} // namespace
