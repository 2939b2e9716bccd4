/*
 * Gives each test a small resources folder with three files: the copied game keys, the language
 * settings and an English text file built from Entries(). SetUp first finds the shipped folder,
 * fills the test's own, and only then moves the resource root there and resets the language state.
 * TearDown undoes this before the base fixture cleans up. A derived fixture that overrides either
 * method must call this one too.
 */
#pragma once
// Fixture for catalogue tests that read texts: the game-test isolation and a resources folder
// of the test's own whose English language file holds the English track names and the garage
// and popup texts below, so that expected names do not depend on the shipped text files. The
// shipped game keys are copied in, so the unlock guards read as in the game.

#include "foundation/text/Language.h"
#include "foundation/testing/GameTest.h"

#include "engine/data/Application.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace content_testing {

class GameTextsTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot("");
        // Must be read before the root moves further down, because the game keys are copied from
        // here.
        const std::filesystem::path shipped = engine::Resources::Folder();
        const std::filesystem::path resources = std::filesystem::path(DataFolder()) / "assets/Resources";
        const std::filesystem::path languages = resources / "Languages";
        std::filesystem::create_directories(languages);
        std::filesystem::create_directories(resources / "Settings");
        // Without an overwrite option copy_file throws if the target exists, so DataFolder() must
        // not already hold this file.
        std::filesystem::copy_file(shipped / "Settings/GameKeys.json", resources / "Settings/GameKeys.json");
        // A failed assertion leaves SetUp at once, with the root not yet moved; GoogleTest then
        // skips the test body but still runs TearDown.
        ASSERT_TRUE(engine::File::WriteAllText(
            (languages / "LocalizationSettings.json").string(),
            R"({"sheetTitles": ["MAIN"], "useSystemLanguagePerDefault": true, "defaultLangCode": "EN"})"));
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<entries>\n";
        // Names and texts go in unescaped, so an entry containing & or < must be written as an XML
        // entity.
        for (const auto& [name, text] : Entries()) xml += "  <entry name=\"" + name + "\">" + text + "</entry>\n";
        xml += "</entries>\n";
        ASSERT_TRUE(engine::File::WriteAllText((languages / "EN_MAIN.xml").string(), xml));

        // The root is the parent of the "Resources" folder filled above, not that folder itself.
        engine::Resources::SetRoot(DataFolder() + "/assets");
        // The reset comes before the system language is set, so that it cannot undo that choice;
        // Language is reset last, when root and language are both in place.
        engine::Application::ResetForTesting();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        Language::ResetForTesting();
    }
    void TearDown() override {
        Language::ResetForTesting();
        engine::Application::ResetForTesting();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

private:
    // A sample, not a full catalogue: wheels have entries for 01 and 42 only. A test that expects
    // another name needs its key added here, with two-digit numbers as in "wheel_01_name".
    static std::vector<std::pair<std::string, std::string>> Entries() {
        return {
            {"select_course_name_track01_EN", "Japan 1"},
            {"select_course_name_track02_EN", "Japan 2"},
            {"select_course_name_track03_EN", "Japan 3"},
            {"select_course_name_track04_EN", "Canyon 1"},
            {"select_course_name_track05_EN", "Canyon 2"},
            {"select_course_name_track06_EN", "Canyon 3"},
            {"select_course_name_track07_EN", "San Francisco 1"},
            {"select_course_name_track08_EN", "San Francisco 2"},
            {"select_course_name_track09_EN", "San Francisco 3"},
            {"select_course_name_track10_EN", "Alps 1"},
            {"select_course_name_track11_EN", "Alps 2"},
            {"select_course_name_track12_EN", "Alps 3"},
            {"select_course_name_track13_EN", "Car Park"},
            {"stage_01_name", "Street"},
            {"stage_04_name", "Pro"},
            {"wheel_01_name", "Classic"},
            {"wheel_42_name", "Storm"},
            {"window_01_name", "Clear"},
            {"window_15_name", "Black"},
            {"car_14_spoiler_01_name", "Lip"},
            {"car_09_spoiler_04_name", "Große Welle"},
            {"unlocked_title_text", "Unlocked!"},
            {"text_congrats_performance", "New performance part"},
            {"text_congrats_drivetrain", "New drivetrain part"},
            {"text_congrats_handling", "New handling part"},
            {"unlock_track_text", "New track"},
            {"unlock_secret_car_text", "Secret car"},
        };
    }
};

} // namespace content_testing
