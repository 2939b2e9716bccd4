/*
 * Tests a preference store that keeps each value twice: as text in the engine's store, and in a
 * mirror that Save writes to an encrypted backup file. Reads ask the engine's store first and
 * repair it from the mirror when a key is missing there. The backup opens under a key made from a
 * salt and a device id; the engine's store holds that id, and an id file holds a second copy. The
 * tests damage, remove or half-write these files, restart the store and check what comes back.
 * Loading happens on the first call, so files and settings must be prepared before it.
 */
#include "foundation/store/PlayerPrefsExt.h"

#include "engine/core/Runtime.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameKeys.h"
#include "foundation/game/KEYS.h"
#include "foundation/store/VxSystemInfo.h"
#include "foundation/tests/store/StoreTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using EnginePrefs = engine::PlayerPrefs;
using nlohmann::json;
using storetest::DecodeBackup;
using storetest::EncodeBackup;
using VxPlugin::VxSystemInfo;

// Two different well-formed ids. Backups are mostly planted under the first, and the second takes
// its place where the id in the engine's store must not match the file.
constexpr const char* kDeviceA = "0c9d2e4f-1a2b-4c3d-8e4f-5a6b7c8d9e0f";
constexpr const char* kDeviceB = "f1e2d3c4-b5a6-4978-8a9b-0c1d2e3f4a5b";

class PlayerPrefsExtTest : public storetest::StoreTestFolder {
protected:
    /// The backup under the current saved device id, parsed.
    json Backup() const {
        // Neither branch throws: an empty text gives a null value and broken JSON a discarded one.
        // A comparison with the expected object then fails as an ordinary check instead of ending
        // the test with an exception.
        const std::string text = BackupJson(SavedId());
        return text.empty() ? json() : json::parse(text, nullptr, false);
    }
    /// A backup file holding this JSON text under this id, with the engine's store naming
    /// the id, as left by an earlier run.
    void PrepareBackup(const std::string& jsonText, const std::string& deviceId) {
        // Only the engine's store gets the id; no id file is written. A test that then changes
        // this entry has removed the last record of the id the backup was made under.
        EnginePrefs::SetString(CONST::UUID_KEY, deviceId);
        WriteFile(BackupPath(), EncodeBackup(jsonText, deviceId));
    }
    /// As at the very first start: no saved files, nothing in memory.
    void StartAfresh() {
        // The files must go before the restart, or the store would load them again. Some tests
        // leave folders under the aside names, so whole trees are removed and not just files.
        for (const auto& entry : std::filesystem::directory_iterator(m_dir)) std::filesystem::remove_all(entry.path());
        Restart();
    }
    /// A profile of two values, saved, under the device id it returns.
    static std::string SaveAProfile() {
        // EXPECT is used because the ASSERT macros return without a value, which does not compile
        // in a function that returns the id.
        EXPECT_TRUE(PlayerPrefsExt::SetInt("score", 1200));
        EXPECT_TRUE(PlayerPrefsExt::SetString("name", "Kei"));
        EXPECT_TRUE(PlayerPrefsExt::Save());
        return SavedId();
    }
};

// ---- First run and file format --------------------------------------------------------

TEST_F(PlayerPrefsExtTest, FirstRunWritesABackupHoldingOnlyRootAndNamesItsDeviceId) {
    // This first call loads the store, and on a first run the load itself writes the backup and
    // the id file. Nothing below calls Save.
    EXPECT_FALSE(PlayerPrefsExt::HasKey("anything"));

    const std::string id = SavedId();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(BackupJson(id), R"({"root":"root"})");
    EXPECT_EQ(ReadFile(IdPath()), id);
    // The root entry lives in the mirror alone. HasKey finds it there without copying it to the
    // engine's store, as the next line shows.
    EXPECT_TRUE(PlayerPrefsExt::HasKey("root"));
    EXPECT_FALSE(EnginePrefs::HasKey("root"));
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

TEST_F(PlayerPrefsExtTest, BackupIsOneBase64LineOfAsciiJsonUnderTheSaltedDeviceIdKey) {
    EnginePrefs::SetString(CONST::UUID_KEY, kDeviceA);
    // One sample of each kind that needs an escape: a letter beyond ASCII, a character that takes
    // a surrogate pair, a quote, a backslash, a line break and the DEL byte, which is ASCII but
    // not printable.
    const std::string text = "Caf\u00e9 \U0001F3C1 \"quoted\" back\\slash\nline\x7f";
    ASSERT_TRUE(PlayerPrefsExt::SetString("name", text));
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 1200));
    ASSERT_TRUE(PlayerPrefsExt::Save());

    const std::string file = ReadFile(BackupPath());
    EXPECT_EQ(file.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(file.size() % 4, 0u);

    // Opened with the salt and the id alone, by OpenSSL directly.
    const std::string jsonText = DecodeBackup(file, kDeviceA).value_or("");
    ASSERT_FALSE(jsonText.empty());
    for (const char c : jsonText) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << "byte " << int(static_cast<unsigned char>(c));
    EXPECT_NE(jsonText.find(R"("Caf\u00e9 \ud83c\udfc1 \"quoted\" back\\slash\u000aline\u007f")"),
              std::string::npos)
        << jsonText;
    EXPECT_EQ(json::parse(jsonText), json({{"root", "root"}, {"name", text}, {"score", "1200"}}));

    // Under another id or another salt it does not open.
    EXPECT_NE(DecodeBackup(file, kDeviceB).value_or(""), jsonText);
    // Decrypting with a wrong key can by chance end in valid padding and give a text. The check
    // therefore asks for a different text, not for no text at all.
    EXPECT_NE(DecodeBackup(file, kDeviceA, "00000000000000000000000000000000").value_or(""), jsonText);
}

TEST_F(PlayerPrefsExtTest, ReadsABackupWrittenByAnotherToolWithEscapes) {
    // The entry n is a number and not a text, so it is left out with a warning while the others
    // load. The two escapes after the space form one surrogate pair and must join into a single
    // character.
    PrepareBackup(R"({"root":"root","name":"Caf\u00e9 \ud83c\udfc1","n":5,"x":"1"})", kDeviceA);

    EXPECT_EQ(PlayerPrefsExt::GetString("name"), "Caf\u00e9 \U0001F3C1");
    EXPECT_EQ(PlayerPrefsExt::GetInt("x"), 1);
    EXPECT_FALSE(PlayerPrefsExt::HasKey("n"));
    EXPECT_TRUE(m_log.HasContaining(LogLevel::Warning, "not texts"));
}

TEST_F(PlayerPrefsExtTest, TheSaltComesFromTheSettingsAndNoKeyIsLogged) {
    GameKeys keys;
    keys.VX_MD5_KEY = "0123456789abcdef0123456789abcdef";
    KEYS::SetSettingsForTesting(keys);
    EnginePrefs::SetString(CONST::UUID_KEY, kDeviceA);
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 3));
    ASSERT_TRUE(PlayerPrefsExt::Save());

    EXPECT_EQ(json::parse(DecodeBackup(ReadFile(BackupPath()), kDeviceA, keys.VX_MD5_KEY).value_or("null")),
              json({{"root", "root"}, {"score", "3"}}));

    // A failed load logs its reason, never the key, the salt or the id.
    Restart();
    // The backup was written under the other salt, so with the default settings it no longer
    // opens. Setting them after the restart is early enough, because the load waits for the read
    // below.
    KEYS::SetSettingsForTesting(GameKeys{});
    EXPECT_EQ(PlayerPrefsExt::GetInt("score", -1), 3); // from the engine's store
    const std::vector<std::string> secrets = {keys.VX_MD5_KEY, storetest::BackupKey(kDeviceA, keys.VX_MD5_KEY),
                                              storetest::kShippedSalt, storetest::BackupKey(kDeviceA), kDeviceA};
    EXPECT_TRUE(m_log.HasContaining(LogLevel::Warning, "could not be loaded"));
    // Messages of every level are searched, not only the warning about the failed load.
    for (const auto& message : m_log.Messages())
        for (const std::string& secret : secrets) EXPECT_EQ(message.text.find(secret), std::string::npos) << message.text;
}

// ---- Text forms -------------------------------------------------------------------------

TEST_F(PlayerPrefsExtTest, ValuesAreStoredAsTheSameInvariantTextInBothPlaces) {
    struct Case {
        const char* key;
        bool (*set)(const char*);
        const char* text;
    };
    // Floats are written with seven significant digits and an exponent where the number is very
    // small or large, so 12345678 becomes 1.234568E+07 and loses its last digit. The long lies
    // outside the 32-bit range, which shows that it is not cut down on the way.
    const std::vector<Case> cases = {
        {"int", [](const char* k) { return PlayerPrefsExt::SetInt(k, -42); }, "-42"},
        {"long", [](const char* k) { return PlayerPrefsExt::SetLong(k, -9'000'000'000LL); }, "-9000000000"},
        {"tenth", [](const char* k) { return PlayerPrefsExt::SetFloat(k, 0.1f); }, "0.1"},
        {"third", [](const char* k) { return PlayerPrefsExt::SetFloat(k, 1.0f / 3.0f); }, "0.3333333"},
        {"half", [](const char* k) { return PlayerPrefsExt::SetFloat(k, 0.5f); }, "0.5"},
        {"tiny", [](const char* k) { return PlayerPrefsExt::SetFloat(k, 0.00001f); }, "1E-05"},
        {"big", [](const char* k) { return PlayerPrefsExt::SetFloat(k, 12345678.0f); }, "1.234568E+07"},
        {"yes", [](const char* k) { return PlayerPrefsExt::SetBool(k, true); }, "1"},
        {"no", [](const char* k) { return PlayerPrefsExt::SetBool(k, false); }, "0"},
        {"text", [](const char* k) { return PlayerPrefsExt::SetString(k, " as is "); }, " as is "},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.set(c.key)) << c.key;
    ASSERT_TRUE(PlayerPrefsExt::Save());

    const json backup = Backup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(EnginePrefs::GetString(c.key, "<none>"), c.text);
        EXPECT_EQ(backup.value(c.key, "<none>"), c.text);
        // Only text entries in the engine's store, never its own int or float entries.
        EXPECT_EQ(EnginePrefs::GetInt(c.key, -1), -1);
        EXPECT_EQ(EnginePrefs::GetFloat(c.key, -1.0f), -1.0f);
    }
    EXPECT_FLOAT_EQ(PlayerPrefsExt::GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(PlayerPrefsExt::GetLong("long"), -9'000'000'000LL);
}

TEST_F(PlayerPrefsExtTest, NumberTextsParseInvariantAndTextsThatDoNotParseGiveZero) {
    struct Case {
        const char* text;
        float asFloat;
        int asInt;
    };
    // Floats accept group commas, fractions and exponents, but ints do not: "12,345" reads as
    // 12345 or as 0. A comma with fewer than three digits after it is no group, so "1,23" gives 0.
    // 99999999999 is above the int maximum of 2147483647 and gives 0 as well, instead of wrapping
    // round.
    const std::vector<Case> cases = {
        {"0.5", 0.5f, 0},         {"1E-05", 0.00001f, 0}, {" 7 ", 7.0f, 7},       {"-3", -3.0f, -3},
        {"1.5e3", 1500.0f, 0},    {"1,234.5", 1234.5f, 0}, {"12,345", 12345.0f, 0},
        {"0,5", 0.0f, 0}, // a decimal comma is no group separator: never 5
        {"1,23", 0.0f, 0},        {"abc", 0.0f, 0},       {"", 0.0f, 0},          {"99999999999", 1e11f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EnginePrefs::SetString("number", c.text);
        // No row expects the default 9, so a 0 shows that the text was found and failed to parse,
        // not that the key was taken for absent.
        EXPECT_FLOAT_EQ(PlayerPrefsExt::GetFloat("number", 9.0f), c.asFloat);
        EXPECT_EQ(PlayerPrefsExt::GetInt("number", 9), c.asInt);
        EXPECT_EQ(EnginePrefs::GetString("number"), c.text) << "a read from the engine's store writes nothing";
    }
}

// ---- Reads ------------------------------------------------------------------------------

TEST_F(PlayerPrefsExtTest, AKeyInNeitherPlaceGivesTheDefaultAndOnlyNumberReadsStoreIt) {
    // A number read is also a write: after it the engine's store holds the default as text, and a
    // later read with another default would get this 7.
    EXPECT_EQ(PlayerPrefsExt::GetInt("count", 7), 7);
    EXPECT_EQ(EnginePrefs::GetString("count"), "7");
    EXPECT_FLOAT_EQ(PlayerPrefsExt::GetFloat("ratio", 0.25f), 0.25f);
    EXPECT_EQ(EnginePrefs::GetString("ratio"), "0.25");
    EXPECT_EQ(PlayerPrefsExt::GetLong("big", 1LL << 40), 1LL << 40);
    EXPECT_EQ(EnginePrefs::GetString("big"), "1099511627776");
    EXPECT_TRUE(PlayerPrefsExt::GetBool("flag", true));
    EXPECT_EQ(EnginePrefs::GetString("flag"), "1");

    // A string read leaves no trace, so the same key can still give a different default next time.
    EXPECT_EQ(PlayerPrefsExt::GetString("name", "fallback"), "fallback");
    EXPECT_FALSE(EnginePrefs::HasKey("name"));

    ASSERT_TRUE(PlayerPrefsExt::Save());
    EXPECT_EQ(Backup(), json({{"root", "root"}})) << "the mirror is not changed by reads";
}

TEST_F(PlayerPrefsExtTest, BoolsAreOneAndZeroAndAnyOtherNumberIsFalse) {
    ASSERT_TRUE(PlayerPrefsExt::SetBool("flag", true));
    EXPECT_EQ(EnginePrefs::GetString("flag"), "1");
    EXPECT_TRUE(PlayerPrefsExt::GetBool("flag"));
    // The test is for exactly 1, not for any number but zero. The key is present, so the default
    // true does not apply either.
    EnginePrefs::SetString("flag", "2");
    EXPECT_FALSE(PlayerPrefsExt::GetBool("flag", true));
}

TEST_F(PlayerPrefsExtTest, AKeyTheEngineStoreLostIsRepairedFromTheMirror) {
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 1200));
    ASSERT_TRUE(PlayerPrefsExt::SetString("name", "Kei"));
    ASSERT_TRUE(PlayerPrefsExt::SetString("broken", "x1"));
    ASSERT_TRUE(PlayerPrefsExt::Save());
    Restart();
    // The entries are deleted behind the wrapper's back, so that the mirror loaded from the backup
    // still has them.
    for (const char* key : {"score", "name", "broken"}) EnginePrefs::DeleteKey(key);

    EXPECT_TRUE(PlayerPrefsExt::HasKey("score"));
    EXPECT_EQ(PlayerPrefsExt::GetInt("score", 5), 1200);
    EXPECT_EQ(EnginePrefs::GetString("score"), "1200");
    EXPECT_EQ(PlayerPrefsExt::GetString("name", "fallback"), "Kei");
    EXPECT_EQ(EnginePrefs::GetString("name"), "Kei");
    // The mirror's text does not parse: 0, and 0 is what the engine's store gets.
    EXPECT_EQ(PlayerPrefsExt::GetInt("broken", 5), 0);
    EXPECT_EQ(EnginePrefs::GetString("broken"), "0");

    // Found in the engine's store from now on, even once the mirror forgets it.
    PlayerPrefsExt::ResetForTesting();
    // With the mirror dropped from memory and its file gone, 1200 can only come from the copy that
    // the earlier read put into the engine's store.
    std::filesystem::remove(BackupPath());
    EXPECT_EQ(PlayerPrefsExt::GetInt("score", 5), 1200);
}

// ---- Writes -----------------------------------------------------------------------------

TEST_F(PlayerPrefsExtTest, AWriteTheEngineStoreRefusesReportsFalseAndLeavesTheMirror) {
    ASSERT_TRUE(PlayerPrefsExt::SetString("name", "Kei"));
    // The engine's store is asked first, and its refusal stops the write before the mirror
    // changes. Otherwise the two copies would disagree and the next backup would hold a text that
    // the engine's store does not take.
    EXPECT_FALSE(PlayerPrefsExt::SetString("name", "bad \xff text"));
    EXPECT_FALSE(PlayerPrefsExt::SetInt("bad \xc3( key", 1));
    EXPECT_TRUE(m_log.HasContaining(LogLevel::Warning, "refused"));
    ASSERT_TRUE(PlayerPrefsExt::Save());

    EXPECT_EQ(PlayerPrefsExt::GetString("name"), "Kei");
    EXPECT_EQ(Backup(), json({{"root", "root"}, {"name", "Kei"}}));
}

TEST_F(PlayerPrefsExtTest, DeleteKeyRemovesBothCopies) {
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 1));
    // Both copies have to go: if the mirror kept its one, the next read would take the value for a
    // loss and restore it.
    PlayerPrefsExt::DeleteKey("score");
    EXPECT_FALSE(PlayerPrefsExt::HasKey("score"));
    EXPECT_FALSE(EnginePrefs::HasKey("score"));
    EXPECT_EQ(PlayerPrefsExt::GetInt("score", 4), 4);
}

// ---- Save -------------------------------------------------------------------------------

TEST_F(PlayerPrefsExtTest, ValuesReachTheBackupOnlyOnSaveWhichFlushesTheEngineStoreToo) {
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 10));
    // The backup already exists because the first call wrote it with the root entry alone. The
    // score is only in memory so far.
    EXPECT_EQ(Backup(), json({{"root", "root"}}));
    m_log.Clear();

    EXPECT_TRUE(PlayerPrefsExt::Save());
    EXPECT_TRUE(m_log.Has(LogLevel::Info, "Saving progress!"));
    EXPECT_EQ(Backup(), json({{"root", "root"}, {"score", "10"}}));
    // Reading the preferences file again drops what is in memory, so the check after it proves
    // that Save wrote the engine's store to disk.
    EnginePrefs::ReloadForTesting();
    EXPECT_EQ(EnginePrefs::GetString("score"), "10");
}

// Saves encode only the members that changed since the last one: every kind of change must
// still reach the next backup, and the unchanged members come through as they were.
TEST_F(PlayerPrefsExtTest, EveryKindOfChangeBetweenSavesReachesTheNextBackup) {
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 10));
    ASSERT_TRUE(PlayerPrefsExt::SetString("name", "Kei \u00e9"));
    ASSERT_TRUE(PlayerPrefsExt::SetString("car", "coupe"));
    ASSERT_TRUE(PlayerPrefsExt::SetFloat("volume", 0.5f));
    ASSERT_TRUE(PlayerPrefsExt::Save());
    json expected = {{"root", "root"}, {"score", "10"}, {"name", "Kei \u00e9"}, {"car", "coupe"}, {"volume", "0.5"}};
    ASSERT_EQ(Backup(), expected);

    struct Step {
        const char* change;
        std::function<void()> apply;
        std::function<void(json&)> expect;
    };
    // The order matters, since each step starts from the state the one before it left: the car is
    // deleted and saved, and only then set again. The steps that change nothing make sure that a
    // save with no new values still writes the whole profile.
    const Step steps[] = {
        {"a new value", [] { PlayerPrefsExt::SetInt("score", 11); }, [](json& j) { j["score"] = "11"; }},
        {"the same value again", [] { PlayerPrefsExt::SetString("car", "coupe"); }, [](json&) {}},
        {"a longer text", [] { PlayerPrefsExt::SetString("name", "Kei \u00e9 \"the drifter\""); },
         [](json& j) { j["name"] = "Kei \u00e9 \"the drifter\""; }},
        {"a new key", [] { PlayerPrefsExt::SetBool("unlocked", true); }, [](json& j) { j["unlocked"] = "1"; }},
        {"a deleted key", [] { PlayerPrefsExt::DeleteKey("car"); }, [](json& j) { j.erase("car"); }},
        {"a deleted key set again", [] { PlayerPrefsExt::SetString("car", "sedan"); }, [](json& j) { j["car"] = "sedan"; }},
        {"nothing", [] {}, [](json&) {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        // The same change is made to the expected object, so after each save the whole backup is
        // compared and not just the touched member.
        step.expect(expected);
        ASSERT_TRUE(PlayerPrefsExt::Save());
        EXPECT_EQ(Backup(), expected);
    }

    // After a restart the backup read back is what the next save writes from.
    Restart();
    // Only the score is set in this run. The other members must come from the backup that was read
    // at the start, or this save would drop them.
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 12));
    ASSERT_TRUE(PlayerPrefsExt::Save());
    expected["score"] = "12";
    EXPECT_EQ(Backup(), expected);
}

TEST_F(PlayerPrefsExtTest, TheBackupIsWrittenWhenTheApplicationPausesNotWhenItResumes) {
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 10));
    // False means that the application resumes, and the backup must still hold only the root entry
    // afterwards.
    engine::Runtime::Get().RaiseApplicationPause(false);
    EXPECT_EQ(Backup(), json({{"root", "root"}}));
    engine::Runtime::Get().RaiseApplicationPause(true);
    EXPECT_EQ(Backup(), json({{"root", "root"}, {"score", "10"}}));
}

TEST_F(PlayerPrefsExtTest, ASaveThatDiesBeforeTheRenameLeavesTheOldBackupWhole) {
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 10));
    ASSERT_TRUE(PlayerPrefsExt::Save());
    const std::string before = ReadFile(BackupPath());

    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 20));
    // From here on a write stops after its temporary file and before the rename that would put it
    // in place. Save has to report false, and the old file must stay as it was, byte for byte.
    engine::testing::SetCrashBeforeRename(true);
    EXPECT_FALSE(PlayerPrefsExt::Save());
    engine::testing::SetCrashBeforeRename(false);

    EXPECT_EQ(ReadFile(BackupPath()), before);
    // Without the engine's store the value can only come from the backup, so 10 shows that the old
    // file still opens.
    RestartWithoutEngineStore();
    EXPECT_EQ(PlayerPrefsExt::GetInt("score"), 10);
}

TEST_F(PlayerPrefsExtTest, DeleteAllThenSaveLeavesOnlyRootUnderANewDeviceIdThatTheIdFileNames) {
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 10));
    ASSERT_TRUE(PlayerPrefsExt::Save());
    const std::string oldId = SavedId();

    // A reset changes the device id as well as the values. The root entry is put back into the
    // mirror, so HasKey still finds it afterwards.
    PlayerPrefsExt::DeleteAll();
    EXPECT_FALSE(PlayerPrefsExt::HasKey("score"));
    EXPECT_TRUE(PlayerPrefsExt::HasKey("root"));
    ASSERT_TRUE(PlayerPrefsExt::Save());

    const std::string newId = SavedId();
    EXPECT_FALSE(newId.empty());
    EXPECT_NE(newId, oldId);
    EXPECT_EQ(ReadFile(IdPath()), newId);
    EXPECT_EQ(BackupJson(newId), R"({"root":"root"})");

    // It opens after a restart, and after one that lost the engine's store as well.
    Restart();
    EXPECT_EQ(PlayerPrefsExt::GetInt("score", -1), -1);
    EXPECT_EQ(SavedId(), newId);
    // Now only the id file can name the new id. Had the reset left the old one there, the new
    // backup would not open.
    RestartWithoutEngineStore();
    EXPECT_TRUE(PlayerPrefsExt::HasKey("root"));
    EXPECT_EQ(SavedId(), newId);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

// ---- Losses and repairs -----------------------------------------------------------------

TEST_F(PlayerPrefsExtTest, LosingTheEngineStoreKeepsTheDeviceIdAndTheBackupRepairsEveryValue) {
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 1200));
    ASSERT_TRUE(PlayerPrefsExt::SetFloat("volume", 0.5f));
    ASSERT_TRUE(PlayerPrefsExt::Save());
    const std::string id = SavedId();

    // The backup needs the device id for its key, and the engine's store that held it is gone. The
    // id comes from the id file first, then the backup opens, and each value is restored when it
    // is read.
    RestartWithoutEngineStore();
    EXPECT_EQ(PlayerPrefsExt::GetInt("score"), 1200);
    EXPECT_FLOAT_EQ(PlayerPrefsExt::GetFloat("volume"), 0.5f);
    EXPECT_EQ(SavedId(), id);
    EXPECT_TRUE(m_log.HasContaining(LogLevel::Info, "device id was restored"));
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
    // The installation id comes back with it, so a later read makes no other id.
    EXPECT_EQ(EnginePrefs::GetString(VxSystemInfo::UUID_KEY), id);
    EXPECT_EQ(VxSystemInfo::deviceUniqueIdentifier(), id);

    // The next save keeps the same key, so a second loss heals as well.
    ASSERT_TRUE(PlayerPrefsExt::Save());
    // If the first recovery had made a new id without updating the id file, this second loss would
    // leave a backup that nothing can open.
    RestartWithoutEngineStore();
    EXPECT_EQ(PlayerPrefsExt::GetInt("score"), 1200);
}

TEST_F(PlayerPrefsExtTest, ABackupUnderAnIdTheEngineStoreDoesNotHoldOpensUnderTheIdFilesId) {
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 1200));
    ASSERT_TRUE(PlayerPrefsExt::Save());
    const std::string oldId = SavedId();

    // The saved store now names an id that the backup was not written under, while the id file
    // still has the right one.
    EnginePrefs::SetString(CONST::UUID_KEY, kDeviceB);
    EnginePrefs::DeleteKey("score");
    ASSERT_TRUE(EnginePrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefsExt::GetInt("score"), 1200);
    // Opening the backup with the id file's id does not bring that id back. The one in the
    // engine's store stays current, and the next save moves both the backup and the id file over
    // to it.
    EXPECT_EQ(SavedId(), kDeviceB);

    ASSERT_TRUE(PlayerPrefsExt::Save());
    EXPECT_EQ(ReadFile(IdPath()), kDeviceB);
    EXPECT_EQ(json::parse(BackupJson(kDeviceB)), json({{"root", "root"}, {"score", "1200"}}));
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

TEST_F(PlayerPrefsExtTest, ABackupThatDoesNotOpenIsMovedAsideAndNeverOverwritten) {
    PrepareBackup(R"({"root":"root","score":"1200"})", kDeviceA);
    const std::string lost = ReadFile(BackupPath());
    EnginePrefs::SetString(CONST::UUID_KEY, kDeviceB); // the id it was written under is gone

    // The default is returned and also stored, but only in the engine's store. That is why the
    // backup saved below is an empty object even though the score now reads 5.
    EXPECT_EQ(PlayerPrefsExt::GetInt("score", 5), 5);
    EXPECT_FALSE(PlayerPrefsExt::HasKey("root")) << "the mirror starts empty";
    EXPECT_TRUE(m_log.HasContaining(LogLevel::Warning, "could not be loaded"));
    EXPECT_EQ(ReadFile(BackupPath() + ".unreadable"), lost);
    // The unreadable file was renamed, not copied, and no new backup takes its place until the
    // next save.
    EXPECT_FALSE(engine::File::Exists(BackupPath()));

    ASSERT_TRUE(PlayerPrefsExt::Save());
    EXPECT_EQ(BackupJson(kDeviceB), "{}");
    EXPECT_EQ(ReadFile(BackupPath() + ".unreadable"), lost);

    // A second failure takes a name of its own.
    WriteFile(BackupPath(), "garbage");
    Restart();
    EXPECT_FALSE(PlayerPrefsExt::HasKey("root"));
    EXPECT_EQ(ReadFile(BackupPath() + ".unreadable"), lost);
    EXPECT_EQ(ReadFile(BackupPath() + ".unreadable-2"), "garbage");
}

TEST_F(PlayerPrefsExtTest, ABackupThatCannotBeMovedAsideIsNotOverwritten) {
    // This text decrypts correctly under its id but does not parse, so the backup counts as
    // unreadable just like one under a wrong key.
    PrepareBackup("not JSON", kDeviceA);
    const std::string lost = ReadFile(BackupPath());
    // Every aside name is taken by a folder, so the rename has nowhere to go.
    std::filesystem::create_directory(BackupPath() + ".unreadable");
    for (int n = 2; n <= 100; ++n) std::filesystem::create_directory(BackupPath() + ".unreadable-" + std::to_string(n));

    // Setting a value still works and changes memory only. It is the save that has to fail while
    // the old file is in the way.
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 1));
    EXPECT_FALSE(PlayerPrefsExt::Save());
    EXPECT_TRUE(m_log.HasContaining(LogLevel::Warning, "it is not overwritten"));
    EXPECT_EQ(ReadFile(BackupPath()), lost);

    // With one name free again, the next save tries the move once more and succeeds without a
    // restart. The new backup has no root entry, as only a first run or a reset adds that.
    std::filesystem::remove(BackupPath() + ".unreadable");
    EXPECT_TRUE(PlayerPrefsExt::Save());
    EXPECT_EQ(ReadFile(BackupPath() + ".unreadable"), lost);
    EXPECT_EQ(json::parse(BackupJson(kDeviceA)), json({{"score", "1"}}));
}

TEST_F(PlayerPrefsExtTest, UnreadableBackupTextsAreWarningsThatNeverQuoteTheDecryptedText) {
    struct Case {
        const char* name;
        std::string fileText;
        std::string reason;
        std::string content; // a piece of the decrypted text, never to be logged
    };
    // The byte numbers count from 0. In the object followed by Kei the closing brace is byte 15
    // and the space byte 16, so the K is byte 17. In the row with the broken UTF-8, the bad byte
    // comes after the nine bytes up to the opening quote and the three letters, at 12.
    const std::vector<Case> cases = {
        {"not Base64", "this is not base64!", "(not Base64 text)", ""},
        {"empty file", "", "(wrong key or bad padding)", ""},
        {"not whole blocks", storetest::Base64("0123456789"), "(wrong key or bad padding)", ""},
        {"not JSON", EncodeBackup("score=1200", kDeviceA), "(the decrypted text is not JSON at byte 0)", "score"},
        {"JSON but not an object", EncodeBackup(R"(["score","1200"])", kDeviceA), "(not a JSON object)", "score"},
        {"JSON text after the object", EncodeBackup(R"({"score":"1200"} Kei)", kDeviceA),
         "(the decrypted text is not JSON at byte 17)", "Kei"},
        {"invalid UTF-8 in a text", EncodeBackup("{\"name\":\"Kei\xff\"}", kDeviceA),
         "(the decrypted text is not JSON at byte 12)", "Kei"},
        {"a number out of range", EncodeBackup(R"({"cash":1e999})", kDeviceA),
         "(the decrypted text is not JSON at byte 12)", "1e999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(BackupPath() + ".unreadable");
        PlayerPrefsExt::ResetForTesting();
        // This plants the id in the engine's store; the small backup it writes is replaced on the
        // next line. The aside name was cleared above, so each row finds its file under the same
        // name and not under a numbered one.
        PrepareBackup("{}", kDeviceA);
        WriteFile(BackupPath(), c.fileText);
        m_log.Clear();

        EXPECT_FALSE(PlayerPrefsExt::HasKey("root"));
        EXPECT_TRUE(m_log.Has(LogLevel::Warning, "PlayerPrefsExt: the backup file could not be loaded " + c.reason + "."));
        EXPECT_EQ(ReadFile(BackupPath() + ".unreadable"), c.fileText);
        for (const auto& message : m_log.Messages()) {
            // The JSON library's own error message contains these words followed by a piece of its
            // input. Passing that message on would put decrypted text into the log.
            EXPECT_EQ(message.text.find("last read"), std::string::npos) << message.text;
            if (!c.content.empty()) {
                EXPECT_EQ(message.text.find(c.content), std::string::npos) << message.text;
            }
        }
    }
}

TEST_F(PlayerPrefsExtTest, AfterAnUnreadableBackupTheNextSaveProtectsTheWholeProfileAgain) {
    const std::string id = SaveAProfile();
    WriteFile(BackupPath(), "garbage");
    Restart();

    ASSERT_TRUE(PlayerPrefsExt::SetInt("laps", 3)); // the only value this run writes
    EXPECT_EQ(ReadFile(BackupPath() + ".unreadable"), "garbage");
    // The mirror began empty in this run, so saving it alone would give a backup with only the
    // laps. The missing texts are taken over from the engine's store, which still has them.
    ASSERT_TRUE(PlayerPrefsExt::Save());
    // The engine's store's texts, without the device ids that live there too.
    EXPECT_EQ(json::parse(BackupJson(id)), json({{"score", "1200"}, {"name", "Kei"}, {"laps", "3"}}));

    RestartWithoutEngineStore();
    EXPECT_EQ(PlayerPrefsExt::GetInt("score"), 1200);
    EXPECT_EQ(PlayerPrefsExt::GetString("name"), "Kei");
    EXPECT_EQ(PlayerPrefsExt::GetInt("laps"), 3);
}

TEST_F(PlayerPrefsExtTest, ACorruptPreferencesFileIsReportedWithWhatComesBackAndFromWhere) {
    const std::string id = SaveAProfile();
    WriteFile(PrefsPath(), "{ broken");
    Restart();
    // Clearing the log after the restart loses nothing, because the broken preferences file is
    // only read, and reported, by the calls that follow.
    m_log.Clear();

    EXPECT_EQ(PlayerPrefsExt::GetInt("score"), 1200);
    EXPECT_EQ(PlayerPrefsExt::GetString("name"), "Kei");
    EXPECT_EQ(SavedId(), id);
    EXPECT_TRUE(m_log.Has(LogLevel::Warning, "Preferences file " + PrefsPath() + " could not be read; moved it to " +
                                                 PrefsPath() + ".corrupt and loaded none of its entries."));
    EXPECT_TRUE(m_log.Has(LogLevel::Info, "PlayerPrefsExt: the saved device id was restored from " + IdPath() +
                                              ", and the installation id with it."));
    // The backup holds three entries, but the root entry is not a saved value, so the message
    // counts 2.
    EXPECT_TRUE(m_log.Has(LogLevel::Info,
                          "PlayerPrefsExt: the preferences file could not be read; the profile comes back from the "
                          "backup " + BackupPath() + " (2 saved values, each restored when it is first read)."));
    for (const auto& message : m_log.Messages()) EXPECT_EQ(message.text.find("empty"), std::string::npos) << message.text;

    // With the backup unreadable as well, that is what the log says.
    WriteFile(PrefsPath(), "{ broken again");
    // Now both sources are broken, so there is nothing to restore from and the message must not
    // promise a recovery.
    WriteFile(BackupPath(), "garbage");
    Restart();
    EXPECT_FALSE(PlayerPrefsExt::HasKey("score"));
    EXPECT_TRUE(m_log.Has(LogLevel::Warning, "PlayerPrefsExt: the preferences file could not be read and the backup "
                                             "could not be loaded either; the profile starts empty."));
    EXPECT_EQ(ReadFile(PrefsPath() + ".corrupt"), "{ broken");
    EXPECT_EQ(ReadFile(PrefsPath() + ".corrupt-2"), "{ broken again");
}

TEST_F(PlayerPrefsExtTest, AnIdFileThatHoldsNoDeviceIdIsMovedAsideBeforeANewOneIsWritten) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"line breaks only", "\n\r\n"},
        {"the no-id marker", CONST::DEFAULT_UUID},
        {"a control character", "0c9d2e4f\x01"},
        {"too long", std::string(257, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without an id in the engine's store, so the id file is the only place
        // the store could take one from.
        StartAfresh();
        // The first aside name is already taken, so the bad file has to move to the one ending in
        // -2 and the older file must keep its text.
        WriteFile(IdPath() + ".unreadable", "an older one");
        WriteFile(IdPath(), c.text);

        EXPECT_FALSE(PlayerPrefsExt::HasKey("score"));
        EXPECT_TRUE(m_log.HasContaining(LogLevel::Warning, "does not hold a device id"));
        EXPECT_EQ(ReadFile(IdPath() + ".unreadable"), "an older one");
        EXPECT_TRUE(engine::File::Exists(IdPath() + ".unreadable-2"));
        EXPECT_EQ(ReadFile(IdPath() + ".unreadable-2"), c.text);
        EXPECT_EQ(ReadFile(IdPath()), SavedId()) << "the new id file names the current id";
    }

    // One that cannot be moved aside is not overwritten, and the backup waits with it.
    StartAfresh();
    WriteFile(IdPath(), "");
    // Takes every name the move could try: n = 1 is the plain suffix and higher numbers add a dash
    // and the number. The names are folders, so no file can be renamed onto them.
    for (int n = 1; n <= engine::File::kMaxAsideNames; ++n)
        std::filesystem::create_directory(IdPath() + ".unreadable" + (n > 1 ? "-" + std::to_string(n) : ""));
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 1));
    EXPECT_FALSE(PlayerPrefsExt::Save());
    EXPECT_TRUE(engine::File::Exists(IdPath()));
    EXPECT_EQ(ReadFile(IdPath()), "");
    // A backup written now would be under an id that the id file does not name. Losing the
    // engine's store would then leave it closed for good, so it is not written at all.
    EXPECT_FALSE(engine::File::Exists(BackupPath()));
}

TEST_F(PlayerPrefsExtTest, AStartRemovesTheStoresTemporaryFilesOfKilledSavesAndNothingElse) {
    ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 10));
    ASSERT_TRUE(PlayerPrefsExt::Save());
    // Each of these saves stops before its renames and leaves at least two temporary files behind.
    // Together with the one planted below, at least seven must be there before the restart.
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(PlayerPrefsExt::SetInt("score", 20 + run));
        engine::testing::SetCrashBeforeRename(true);
        EXPECT_FALSE(PlayerPrefsExt::Save());
        engine::testing::SetCrashBeforeRename(false);
    }
    WriteFile(IdPath() + ".tmp-999999999-4", "left by a process that is gone");
    // The first number after the dash is a process id and decides whether a leftover may go. Each
    // of these names fails one condition: the file it belongs to, the form of the suffix, or a
    // process that has ended.
    const std::vector<std::string> others = {
        "notes.txt.tmp-999999999-0",   // not the store's
        "prefs.json.tmp-draft",        // not of the temporary form
        "vxdata.txt.tmp-1-0",          // of a process that still runs
    };
    for (const std::string& name : others) WriteFile(m_dir + "/" + name, "x");
    // Three saved files, the three planted names and more than six leftovers. Without this check
    // the test would pass even if the stopped saves had left nothing to remove.
    ASSERT_GT(engine::File::List(m_dir).size(), 3u + others.size() + 6u);

    Restart();
    // The values 20 to 22 never replaced a saved file, so the last completed save still counts.
    EXPECT_EQ(PlayerPrefsExt::GetInt("score"), 10);
    std::vector<std::string> expected = others;
    for (const char* name : {"prefs.json", "vxdata.txt", "vxdata_id.txt"}) expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(engine::File::List(m_dir), expected);
}

// ---- Profile reset ----------------------------------------------------------------------

TEST_F(PlayerPrefsExtTest, AResetStoppedAfterAnyWriteStartsAgainWithTheWholeOldProfileOrAnEmptyOne) {
    bool finished = false;
    // Each round lets one more write through than the last, so the reset is stopped once at every
    // point where it could be. The limit of 20 only keeps the loop from running on if the reset
    // never finishes.
    for (int writes = 0; !finished && writes < 20; ++writes) {
        SCOPED_TRACE("the reset stopped after " + std::to_string(writes) + " write(s)");
        StartAfresh();
        const std::string oldId = SaveAProfile();

        engine::testing::SetCrashAfterWrites(writes);
        PlayerPrefsExt::DeleteAll();
        PlayerPrefsExt::Save();
        // No stopped write means that the reset ran to its end within the limit, and this round is
        // the last.
        finished = engine::testing::StoppedWrites() == 0;
        engine::testing::SetCrashAfterWrites(-1);

        Restart();
        const bool old = PlayerPrefsExt::HasKey("score");
        // Nothing of the reset on disk gives the old profile; any write of it, an empty one.
        EXPECT_EQ(old, writes == 0);
        if (old) {
            EXPECT_EQ(PlayerPrefsExt::GetInt("score"), 1200);
            EXPECT_EQ(PlayerPrefsExt::GetString("name"), "Kei");
            EXPECT_EQ(SavedId(), oldId);
            EXPECT_EQ(VxSystemInfo::deviceUniqueIdentifier(), oldId);
        } else {
            EXPECT_FALSE(PlayerPrefsExt::HasKey("name"));
            EXPECT_NE(SavedId(), oldId);
            EXPECT_NE(VxSystemInfo::deviceUniqueIdentifier(), oldId);
        }
        // The start must also have removed the temporary files that the stopped write left behind.
        for (const std::string& name : engine::File::List(m_dir))
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;

        // What that start saves holds the same profile, even for a start that loses the engine's store.
        ASSERT_TRUE(PlayerPrefsExt::Save());
        // The save has to bring all files to the same state. If the old backup had outlived a
        // reset, this start would restore the old profile from it.
        RestartWithoutEngineStore();
        EXPECT_EQ(PlayerPrefsExt::HasKey("score"), old);
        EXPECT_EQ(PlayerPrefsExt::HasKey("name"), old);
    }
    EXPECT_TRUE(finished) << "the reset did not finish within 20 writes";
}

TEST_F(PlayerPrefsExtTest, DeleteAllAloneAlreadyLeavesEveryFileEmptiedUnderTheNewId) {
    const std::string oldId = SaveAProfile();
    PlayerPrefsExt::DeleteAll(); // and no save after it

    // DeleteAll itself has written the new id, the id file and an empty backup. If it left that to
    // a later Save, a stop in between would leave the old backup and its id on disk, ready to be
    // restored.
    const std::string newId = SavedId();
    EXPECT_NE(newId, oldId);
    EXPECT_EQ(ReadFile(IdPath()), newId);
    EXPECT_EQ(BackupJson(newId), R"({"root":"root"})");
    // Not even a start that finds the engine's store lost brings the old profile back.
    RestartWithoutEngineStore();
    EXPECT_FALSE(PlayerPrefsExt::HasKey("score"));
    EXPECT_FALSE(PlayerPrefsExt::HasKey("name"));
    EXPECT_EQ(SavedId(), newId);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

} // namespace
