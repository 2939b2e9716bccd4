/*
 * Checks that the cheat settings text is read from the streaming assets folder and cached exactly
 * as written. Each test points that folder at a temporary directory, places a settings file there
 * or leaves it out, and drives the loader's coroutine by running frames. The loader is a shared
 * instance, so it is reset around each test. Loading happens only when a caller starts the
 * routine.
 */
#include "services/plugins/TzSettingsLoader.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/data/FileSystem.h"
#include "services/plugins/TzCheatSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace VxPlugin;

class TzSettingsLoaderTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TzSettingsLoader::ResetForTesting();
        m_folder = std::filesystem::temp_directory_path() /
                   ("cheat_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes leftovers of an earlier run, so a test that expects no settings file really
        // starts without one.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        engine::Paths::SetStreamingAssetsPath(m_folder.string());
    }
    void TearDown() override {
        TzSettingsLoader::ResetForTesting();
        engine::Paths::SetStreamingAssetsPath("");
        std::filesystem::remove_all(m_folder);
        EngineTest::TearDown();
    }
    void WriteSettings(const std::string& text) { std::ofstream(m_folder / "CheatSettings.txt") << text; }
    // Runs the loader's routine to its end.
    TzSettingsLoader* Load() {
        TzSettingsLoader* loader = TzSettingsLoader::Instance();
        loader->StartCoroutine(loader->LoadSettings());
        Frames(2);
        return loader;
    }
    std::filesystem::path m_folder;
};

TEST_F(TzSettingsLoaderTest, PathJoinsTheStreamingAssetsFolder) {
    EXPECT_EQ(TzCheatSettings::SettingsPath(), (m_folder / "CheatSettings.txt").string());
}

TEST_F(TzSettingsLoaderTest, TextIsCachedUnchangedAndLogged) {
    // Neither trimming nor parsing takes place before caching: the second text is whitespace only
    // and still has to come back character for character.
    const std::vector<std::string> texts = {"{\"superCar\": true}", " \n\t "};
    for (const std::string& text : texts) {
        // Drops the text cached by the previous pass, which could otherwise hide a failed load.
        TzSettingsLoader::ResetForTesting();
        WriteSettings(text);
        TzSettingsLoader* loader = Load();
        ASSERT_TRUE(loader->JSONCachedSettings().has_value()) << "text: [" << text << "]";
        EXPECT_EQ(*loader->JSONCachedSettings(), text);
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Cheat settings loaded!\n" + text));
    }
}

TEST_F(TzSettingsLoaderTest, EmptyOrMissingFileCachesNothing) {
    TzSettingsLoader* missing = Load();
    EXPECT_FALSE(missing->JSONCachedSettings().has_value());

    WriteSettings("");
    TzSettingsLoader* empty = Load();
    EXPECT_FALSE(empty->JSONCachedSettings().has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(TzSettingsLoaderTest, UnreadableFileLogsTheExceptionAndCachesNothing) {
    // A directory with the file's name makes the path exist while reading it as text fails, which
    // leads into the exception branch and not the one for an absent file.
    std::filesystem::create_directories(m_folder / "CheatSettings.txt");
    TzSettingsLoader* loader = Load();
    EXPECT_FALSE(loader->JSONCachedSettings().has_value());
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "Exception when ReadAllText settings:"));
}

TEST_F(TzSettingsLoaderTest, NothingStartsTheLoader) {
    WriteSettings("anything");
    // The file has content, so the empty cache can only mean that asking for the instance does not
    // start a load.
    EXPECT_FALSE(TzSettingsLoader::Instance()->JSONCachedSettings().has_value());
}

} // namespace
