/*
 * Checks that sDynoSpec turns a car id into language keys and looks up their texts when they are
 * read. Each test writes its own language sheets under the resources root, then reads them through
 * the spec's methods. The sheets have to be on disk before the first read, since the language
 * table is reset in SetUp and loads from these files.
 */
#include "content/cars/sDynoSpec.h"

#include "foundation/text/Language.h"
#include "foundation/testing/GameTest.h"

#include "engine/data/Application.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Language files of the test's own in its saved-data folder, an English-speaking device and a
// text table that loads afresh.
class DynoSpecTest : public drift::testing::GameTest {
protected:
    // GameTest::SetUp comes first because the files go into its DataFolder. The settings name the
    // sheet "MAIN", which is why WriteSheet ends its file names in "_MAIN.xml", and they let the
    // English system language choose the EN sheet.
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DataFolder());
        engine::Application::ResetForTesting();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        Language::ResetForTesting();
        WriteResource("Languages/LocalizationSettings.json",
                      R"({"sheetTitles": ["MAIN"], "useSystemLanguagePerDefault": true, "defaultLangCode": "EN"})");
    }
    void TearDown() override {
        Language::ResetForTesting();
        engine::Application::ResetForTesting();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    // Files go below "Resources" under the root set in SetUp. It returns void because ASSERT_TRUE
    // can only be used in a function without a return value.
    void WriteResource(const std::string& path, const std::string& text) {
        const std::filesystem::path file = std::filesystem::path(DataFolder()) / "Resources" / path;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::File::WriteAllText(file.string(), text));
    }
    // Names and texts are inserted without escaping, so entries must not contain XML special
    // characters such as & or <.
    void WriteSheet(const std::string& code, const Entries& entries) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<entries>\n";
        for (const auto& [name, text] : entries) xml += "  <entry name=\"" + name + "\">" + text + "</entry>\n";
        WriteResource("Languages/" + code + "_MAIN.xml", xml + "</entries>\n");
    }
};

// Pairs a language key with the method that must read it. std::function accepts the member
// function pointer and calls it on the spec passed in.
struct Line {
    const char* key;
    std::function<std::string(const sDynoSpec&)> read;
};

// The spellings are part of the contract: Heigth reads "car12_height", whereas CurbWeight reads
// "car12_curb_weigth". Correcting one side alone breaks the lookup.
const std::vector<Line>& Lines() {
    static const std::vector<Line> lines = {
        {"car12_name", &sDynoSpec::Name},
        {"car12_body_style", &sDynoSpec::BodyStyle},
        {"car12_layout", &sDynoSpec::Layout},
        {"car12_engine", &sDynoSpec::Engine},
        {"car12_transmission", &sDynoSpec::Transmission},
        {"car12_wheel_base", &sDynoSpec::WheelBase},
        {"car12_length", &sDynoSpec::Length},
        {"car12_width", &sDynoSpec::Width},
        {"car12_height", &sDynoSpec::Heigth},
        {"car12_curb_weigth", &sDynoSpec::CurbWeight},
        {"car12_engine_spec", &sDynoSpec::EngineSpec},
    };
    return lines;
}

// Each text contains its own key, for example "en car12_width", so a method that reads a
// neighbour's key fails instead of passing by chance.
TEST_F(DynoSpecTest, EachLineReadsItsOwnKeyInTheCurrentLanguageAtEveryRead) {
    Entries english, french;
    for (const Line& line : Lines()) {
        english.emplace_back(line.key, std::string("en ") + line.key);
        french.emplace_back(line.key, std::string("fr ") + line.key);
    }
    WriteSheet("EN", english);
    WriteSheet("FR", french);

    // The same spec object is read before and after the switch, so a text stored at construction
    // or at the first read would still be English and fail.
    const sDynoSpec spec(12);
    for (const Line& line : Lines()) EXPECT_EQ(line.read(spec), std::string("en ") + line.key);
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    for (const Line& line : Lines()) EXPECT_EQ(line.read(spec), std::string("fr ") + line.key);
}

// The sheet holds both "car01_name" and "car1_name" to show that id 1 is not padded, unlike the
// numbers in wheel texture names. Keys absent from the sheet return "MISSING LANG:" followed by
// the key, which also reveals the exact key that was asked for.
TEST_F(DynoSpecTest, TheIdIsPlainDecimalAndAMissingTextNamesItsKey) {
    WriteSheet("EN", {{"car01_name", "zero-padded"}, {"car1_name", "Mizuchi"}});
    EXPECT_EQ(sDynoSpec(1).Name(), "Mizuchi");
    EXPECT_EQ(sDynoSpec(1).Heigth(), "MISSING LANG:car1_height");
    EXPECT_EQ(sDynoSpec(21).CurbWeight(), "MISSING LANG:car21_curb_weigth");
}

} // namespace
