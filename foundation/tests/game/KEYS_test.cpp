/*
 * Checks how the game's keys and server addresses are loaded, validated and turned into endpoints.
 * Settings start from built-in values, are overlaid by the shipped resource file and then by an
 * optional local file, and a value of the wrong form falls back to the built-in one. KEYS keeps
 * the loaded result until it is reset, so tests arrange their files or install settings first and
 * only then call an accessor. The fixture can point the resource loader at a temporary folder,
 * which it deletes afterwards. Several tests also search the log to make sure that configured
 * values are not written to it.
 */
#include "foundation/game/KEYS.h"

#include "foundation/store/Encription.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/data/Application.h"
#include "engine/data/FieldJson.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// These two hosts have to agree with the shipped settings file and the built-in values, since the
// expected endpoints are assembled from them. They have no trailing slash because the paths
// appended to them begin with one.
const std::string kScoreHost = "https://drift-scores.localhost";
const std::string kBandHost = "https://drift-bands.localhost";

class KeysTest : public engine::testing::EngineTest {
protected:
    // The default root must be restored before the shipped text is read, because the path is built
    // from the current resource folder. Reading it now keeps the text available after a test has
    // moved the root elsewhere.
    void SetUp() override {
        EngineTest::SetUp();
        KEYS::ResetForTesting();
        engine::Application::ResetForTesting();
        engine::Resources::SetRoot("");
        m_shipped = ReadShippedText();
    }
    void TearDown() override {
        KEYS::ResetForTesting();
        engine::Application::ResetForTesting();
        engine::Resources::SetRoot("");
        // The path stays empty unless UseRoot ran, and then there is nothing to delete. The loader
        // is pointed back to the default root before its folder disappears.
        if (!m_root.empty()) std::filesystem::remove_all(m_root);
        EngineTest::TearDown();
    }

    // The text of the settings file shipped in the game's assets.
    const std::string& ShippedText() const { return m_shipped; }
    static std::string ReadShippedText() {
        const std::string path = engine::Resources::Folder() + "/" + KEYS::RESOURCE_PATH + ".json";
        const std::optional<std::string> text = engine::File::ReadAllText(path);
        // A nonfatal check is used because GoogleTest's ASSERT macros can only be used in
        // functions returning void. If the file cannot be read, the test goes on with empty text
        // but is already marked as failed.
        EXPECT_TRUE(text.has_value()) << path;
        return text.value_or("");
    }

    // A resources root of the test's own, with the given files under Resources/.
    void UseRoot(const std::vector<std::pair<std::string, std::string>>& files) {
        // The test's name keeps the folders of different tests apart. Further calls within one
        // test reuse the same path.
        m_root = std::filesystem::temp_directory_path() /
                 ("game_keys_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier call or an interrupted run left there, so exactly the listed
        // files exist. With an empty list the folder is not created at all, which is how the tests
        // obtain an absent settings file.
        std::filesystem::remove_all(m_root);
        for (const auto& [path, text] : files) WriteFile(path, text);
        engine::Resources::SetRoot(m_root.string());
    }
    void WriteFile(const std::string& path, const std::string& text) {
        const std::filesystem::path full = m_root / "Resources" / path;
        std::filesystem::create_directories(full.parent_path());
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the next line can load it.
        std::ofstream(full) << text;
    }
    // The shipped file plus a local override file.
    void UseShippedWithLocal(const std::string& localText) {
        // Rebuilds the whole root, so repeated calls in a loop replace the previous local file
        // instead of adding to it.
        UseRoot({{std::string(KEYS::RESOURCE_PATH) + ".json", ShippedText()}, {KEYS::LOCAL_OVERRIDE_PATH, localText}});
    }
    void ExpectNoMessageContains(const std::string& part) const {
        // All captured messages are searched whatever their level, since a value could leak
        // through a warning just as well as through an error.
        for (const engine::LogMessage& message : log.Messages())
            EXPECT_EQ(message.text.find(part), std::string::npos) << message.text;
    }

    std::filesystem::path m_root;
    std::string m_shipped;
};

TEST_F(KeysTest, ShippedFileHoldsTheDocumentedValuesAndMatchesTheBuiltIns) {
    // Loads the record directly instead of through KEYS, so that neither a local override nor the
    // fallback to built-in values can hide a wrong entry in the file.
    const GameKeys* shipped = engine::Resources::LoadRecord<GameKeys>(KEYS::RESOURCE_PATH);
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

    EXPECT_EQ(shipped->COMMON_KEY, "Bn93Lt7fKe2RvZx81qmPcoYw");
    EXPECT_EQ(shipped->COMMON_IV, "Kx7mR2qd");
    EXPECT_EQ(shipped->VX_MD5_KEY, "b7c1094ea53f28d6e0b4c9a7f1536d82");
    EXPECT_EQ(shipped->SERVER_HASH_KEY, "000000");
    EXPECT_EQ(shipped->SCORE_SERVER_HOST, kScoreHost);
    EXPECT_EQ(shipped->BAND_SITE_HOST, kBandHost);
    EXPECT_EQ(shipped->SFS_SERVER_PORT, 9933);
    EXPECT_EQ(shipped->SFS_ZONE, "Vuvidevovuzo");
    // Secrets are never committed.
    EXPECT_EQ(shipped->FACEBOOK_APP_SECRET, "");
    EXPECT_EQ(shipped->TWITTER_CONSUMER_KEY, "");
    EXPECT_EQ(shipped->TWITTER_CONSUMER_SECRET, "");

    // A game without the file answers exactly what the file says.
    EXPECT_EQ(engine::RecordToJson(*shipped), engine::RecordToJson(GameKeys{}));
    // Every field is named in the file, so none is left to the built-ins by accident.
    const engine::JsonParseResult parsed = engine::ParseJson(ShippedText());
    ASSERT_TRUE(parsed);
    // The comparison above cannot notice a field absent from the file, because the record would
    // simply hold its built-in value. Counting the entries does.
    EXPECT_EQ(parsed.value.size(), engine::RecordToJson(GameKeys{}).size());
}

TEST_F(KeysTest, AccessorsAnswerTheShippedValuesAndBuildTheEndpoints) {
    // The root holds the shipped file alone, so a local override on the developer's machine cannot
    // change the answers.
    UseRoot({{std::string(KEYS::RESOURCE_PATH) + ".json", ShippedText()}});
    EXPECT_EQ(KEYS::VX_MD5_KEY(), "b7c1094ea53f28d6e0b4c9a7f1536d82");
    EXPECT_EQ(KEYS::SERVER_HASH_KEY(), "000000");
    EXPECT_EQ(Encription::COMMON_KEY(), "Bn93Lt7fKe2RvZx81qmPcoYw");
    EXPECT_EQ(Encription::COMMON_IV(), "Kx7mR2qd");
    EXPECT_EQ(KEYS::FLASH_KEY, 0);
    EXPECT_EQ(KEYS::RESET_DB, 0);

    // The live and dev addresses differ only in one folder name, and each of the two has a score
    // page and an email page.
    const std::string leaderboards = kScoreHost + "/tolmekstudio/leaderboards/";
    EXPECT_EQ(KEYS::SCORE_URL_LIVE(), leaderboards + "lb_zorezezedarur_live/viewscore.php");
    EXPECT_EQ(KEYS::EMAIL_URL_LIVE(), leaderboards + "lb_zorezezedarur_live/update_email.php");
    EXPECT_EQ(KEYS::SCORE_URL_DEV(), leaderboards + "lb_zorezezedarur_dev/viewscore.php");
    EXPECT_EQ(KEYS::EMAIL_URL_DEV(), leaderboards + "lb_zorezezedarur_dev/update_email.php");
    EXPECT_EQ(KEYS::BAND_URLS_ITUNES(),
              (std::array<std::string, 4>{kBandHost + "/qvbr/music_band1/", kBandHost + "/qvbr/music_band2/",
                                          kBandHost + "/qvbr/music_band3/", kBandHost + "/qvbr/music_band4/"}));
    EXPECT_EQ(KEYS::BAND_URLS_SOCIAL(),
              (std::array<std::string, 4>{kBandHost + "/qvbr/music_band1_am/", kBandHost + "/qvbr/music_band2_am/",
                                          kBandHost + "/qvbr/music_band3_am/", kBandHost + "/qvbr/music_band4_am/"}));

    // The values are the game's own copy, not the resource cache's.
    engine::Resources::ClearCache();
    EXPECT_EQ(KEYS::VX_MD5_KEY(), "b7c1094ea53f28d6e0b4c9a7f1536d82");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(KeysTest, EndpointsFollowTheConfiguredHosts) {
    // Starts from the built-in values and changes only the hosts. Scheme and port are part of the
    // host text and must reach the endpoint as they are.
    GameKeys keys;
    keys.SCORE_SERVER_HOST = "https://scores.test";
    keys.BAND_SITE_HOST = "http://bands.test:8080";
    KEYS::SetSettingsForTesting(keys);
    EXPECT_EQ(KEYS::SCORE_URL_LIVE(), "https://scores.test/tolmekstudio/leaderboards/lb_zorezezedarur_live/viewscore.php");
    EXPECT_EQ(KEYS::EMAIL_URL_DEV(), "https://scores.test/tolmekstudio/leaderboards/lb_zorezezedarur_dev/update_email.php");
    EXPECT_EQ(KEYS::BAND_URLS_SOCIAL()[3], "http://bands.test:8080/qvbr/music_band4_am/");

    // Installed settings take precedence over files, so without this reset the new root would
    // never be consulted. The file names a single field, and the others keep their built-in
    // values.
    KEYS::ResetForTesting();
    UseRoot({{std::string(KEYS::RESOURCE_PATH) + ".json", R"({"SCORE_SERVER_HOST": "https://other.test"})"}});
    EXPECT_EQ(KEYS::SCORE_URL_DEV(), "https://other.test/tolmekstudio/leaderboards/lb_zorezezedarur_dev/viewscore.php");
}

// Only the Windows player and the iPhone player get the pages without the "_am" suffix, and the
// editors do not follow their players: WindowsEditor uses the other set.
TEST_F(KeysTest, BandPageFollowsThePlatform) {
    using engine::RuntimePlatform;
    KEYS::SetSettingsForTesting(GameKeys{});
    struct Case {
        RuntimePlatform platform;
        bool itunes;
    };
    const std::vector<Case> cases = {
        {RuntimePlatform::WindowsPlayer, true}, {RuntimePlatform::IPhonePlayer, true},
        {RuntimePlatform::WindowsEditor, false}, {RuntimePlatform::Android, false},
        {RuntimePlatform::LinuxPlayer, false},   {RuntimePlatform::LinuxEditor, false},
        {RuntimePlatform::OSXPlayer, false},     {RuntimePlatform::OSXEditor, false},
        {RuntimePlatform::tvOS, false},          {RuntimePlatform::WebGLPlayer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::PlatformName(c.platform)));
        engine::Application::SetPlatform(c.platform);
        // Indices count from 0 but page names from 1, so band 2 leads to music_band3. The four
        // indices are the whole valid range, hence no warning is expected at the end.
        for (int band = 0; band < 4; ++band) {
            const std::string suffix = c.itunes ? "/" : "_am/";
            EXPECT_EQ(KEYS::GetBandURL(band), kBandHost + "/qvbr/music_band" + std::to_string(band + 1) + suffix);
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(KeysTest, BandIndexOutsideTheRangeWarnsAndGivesTheFirstBand) {
    KEYS::SetSettingsForTesting(GameKeys{});
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // The first two values lie directly outside the ends of 0..3, where an off-by-one in the range
    // check would show.
    for (int band : {-1, 4, 100}) {
        SCOPED_TRACE(band);
        log.Clear();
        EXPECT_EQ(KEYS::GetBandURL(band), kBandHost + "/qvbr/music_band1_am/");
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "KEYS.GetBandURL: band index " + std::to_string(band) +
                                                           " is outside 0..3; the first band's page is used."));
    }
    // The fallback replaces only the index. The platform still chooses the set of pages, so the
    // result here has no "_am".
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(KEYS::GetBandURL(4), kBandHost + "/qvbr/music_band1/");
}

TEST_F(KeysTest, MissingFileAnswersTheBuiltInValuesWithOneError) {
    UseRoot({});
    EXPECT_EQ(KEYS::VX_MD5_KEY(), "b7c1094ea53f28d6e0b4c9a7f1536d82");
    EXPECT_EQ(Encription::COMMON_KEY(), "Bn93Lt7fKe2RvZx81qmPcoYw");
    EXPECT_EQ(Encription::COMMON_IV(), "Kx7mR2qd");
    EXPECT_EQ(KEYS::SCORE_URL_LIVE(), kScoreHost + "/tolmekstudio/leaderboards/lb_zorezezedarur_live/viewscore.php");
    // Several accessors have run by now, yet one error is expected in total: the outcome of the
    // first load is kept, even when that load found no file.
    EXPECT_EQ(engine::RecordToJson(KEYS::Settings()), engine::RecordToJson(GameKeys{}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Game keys: the settings file \"Settings/GameKeys\" is missing or "
                                                 "unreadable; the built-in values are used."));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

    // After a reset the file is read again.
    WriteFile(std::string(KEYS::RESOURCE_PATH) + ".json", R"({"SERVER_HASH_KEY": "271828"})");
    KEYS::ResetForTesting();
    EXPECT_EQ(KEYS::SERVER_HASH_KEY(), "271828");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(KeysTest, LocalFileSuppliesSecretsWithoutLoggingThem) {
    // One entry is an array where text is expected. It is skipped and counted, while the correct
    // entries beside it still apply, so one bad field does not discard the file.
    UseShippedWithLocal(R"({"FACEBOOK_APP_SECRET": "s3cr3t-fb", "TWITTER_CONSUMER_SECRET": "s3cr3t-tw",
                            "SERVER_HASH_KEY": "314159", "TWITTER_CONSUMER_KEY": ["s3cr3t-not-a-text"]})");
    const GameKeys& keys = KEYS::Settings();
    EXPECT_EQ(keys.FACEBOOK_APP_SECRET, "s3cr3t-fb");
    EXPECT_EQ(keys.TWITTER_CONSUMER_SECRET, "s3cr3t-tw");
    EXPECT_EQ(KEYS::SERVER_HASH_KEY(), "314159");
    EXPECT_EQ(keys.TWITTER_CONSUMER_KEY, "") << "a field of the wrong kind keeps its value";
    EXPECT_EQ(Encription::COMMON_KEY(), "Bn93Lt7fKe2RvZx81qmPcoYw") << "fields it does not name keep the shipped values";
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "Game keys: 1 field(s) of the local settings file could not be read and keep their values."));
    // The invented secrets share the marker "s3cr3t", so one search covers them, including the
    // rejected array. The numeric key has to consist of digits, cannot carry the marker and needs
    // its own search.
    ExpectNoMessageContains("s3cr3t");
    ExpectNoMessageContains("314159");
}

TEST_F(KeysTest, LocalFileThatIsNotAnObjectIsIgnored) {
    // The first text breaks off in the middle of a string, the second is valid JSON but an array.
    // Both must leave the shipped values in force and must not be quoted in the error.
    for (const char* text : {R"({"FACEBOOK_APP_SECRET": "s3cr3t)", R"(["s3cr3t"])"}) {
        SCOPED_TRACE(text);
        // Drops the settings held from the previous round. Without it the second text would never
        // be loaded.
        KEYS::ResetForTesting();
        log.Clear();
        UseShippedWithLocal(text);
        EXPECT_EQ(KEYS::Settings().FACEBOOK_APP_SECRET, "");
        EXPECT_EQ(KEYS::VX_MD5_KEY(), "b7c1094ea53f28d6e0b4c9a7f1536d82");
        EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                            "Game keys: the local settings file is not a JSON object; it is ignored."));
        ExpectNoMessageContains("s3cr3t");
    }
}

// Validation runs on the merged settings, field by field. A refused local value is replaced by the
// built-in one, and the message names the field and its rule but never the value.
TEST_F(KeysTest, ValuesOfTheWrongFormKeepTheBuiltInsAndAreNotLogged) {
    struct Case {
        const char* local;
        const char* error;
    };
    // The second key has 24 characters, but the last one is not ASCII, so a check of the length
    // alone would accept it. Likewise "s3cr3t" has six characters that are not all digits, while
    // "1234567" is all digits but one too long.
    const std::vector<Case> cases = {
        {R"({"COMMON_KEY": "s3cr3t-too-short"})", "Game keys: COMMON_KEY must be 24 ASCII characters; the built-in value is used."},
        {R"({"COMMON_KEY": "s3cr3t-s3cr3t-s3cr3t-xy\u00e9"})",
         "Game keys: COMMON_KEY must be 24 ASCII characters; the built-in value is used."},
        {R"({"COMMON_IV": "s3cr3t"})", "Game keys: COMMON_IV must be 8 ASCII characters; the built-in value is used."},
        {R"({"VX_MD5_KEY": "s3cr3tzzzzzzzzzzzzzzzzzzzzzzzzzz"})",
         "Game keys: VX_MD5_KEY must be 32 hexadecimal digits; the built-in value is used."},
        {R"({"SERVER_HASH_KEY": "s3cr3t"})", "Game keys: SERVER_HASH_KEY must be 6 decimal digits; the built-in value is used."},
        {R"({"SERVER_HASH_KEY": "1234567"})", "Game keys: SERVER_HASH_KEY must be 6 decimal digits; the built-in value is used."},
        {R"({"SCORE_SERVER_HOST": ""})", "Game keys: SCORE_SERVER_HOST must be an address; the built-in value is used."},
        {R"({"SFS_SERVER_PORT": 70000})", "Game keys: SFS_SERVER_PORT must be a port 1..65535; the built-in value is used."},
    };
    const GameKeys builtIn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        KEYS::ResetForTesting();
        log.Clear();
        UseShippedWithLocal(c.local);
        // Comparing the whole record also shows that the refused field did not disturb its
        // neighbours. This works because the shipped file agrees with the built-in values.
        EXPECT_EQ(engine::RecordToJson(KEYS::Settings()), engine::RecordToJson(builtIn));
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error));
        ExpectNoMessageContains("s3cr3t");
        // This rejected number lacks the marker, so it is searched for separately.
        ExpectNoMessageContains("1234567");
    }
}

TEST_F(KeysTest, InstalledSettingsAnswerUntilReset) {
    GameKeys keys;
    // Both values have the form the validation asks for, 32 hexadecimal digits and 8 ASCII
    // characters, and they differ from the built-in ones, so the checks show where the answer came
    // from.
    keys.VX_MD5_KEY = "0123456789abcdef0123456789abcdef";
    keys.COMMON_IV = "Test-IV!";
    KEYS::SetSettingsForTesting(keys);
    EXPECT_EQ(KEYS::VX_MD5_KEY(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(Encription::COMMON_IV(), "Test-IV!");

    KEYS::ResetForTesting();
    // With an empty root the answer after the reset can only be the built-in value, which proves
    // that the installed settings are gone.
    UseRoot({});
    EXPECT_EQ(KEYS::VX_MD5_KEY(), "b7c1094ea53f28d6e0b4c9a7f1536d82");
}

} // namespace
