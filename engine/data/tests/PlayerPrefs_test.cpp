/*
 * Exercises the preference store against real files in a temporary folder that each test gets for
 * itself. The store is static and shared by the whole process, so the fixture points it at a fresh
 * path before a test and away from it afterwards. Most tests follow one path: set values in
 * memory, call Save to write them, call ReloadForTesting to drop the memory state, then read back
 * what the file holds. Others plant a file by hand before the first access, because that access is
 * what loads it. Failed writes are simulated with a global switch that has to be turned off again.
 */
#include "engine/data/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::File;
using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

// Comparing bits instead of values tells -0.0f from 0.0f, which compare equal, and lets a NaN
// match itself, which == never does.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class PlayerPrefsTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and pattern holds the real folder name only after the call. The preferences file itself is
    // not created here, so a test starts with no file.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "drift-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_file = m_dir + "/prefs.json";
        PlayerPrefs::SetFilePathForTesting(m_file);
    }
    // The crash switch is cleared first because a failed ASSERT can leave a test while it is still
    // on, and it would then break saves in later tests. The store leaves the folder before the
    // folder is deleted. The error_code overload keeps a failed cleanup from throwing.
    void TearDown() override {
        engine::testing::SetCrashBeforeRename(false);
        PlayerPrefs::SetFilePathForTesting(m_dir + "/unused.json"); // keep the store off the real folder
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::string m_dir;
    std::string m_file;
};

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_FALSE(File::Exists(m_file)); // reading alone creates no file
}

// Each key can hold an int, a float and a text side by side. A getter looks only at its own type
// and does not convert, so the text "5" leaves GetInt at its default, while HasKey is true if one
// of the three exists.
TEST_F(PlayerPrefsTest, TypesUnderOneKeyAreDistinctEntries) {
    PlayerPrefs::SetString("onlyText", "5");
    EXPECT_EQ(PlayerPrefs::GetInt("onlyText", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("onlyText", -1.0f), -1.0f);
    EXPECT_TRUE(PlayerPrefs::HasKey("onlyText"));

    PlayerPrefs::SetInt("shared", 3);
    PlayerPrefs::SetFloat("shared", 4.5f);
    PlayerPrefs::SetString("shared", "six");
    PlayerPrefs::SetInt("shared", 7); // replaces only the int
    EXPECT_EQ(PlayerPrefs::GetInt("shared"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("shared"), 4.5f);
    EXPECT_EQ(PlayerPrefs::GetString("shared"), "six");

    // The same separation has to hold in the file, where one key then appears in three sections.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ReloadForTesting();
    EXPECT_EQ(PlayerPrefs::GetInt("shared"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("shared"), 4.5f);
    EXPECT_EQ(PlayerPrefs::GetString("shared"), "six");
    EXPECT_EQ(PlayerPrefs::GetInt("onlyText", -1), -1);
}

TEST_F(PlayerPrefsTest, StringKeysListsTheTextEntriesOnly) {
    PlayerPrefs::SetString("b", "2");
    PlayerPrefs::SetString("a", "1");
    PlayerPrefs::SetString("", "empty key");
    PlayerPrefs::SetInt("number", 3);
    PlayerPrefs::SetFloat("ratio", 0.5f);
    PlayerPrefs::SetInt("b", 4); // an int beside a text of the same key
    // The keys come back sorted, not in the order they were set: "b" was stored before "a". It is
    // listed once, for its text; the int under the same key adds nothing.
    EXPECT_EQ(PlayerPrefs::GetStringKeys(), (std::vector<std::string>{"", "a", "b"}));
    PlayerPrefs::DeleteKey("a");
    EXPECT_EQ(PlayerPrefs::GetStringKeys(), (std::vector<std::string>{"", "b"}));
}

TEST_F(PlayerPrefsTest, DeleteKeyRemovesEveryTypeAndDeleteAllEverything) {
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::SetFloat("gone", 1.0f);
    PlayerPrefs::SetString("gone", "1");
    PlayerPrefs::SetInt("kept", 2);
    PlayerPrefs::SetString("other", "x");

    PlayerPrefs::DeleteKey("gone");
    // Deleting a key that does not exist is allowed and leaves the other entries alone.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("gone", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("gone", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("gone", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);

    // Reading back from disk shows that the deletion reached the file and was not just hidden in
    // memory.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ReloadForTesting();
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_TRUE(PlayerPrefs::HasKey("kept"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ReloadForTesting();
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
}

TEST_F(PlayerPrefsTest, TrickyKeysAndValuesSurviveSaveAndReload) {
    // Every text serves as a key and as a value, so both go through the same escaping. The
    // explicit length 10 keeps the part after the embedded NUL; without it the string would end
    // after "nul".
    const std::vector<std::string> texts = {
        "",
        "plain",
        "with \"quotes\" and 'apostrophes'",
        "line one\nline two\r\n",
        "tab\tand back\\slash /slash",
        "\x01\x1f control",
        std::string("nul\0inside", 10),
        "ünïcödé 日本語 🏎️",
        "{\"looks\": [\"like\", \"json\"]}",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The value is the next text in the list, wrapping at the end: with 9 texts, key 0 gets
        // text 1 and key 8 gets text 0. As key and value differ, a mix-up of the two would show.
        // The int i under the same key checks that this works in the int section too.
        PlayerPrefs::SetString(texts[i], texts[(i + 1) % texts.size()]);
        PlayerPrefs::SetInt(texts[i], static_cast<int>(i));
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ReloadForTesting();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PlayerPrefs::GetString(texts[i], "missing"), texts[(i + 1) % texts.size()]);
        EXPECT_EQ(PlayerPrefs::GetInt(texts[i], -1), static_cast<int>(i));
    }
}

TEST_F(PlayerPrefsTest, IntsAndFloatBitsSurviveSaveAndReload) {
    const std::vector<int> ints = {0, -1, 1, INT_MAX, INT_MIN};
    // Values that a decimal round trip easily damages: signed zeros, the smallest and largest
    // magnitudes, and fractions without a finite binary form. 16777217 is 2^24 + 1, which a float
    // cannot hold, so the literal is already rounded to 16777216 before it is stored.
    const std::vector<float> floats = {
        0.1f, -0.0f, 0.0f, 1e-38f, FLT_MAX, -FLT_MAX, FLT_MIN,
        std::numeric_limits<float>::denorm_min(), 1.0f / 3.0f, 16777217.0f, 123456.789f,
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(), std::bit_cast<float>(0xffc00123u) /* NaN with payload */,
    };
    for (std::size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ReloadForTesting();

    // The default 42 is in neither list, so an entry lost on the way cannot pass for a stored one.
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 42), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE(floats[i]);
        EXPECT_EQ(Bits(PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f)), Bits(floats[i]));
    }
}

TEST_F(PlayerPrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    // A save with nothing to write still counts as a success.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(File::Exists(m_file)); // nothing loaded, nothing changed

    PlayerPrefs::SetInt("laps", 3);
    PlayerPrefs::SetFloat("volume", 0.5f);
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_TRUE(File::Exists(m_file));

    // A marker in the file shows whether the next Save() rewrote it.
    const std::string marker = "not rewritten";
    ASSERT_TRUE(File::WriteAllText(m_file, marker));
    // The store was loaded before the marker was written and does not look at the file again.
    // Setting an equal value or deleting an absent key must leave nothing pending, so Save returns
    // true without touching the marker.
    PlayerPrefs::SetInt("laps", 3);         // same value
    PlayerPrefs::SetFloat("volume", 0.5f);  // same bits
    PlayerPrefs::DeleteKey("no such key");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(File::ReadAllText(m_file), std::optional<std::string>(marker));

    // One real change writes everything from memory. The volume therefore survives although the
    // marker had replaced it on disk.
    PlayerPrefs::SetInt("laps", 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ReloadForTesting();
    EXPECT_EQ(PlayerPrefs::GetInt("laps"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
}

TEST_F(PlayerPrefsTest, LoadsAHandWrittenFileLazilyAndSkipsWrongEntries) {
    ASSERT_TRUE(File::WriteAllText(m_file, R"({
        "version": 1,
        "int": {"good": -5, "text": "5", "fraction": 1.5, "huge": 4294967296, "flag": true},
        "float": {"good": 2.5, "whole": 3, "huge": 1e300, "bits": "0x7f800000", "text": "fast"},
        "string": {"good": "yes", "number": 5, "list": []},
        "future": "ignored"
    })"));
    // The capture must exist before the first getter, because that call loads the file and logs
    // the warnings counted below.
    LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("good"), -5);
    EXPECT_EQ(PlayerPrefs::GetFloat("good"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 3.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("bits"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetString("good"), "yes");
    // HasKey covers all three types, so "text" and "huge" must have been rejected in both the int
    // and the float section. The huge int is 2^32, just beyond 32 bits, and 1e300 is far above
    // FLT_MAX.
    for (const char* key : {"text", "fraction", "huge", "flag", "number", "list"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;

    // One warning per skipped entry: four in "int" (text, fraction, huge, flag), two in "float"
    // (huge, text) and two in "string" (number, list). The unknown "future" section is passed over
    // silently.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 8u);
    EXPECT_TRUE(capture.Has(LogLevel::Warning,
                            "Preferences file " + m_file + ": skipped \"huge\" in \"int\" (not a 32-bit integer)."));
    EXPECT_TRUE(capture.Has(LogLevel::Warning,
                            "Preferences file " + m_file + ": skipped \"text\" in \"float\" (not a float)."));
    EXPECT_TRUE(capture.Has(LogLevel::Warning,
                            "Preferences file " + m_file + ": skipped \"list\" in \"string\" (not a string)."));
    // Single bad entries do not make the file unreadable, so it stays in place and its good
    // entries are used.
    EXPECT_FALSE(File::Exists(m_file + ".corrupt"));
}

// One kind of unreadable file. The content is a std::string because it may contain NUL bytes; the
// name becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
struct CorruptCase {
    const char* name;
    std::string content;
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the ordinary fixture, so its SetUp and TearDown run for each case.
class PlayerPrefsCorruptTest : public PlayerPrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptTest, UnreadableFileIsMovedAsideUnderAFreshNumberAndTheStoreStartsEmpty) {
    const std::string content = GetParam().content;
    ASSERT_TRUE(File::WriteAllText(m_file, content));
    // With the plain aside name taken, the move has to pick ".corrupt-2", and the older file must
    // keep its content.
    ASSERT_TRUE(File::WriteAllText(m_file + ".corrupt", "an older corrupt file"));

    LogCapture capture;
    // This first access loads the file and moves it aside. Several cases do contain an "a" entry,
    // for example the truncated one, so the key being absent shows that nothing is salvaged from a
    // rejected file.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    EXPECT_TRUE(PlayerPrefs::LoadedFromUnreadableFile());
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Preferences file " + m_file + " could not be read; moved it to " +
                                                   m_file + ".corrupt-2 and loaded none of its entries."));
    EXPECT_FALSE(File::Exists(m_file));
    EXPECT_EQ(File::ReadAllText(m_file + ".corrupt"), std::optional<std::string>("an older corrupt file"));
    EXPECT_EQ(File::ReadAllText(m_file + ".corrupt-2"), std::optional<std::string>(content));

    // The store works normally afterwards and writes a fresh file.
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ReloadForTesting();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    // The flag describes the latest load, so reading a good file clears it.
    EXPECT_FALSE(PlayerPrefs::LoadedFromUnreadableFile());

    // The next corrupt file takes the next number; neither earlier one is replaced.
    ASSERT_TRUE(File::WriteAllText(m_file, "garbage"));
    PlayerPrefs::ReloadForTesting();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(File::ReadAllText(m_file + ".corrupt-3"), std::optional<std::string>("garbage"));
    EXPECT_EQ(File::ReadAllText(m_file + ".corrupt-2"), std::optional<std::string>(content));
}

TEST_F(PlayerPrefsTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverOverwritten) {
    ASSERT_TRUE(File::WriteAllText(m_file, "not json"));
    // Every aside name is taken by a folder, so the rename has nowhere to go.
    ASSERT_TRUE(File::CreateDirectory(m_file + ".corrupt"));
    // The unnumbered name counts as the first, so numbers start at 2 and the limit is included.
    // Number 7 is freed later, which needs kMaxAsideNames to be at least 7.
    for (int n = 2; n <= File::kMaxAsideNames; ++n)
        ASSERT_TRUE(File::CreateDirectory(m_file + ".corrupt-" + std::to_string(n)));

    LogCapture capture;
    // Even a setter loads the file first, so the failed move is already reported here. The new
    // value is still accepted in memory.
    PlayerPrefs::SetInt("laps", 2);
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "could not be moved aside"));
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "it is not overwritten, and the changes stay pending."));
    EXPECT_EQ(File::ReadAllText(m_file), std::optional<std::string>("not json"));

    // Once a name is free, the next save moves it there and writes the pending changes.
    fs::remove(m_file + ".corrupt-7");
    // Save tries the move again before writing. Number 7 is now the only free name, so the old
    // content must turn up there, and the pending laps value goes to a new file at the normal
    // path.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(File::ReadAllText(m_file + ".corrupt-7"), std::optional<std::string>("not json"));
    PlayerPrefs::ReloadForTesting();
    EXPECT_EQ(PlayerPrefs::GetInt("laps"), 2);
}

// The cases cover text that does not parse, text with an invalid byte, and valid JSON of the wrong
// form: an array at the top, a missing or different version, a section that is no object. The NUL
// case needs its length of 4, or the string would be empty. The last argument names tests after
// the case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Contents, PlayerPrefsCorruptTest,
    ::testing::Values(CorruptCase{"Empty", ""}, CorruptCase{"Truncated", R"({"version":1,"int":{"a":1)"},
                      CorruptCase{"NotJson", "laps=3"}, CorruptCase{"InvalidUtf8", "{\"version\":1,\"string\":{\"a\":\"\xff\"}}"},
                      CorruptCase{"Array", R"([{"version":1}])"}, CorruptCase{"NoVersion", R"({"int":{"a":1}})"},
                      CorruptCase{"OtherVersion", R"({"version":2,"int":{"a":1}})"},
                      CorruptCase{"SectionNotObject", R"({"version":1,"int":[1,2]})"},
                      CorruptCase{"NulBytes", std::string("\0\0\0\0", 4)}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, CrashBetweenTemporaryWriteAndRenameKeepsTheOldFile) {
    PlayerPrefs::SetInt("laps", 1);
    PlayerPrefs::SetString("car", "old");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::SetInt("laps", 2);
    PlayerPrefs::SetString("car", "new");
    // The switch makes Save stop after the temporary file is written and before it replaces the
    // real one, so Save must report failure. It is turned off right away so that later saves work.
    engine::testing::SetCrashBeforeRename(true);
    EXPECT_FALSE(PlayerPrefs::Save());
    engine::testing::SetCrashBeforeRename(false);

    // After the "restart" the file on disk is the last complete save, and the killed save's
    // temporary file is gone.
    PlayerPrefs::ReloadForTesting();
    LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("laps"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("car"), "old");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
    // An exact listing, so a leftover temporary file under whatever name would fail the test.
    EXPECT_EQ(File::List(m_dir), std::vector<std::string>{"prefs.json"});
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsChangesPending) {
    PlayerPrefs::SetInt("laps", 2);
    engine::testing::SetCrashBeforeRename(true);
    EXPECT_FALSE(PlayerPrefs::Save());
    engine::testing::SetCrashBeforeRename(false);

    // No setter runs between the two saves. If the failed one had marked the changes as written,
    // this Save would return true without writing, and laps would read 0 after the reload.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ReloadForTesting();
    EXPECT_EQ(PlayerPrefs::GetInt("laps"), 2);
}

// Save does not create the parent folder. It reports the failure, and the values in memory stay
// readable.
TEST_F(PlayerPrefsTest, SaveIntoMissingFolderFailsWithWarning) {
    PlayerPrefs::SetFilePathForTesting(m_dir + "/missing/prefs.json");
    PlayerPrefs::SetInt("laps", 2);
    LogCapture capture;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "Could not write " + m_dir + "/missing/prefs.json"));
    EXPECT_EQ(PlayerPrefs::GetInt("laps"), 2); // still in memory
}

TEST_F(PlayerPrefsTest, InvalidUtf8IsRefused) {
    LogCapture capture;
    // The byte c3 opens a two-byte sequence, but 28 is not a continuation byte. The other two
    // calls have the bad bytes in the key, so keys and values are both checked, and each refused
    // call logs one warning.
    PlayerPrefs::SetString("name", "bad \xc3\x28 text");
    PlayerPrefs::SetInt("\xed\xa0\x80", 1); // an encoded surrogate
    PlayerPrefs::SetFloat("\xc0\xaf", 1.0f); // an overlong '/'
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    EXPECT_FALSE(PlayerPrefs::HasKey("\xed\xa0\x80"));
    // Refused calls leave nothing pending, so Save succeeds and creates no file.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(File::Exists(m_file));
}

TEST_F(PlayerPrefsTest, SavedFileHasTheDocumentedShape) {
    PlayerPrefs::SetInt("laps", 3);
    PlayerPrefs::SetFloat("grip", 0.75f);
    PlayerPrefs::SetFloat("limit", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetString("car", "coupe");
    ASSERT_TRUE(PlayerPrefs::Save());

    const std::optional<std::string> text = File::ReadAllText(m_file);
    ASSERT_TRUE(text);
    // JSON has no infinity, so that float is stored as a text with its bits in hex. 0.75 is exact
    // in binary and can be compared as a double. Comparing parsed documents ignores spacing and
    // key order.
    const nlohmann::json expected = {{"version", 1},
                                     {"int", {{"laps", 3}}},
                                     {"float", {{"grip", 0.75}, {"limit", "0x7f800000"}}},
                                     {"string", {{"car", "coupe"}}}};
    EXPECT_EQ(nlohmann::json::parse(*text), expected);
}

// Saves encode only the entries that changed since the last one; each file must still be the
// whole document exactly as the JSON writer prints it at an indent of 2.
TEST_F(PlayerPrefsTest, EverySaveWritesTheWholeDocumentAsTheJsonWriterPrintsIt) {
    // A model of the three sections, kept in step with the store by hand. They start as explicit
    // objects because a default json value is null, and an empty section must print as {}.
    nlohmann::json ints = nlohmann::json::object(), floats = nlohmann::json::object(),
                   strings = nlohmann::json::object();
    // Saves, then compares the file byte for byte with the model printed in full, including the
    // final newline. The ASSERT leaves only this lambda, so the calling test goes on after a
    // failed save.
    auto expectFile = [&] {
        ASSERT_TRUE(PlayerPrefs::Save());
        const nlohmann::json root = {{"version", 1}, {"int", ints}, {"float", floats}, {"string", strings}};
        EXPECT_EQ(File::ReadAllText(m_file),
                  std::optional<std::string>(root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"));
    };
    // The name labels failures through SCOPED_TRACE; the function changes the store and the model
    // together.
    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    // The order matters, as each step edits what the earlier ones left. Deleting "laps" and then
    // "min" empties the int section, and the step after that fills it again. The new key "a" sorts
    // before "car", so it lands at the front of its section.
    const Step steps[] = {
        {"first entries",
         [&] {
             PlayerPrefs::SetInt("laps", 3); ints["laps"] = 3;
             PlayerPrefs::SetInt("min", INT_MIN); ints["min"] = INT_MIN;
             // The float is widened, not written as the double 0.1: the file shows
             // 0.10000000149011612, the value the float really has.
             PlayerPrefs::SetFloat("grip", 0.1f); floats["grip"] = static_cast<double>(0.1f);
             PlayerPrefs::SetFloat("zero", -0.0f); floats["zero"] = -0.0;
             PlayerPrefs::SetFloat("big", FLT_MAX); floats["big"] = static_cast<double>(FLT_MAX);
             PlayerPrefs::SetFloat("limit", std::numeric_limits<float>::infinity()); floats["limit"] = "0x7f800000";
             PlayerPrefs::SetString("car", "coupe"); strings["car"] = "coupe";
             PlayerPrefs::SetString("tricky \"key\"\n", "tab\t\x01 \u00fcn\u00efc\u00f6d\u00e9 \U0001F3CE");
             strings["tricky \"key\"\n"] = "tab\t\x01 \u00fcn\u00efc\u00f6d\u00e9 \U0001F3CE";
         }},
        {"one changed int", [&] { PlayerPrefs::SetInt("laps", 4); ints["laps"] = 4; }},
        {"one changed float", [&] { PlayerPrefs::SetFloat("grip", 1.0f / 3.0f); floats["grip"] = static_cast<double>(1.0f / 3.0f); }},
        {"a float turned into a NaN", [&] { PlayerPrefs::SetFloat("big", std::bit_cast<float>(0xffc00123u)); floats["big"] = "0xffc00123"; }},
        {"a longer text", [&] { PlayerPrefs::SetString("car", "coupe with a long name"); strings["car"] = "coupe with a long name"; }},
        {"a new key first in its section", [&] { PlayerPrefs::SetString("a", ""); strings["a"] = ""; }},
        {"a key deleted", [&] { PlayerPrefs::DeleteKey("laps"); ints.erase("laps"); }},
        {"a section emptied", [&] { PlayerPrefs::DeleteKey("min"); ints.erase("min"); }},
        {"a deleted key back", [&] { PlayerPrefs::SetInt("laps", 5); ints["laps"] = 5; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        expectFile();
    }

    // Entries read from the file are written as they were read.
    PlayerPrefs::ReloadForTesting();
    // After the reload only this entry is new. The others, among them the NaN kept as hex text,
    // must be written again exactly as before.
    PlayerPrefs::SetInt("laps", 6); ints["laps"] = 6;
    expectFile();
    PlayerPrefs::DeleteAll();
    // All three sections become empty objects, so the expected file still has its version and
    // three empty sections.
    ints = floats = strings = nlohmann::json::object();
    expectFile();
}

} // namespace
