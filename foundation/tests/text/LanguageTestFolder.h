#pragma once
// Test fixture for the localised-text modules: a clean runtime over a temporary resources
// folder that the test fills with a settings record and language files, a preferences file
// of its own, an English-speaking device and a text table that initialises afresh.

#include "foundation/text/Language.h"
#include "foundation/text/UILanguage.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/data/Application.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace foundation_testing {

class LanguageTestFolder : public engine::testing::EngineTest {
protected:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "drift-lang-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        engine::Resources::SetRoot(m_dir);
        engine::PlayerPrefs::SetFilePathForTesting(m_dir + "/prefs.json");
        engine::Application::ResetForTesting();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        Language::ResetForTesting();
        Tz::UI::UILanguage::ResetForTesting();
    }

    void TearDown() override {
        Language::ResetForTesting();
        Tz::UI::UILanguage::ResetForTesting();
        engine::Application::ResetForTesting();
        EngineTest::TearDown();
        engine::PlayerPrefs::SetFilePathForTesting(m_dir + "/unused.json");
        engine::Resources::SetRoot("");
        std::filesystem::remove_all(m_dir);
    }

    /// Writes a file below the resources folder, making its folders.
    void WriteResource(const std::string& path, const std::string& bytes) {
        const std::filesystem::path file = std::filesystem::path(m_dir) / "Resources" / path;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::File::WriteAllText(file.string(), bytes));
    }

    void WriteSettings(const std::string& sheetsJson = R"(["MAIN"])", bool useSystemLanguage = true,
                       const std::string& defaultCode = "EN") {
        WriteResource("Languages/LocalizationSettings.json",
                      R"({"sheetTitles": )" + sheetsJson + R"(, "useSystemLanguagePerDefault": )" +
                          (useSystemLanguage ? "true" : "false") + R"(, "defaultLangCode": ")" + defaultCode + "\"}");
    }

    /// A language file; texts are written as given (XML markup and entities included).
    void WriteSheet(const std::string& code, const std::string& sheet, const Entries& entries) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<entries>\n";
        for (const auto& [name, text] : entries) xml += "  <entry name=\"" + name + "\">" + text + "</entry>\n";
        xml += "</entries>\n";
        WriteResource("Languages/" + code + "_" + sheet + ".xml", xml);
    }

    /// Settings with the one sheet MAIN and files for EN, FR, DE and JA, each with "hello"
    /// in its own language.
    void WriteFourLanguages(bool useSystemLanguage = true, const std::string& defaultCode = "EN") {
        WriteSettings(R"(["MAIN"])", useSystemLanguage, defaultCode);
        WriteSheet("EN", "MAIN", {{"hello", "Hello"}});
        WriteSheet("FR", "MAIN", {{"hello", "Bonjour"}});
        WriteSheet("DE", "MAIN", {{"hello", "Hallo"}});
        WriteSheet("JA", "MAIN", {{"hello", "Konnichiwa"}});
    }

    const std::string& Dir() const { return m_dir; }

private:
    std::string m_dir;
};

} // namespace foundation_testing
