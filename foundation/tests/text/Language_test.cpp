/*
 * Checks the table of localised texts: how the first language is chosen, how keys and sheets are
 * looked up, what damaged files leave behind, and what a switch reloads and announces. The table
 * is global and initialises on first use, so tests prepare settings, sheets, device and
 * environment before they first call it. Failures are followed through return values and the
 * fixture's log. The final tests leave the temporary folder and check the shipped files for
 * matching keys and loadable texts.
 */
#include "foundation/text/Language.h"

#include "foundation/tests/text/LanguageTestFolder.h"

#include "engine/codec/Xml.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TextAsset.h"
#include "engine/text/StringFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace LanguageTest {

// Records every "ChangedLanguage" message it is sent.
class LanguageListener : public engine::MonoBehaviour {
    ENGINE_CLASS(LanguageListener, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<LanguageListener>& c) {
        // The message is delivered by method name, so this registration is what lets a switch
        // reach the component.
        c.Method("ChangedLanguage", &LanguageListener::ChangedLanguage);
    }
    void ChangedLanguage(LanguageCode code) { received.push_back(code); }
    // Kept in order of arrival, so that a test can check both the number of messages and their
    // sequence.
    std::vector<LanguageCode> received;
};

// Answers nothing by name.
class Bystander : public engine::MonoBehaviour {
    ENGINE_CLASS(Bystander, engine::MonoBehaviour)
};

} // namespace LanguageTest

namespace {

using engine::LogLevel;
using LanguageTest::LanguageListener;

class LanguageFixture : public foundation_testing::LanguageTestFolder {};

// ---- Start language ----

struct StartCase {
    const char* name;
    engine::SystemLanguage device;
    // Whether the device language is tried before defaultCode.
    bool useSystemLanguage;
    // Taken when neither the last language nor the device gives an available one.
    const char* defaultCode;
    const char* lastLanguage;  // "Kzt_lastLanguage"; nullptr: not stored
    const char* localeEnv;     // LC_ALL while initialising; nullptr: unset
    LanguageCode expected;
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class LanguageStartTest : public LanguageFixture, public ::testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        // The text is copied at once, because a later setenv may invalidate the pointer that
        // getenv returned.
        if (const char* saved = std::getenv("LC_ALL")) m_savedLcAll = saved;
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a changed LC_ALL would leak into later
        // tests.
        if (m_savedLcAll) setenv("LC_ALL", m_savedLcAll->c_str(), 1);
        else unsetenv("LC_ALL");
        LanguageFixture::TearDown();
    }

private:
    // Holds nothing when LC_ALL was not set, which is kept apart from being set to an empty text.
    std::optional<std::string> m_savedLcAll;
};

TEST_P(LanguageStartTest, ChoosesTheFirstLanguage) {
    const StartCase& c = GetParam();
    // Files, device, stored language and LC_ALL must all be in place before CurrentLanguage is
    // called, because that first call chooses the language.
    WriteFourLanguages(c.useSystemLanguage, c.defaultCode);
    engine::Application::SetSystemLanguage(c.device);
    if (c.lastLanguage) engine::PlayerPrefs::SetString(Language::kLastLanguageKey, c.lastLanguage);
    if (c.localeEnv) setenv("LC_ALL", c.localeEnv, 1);
    else unsetenv("LC_ALL");

    EXPECT_EQ(Language::CurrentLanguage(), c.expected);
    // The list is in code order, not in the order EN, FR, DE, JA in which the files were written,
    // and holds just the languages that have files.
    EXPECT_EQ(Language::GetLanguages(), (std::vector<std::string>{"DE", "EN", "FR", "JA"}));
}

// The cases fix the precedence: the stored last language, then the device language if enabled,
// then the default code, skipping those without a file. With SV stored on a German device, SV has
// no file, so DE is chosen. An unknown device falls back to the culture in LC_ALL: fr_FR.UTF-8
// gives FR, while C names no language and leaves the default, JA.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageStartTest,
    ::testing::Values(
        StartCase{"GermanDeviceWithGermanFile", engine::SystemLanguage::German, true, "EN", nullptr, nullptr, LanguageCode::DE},
        StartCase{"SwedishDeviceWithoutFileTakesDefault", engine::SystemLanguage::Swedish, true, "FR", nullptr, nullptr, LanguageCode::FR},
        StartCase{"DeviceIgnoredWhenSwitchedOff", engine::SystemLanguage::German, false, "FR", nullptr, nullptr, LanguageCode::FR},
        StartCase{"DefaultCodeIsUpperCased", engine::SystemLanguage::Swedish, true, "ja", nullptr, nullptr, LanguageCode::JA},
        StartCase{"LastLanguageWins", engine::SystemLanguage::German, true, "EN", "JA", nullptr, LanguageCode::JA},
        StartCase{"UnavailableLastLanguageIsIgnored", engine::SystemLanguage::German, true, "EN", "SV", nullptr, LanguageCode::DE},
        StartCase{"UnknownDeviceUsesTheCulture", engine::SystemLanguage::Unknown, true, "EN", nullptr, "fr_FR.UTF-8", LanguageCode::FR},
        StartCase{"UnknownDeviceWithInvariantCulture", engine::SystemLanguage::Unknown, true, "JA", nullptr, "C", LanguageCode::JA}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(LanguageFixture, ADefaultCodeThatNamesNoLanguageGivesEnglish) {
    // The device speaks English, so its language is switched off here; otherwise it would supply
    // EN and the bad default would go untested. The code is upper-cased before the lookup, hence
    // XX in the message.
    WriteFourLanguages(false, "xx");
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::EN);
    EXPECT_TRUE(log.Has(LogLevel::Error, "ERORR: There is no language: [XX]"));
}

TEST_F(LanguageFixture, MissingSettingsLeaveNoSheet) {
    // The file alone is not enough: sheet titles come from the settings record, and without them
    // no language counts as available.
    WriteSheet("EN", "MAIN", {{"hello", "Hello"}});
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::EN);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "None available"));
    EXPECT_TRUE(Language::GetLanguages().empty());
    EXPECT_EQ(Language::Get("hello"), "");
    EXPECT_TRUE(log.Has(LogLevel::Error, "The sheet with title \"\" does not exist!"));
}

// ---- Lookups ----

TEST_F(LanguageFixture, LookupsByKeyAndSheet) {
    // Get with a key alone reads MAIN, the first title listed here.
    WriteSettings(R"(["MAIN", "MENU"])");
    WriteSheet("EN", "MAIN", {{"hello", "Hello"}, {"bye", "Bye"}});
    WriteSheet("EN", "MENU", {{"play", "Play"}});

    EXPECT_EQ(Language::Get("hello"), "Hello");
    EXPECT_EQ(Language::Get("play", "MENU"), "Play");
    EXPECT_EQ(Language::Get("abc"), "MISSING LANG:abc");
    EXPECT_EQ(Language::Get("Hello"), "MISSING LANG:Hello") << "keys are case-sensitive";
    EXPECT_EQ(Language::Get("hello", "MENU"), "MISSING LANG:hello") << "no fallback to another sheet";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a missing key is not logged";

    // A missing sheet differs from a missing key: it gives an empty text instead of the marker,
    // and it is logged.
    EXPECT_EQ(Language::Get("hello", "OTHER"), "");
    EXPECT_TRUE(log.Has(LogLevel::Error, "The sheet with title \"OTHER\" does not exist!"));

    EXPECT_TRUE(Language::KeyValueContains("hello", "ell"));
    EXPECT_FALSE(Language::KeyValueContains("hello", "Bye"));
    // FindKey goes from a text back to its key. The second call fails because "bye" is a key and
    // no entry has it as its text.
    EXPECT_EQ(Language::FindKey("Bye"), "bye");
    EXPECT_EQ(Language::FindKey("bye"), "");
    // The lookups in MENU did not change the current sheet, which is still MAIN with its two
    // entries.
    EXPECT_EQ(Language::CurrentEntrySheet().size(), 2u);
}

TEST_F(LanguageFixture, FileTextsAreReadAsTheFormatSays) {
    WriteSettings();
    WriteSheet("EN", "MAIN",
               {
                   {"k", "first"},
                   {"k", "second"},
                   {"empty", ""},
                   // The parser turns &amp;lt; into &lt;, which the unescaping then turns into <.
                   {"escaped", "Tom &amp;amp; Jerry &amp;lt;3 &apos;quoted&apos;"},
                   {"spaced", "  two  spaces  "},
                   {"marked", "a<b>b</b>c"},
               });

    // The later of two entries with one name wins.
    EXPECT_EQ(Language::Get("k"), "second");
    // An entry that is present but empty gives its empty text, not the missing marker.
    EXPECT_EQ(Language::Get("empty"), "");
    // &amp;amp; takes the same two steps to become &, while &apos; is already resolved by the
    // parser.
    EXPECT_EQ(Language::Get("escaped"), "Tom & Jerry <3 'quoted'");
    EXPECT_EQ(Language::Get("spaced"), "  two  spaces  ");
    // Nested markup is dropped and the text around and inside it is joined.
    EXPECT_EQ(Language::Get("marked"), "abc");
}

TEST_F(LanguageFixture, BrokenFilesLeaveTheSheetEmpty) {
    WriteSettings();
    WriteSheet("EN", "MAIN", {{"hello", "Hello"}});
    // Three kinds of damage: FR is not well-formed because its entry is never closed, DE parses
    // but has the wrong root element, and JA has one nameless entry before a good one.
    WriteResource("Languages/FR_MAIN.xml", "<entries><entry name=\"hello\">Bonjour</entries>");
    WriteResource("Languages/DE_MAIN.xml", "<texts><entry name=\"hello\">Hallo</entry></texts>");
    WriteResource("Languages/JA_MAIN.xml", "<entries><entry>nameless</entry><entry name=\"hello\">K</entry></entries>");

    // A file that cannot be read does not make the switch fail. The language becomes current and
    // its lookups give the missing marker.
    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    EXPECT_EQ(Language::Get("hello"), "MISSING LANG:hello");
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "The language file \"Languages/FR_MAIN\" cannot be read"));

    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    EXPECT_EQ(Language::Get("hello"), "MISSING LANG:hello");
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "The language file \"Languages/DE_MAIN\" has no <entries> element; its sheet stays empty."));

    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::JA));
    // Just the nameless entry is lost; the one after it still loads.
    EXPECT_EQ(Language::Get("hello"), "K");
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "The language file \"Languages/JA_MAIN\" has an entry without a name; it is skipped."));

    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::IT)) << "supported, though without a file";
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::IT);
    EXPECT_EQ(Language::Get("hello"), "MISSING LANG:hello");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "The language file \"Languages/IT_MAIN\" is missing; its sheet stays empty."));
}

// ---- Switching ----

TEST_F(LanguageFixture, SwitchingByCodeAndByText) {
    WriteFourLanguages();
    // Text codes are accepted in lower case.
    EXPECT_TRUE(Language::SwitchLanguage("fr"));
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::FR);
    EXPECT_EQ(Language::Get("hello"), "Bonjour");

    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::JA));
    EXPECT_EQ(Language::Get("hello"), "Konnichiwa");
    EXPECT_EQ(*Language::GetCultureForCurrentLanguage(), "ja-JP");

    // Cleared so that the warning checked below can come only from the next switch.
    log.Clear();
    // NL is not supported, so the result is false, yet the call does change the language: from JA
    // to English, texts and culture included.
    EXPECT_FALSE(Language::SwitchLanguage(LanguageCode::NL));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Fallback to English!"));
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::EN);
    EXPECT_EQ(Language::Get("hello"), "Hello");
    EXPECT_EQ(*Language::GetCultureForCurrentLanguage(), "en-US");

    EXPECT_TRUE(Language::SwitchLanguage("xx")) << "an unknown text code means English, which is supported";
    EXPECT_TRUE(log.Has(LogLevel::Error, "ERORR: There is no language: [XX]"));
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::EN);
}

TEST_F(LanguageFixture, EveryGameLanguageFormatsWithItsOwnCulture) {
    struct Case {
        const char* code;
        const char* culture;
        const char* grouped;  // 1234567 with "N0"
    };
    const std::vector<Case> cases = {
        {"EN", "en-US", "1,234,567"}, {"DE", "de-DE", "1.234.567"}, {"ES", "es-ES", "1.234.567"},
        {"FR", "fr-FR", "1\u00A0234\u00A0567"}, {"IT", "it-IT", "1.234.567"}, {"JA", "ja-JP", "1,234,567"},
        {"KO", "ko-KR", "1,234,567"}, {"PT", "pt-PT", "1\u00A0234\u00A0567"}, {"RU", "ru-RU", "1\u00A0234\u00A0567"},
        {"ZH", "zh-CN", "1,234,567"},
    };
    WriteSettings();
    // Each language gets a file, since a missing one would log a warning and break the count at
    // the end.
    for (const Case& c : cases) WriteSheet(c.code, "MAIN", {{"hello", c.code}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(Language::SwitchLanguage(std::string_view(c.code)));
        EXPECT_EQ(Language::GetCurrentCulture().name, c.culture);
        // N0 groups the digits and shows no decimals. FR, PT and RU separate the groups with the
        // no-break space U+00A0, so an ordinary space would not match.
        EXPECT_EQ(engine::FormatCulture(Language::GetCurrentCulture(), "{0:N0}", 1234567), c.grouped);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "every culture name is in the engine's table";
}

TEST_F(LanguageFixture, ASwitchRereadsTheFiles) {
    WriteFourLanguages();
    // Loads the old text first, so that "Hi" below can come only from a second read.
    EXPECT_EQ(Language::Get("hello"), "Hello");
    // Loaded files stay cached; drop the cache so that a re-read sees the new file.
    WriteSheet("EN", "MAIN", {{"hello", "Hi"}});
    engine::Resources::ClearCache();
    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
    EXPECT_EQ(Language::Get("hello"), "Hi") << "switching to the current language reloads it";
}

TEST_F(LanguageFixture, ASwitchTellsEveryActiveObjectTree) {
    WriteFourLanguages();
    // Initialises the table before any listener exists, so that the listeners can hear only the
    // two switches below.
    EXPECT_EQ(Language::CurrentLanguage(), LanguageCode::EN);

    engine::GameObject* root = engine::GameObject::Create("Root");
    // Added ahead of the listener on the same object, to show that a component without the method
    // does not stop delivery to the next one.
    root->AddComponent<LanguageTest::Bystander>();
    auto* onRoot = root->AddComponent<LanguageListener>();
    engine::GameObject* child = engine::GameObject::Create("Child");
    child->GetTransform()->SetParent(root->GetTransform());
    auto* onChild = child->AddComponent<LanguageListener>();
    // Two ways of being inactive are covered: this child is switched off under an active root,
    // while InactiveRoot is switched off itself.
    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    hidden->GetTransform()->SetParent(root->GetTransform());
    auto* onHidden = hidden->AddComponent<LanguageListener>();
    hidden->SetActive(false);
    engine::GameObject* inactiveRoot = engine::GameObject::Create("InactiveRoot");
    auto* onInactiveRoot = inactiveRoot->AddComponent<LanguageListener>();
    inactiveRoot->SetActive(false);

    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    // SV is not supported, so English is set instead, and listeners are told EN, the language that
    // took effect, not the one requested.
    EXPECT_FALSE(Language::SwitchLanguage(LanguageCode::SV));

    const std::vector<LanguageCode> expected{LanguageCode::DE, LanguageCode::EN};
    EXPECT_EQ(onRoot->received, expected);
    EXPECT_EQ(onChild->received, expected);
    EXPECT_TRUE(onHidden->received.empty());
    EXPECT_TRUE(onInactiveRoot->received.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "components without the method are skipped silently";
}

TEST(LanguageNameToCode, MapsDeviceLanguages) {
    using engine::SystemLanguage;
    // Several device languages may share a code, as the three Chinese ones share ZH. A number
    // outside the enumeration, 999, gives N just as Unknown does.
    const std::vector<std::pair<SystemLanguage, LanguageCode>> cases{
        {SystemLanguage::English, LanguageCode::EN},        {SystemLanguage::German, LanguageCode::DE},
        {SystemLanguage::Hebrew, LanguageCode::HE},         {SystemLanguage::Indonesian, LanguageCode::ID},
        {SystemLanguage::SerboCroatian, LanguageCode::SH},  {SystemLanguage::Chinese, LanguageCode::ZH},
        {SystemLanguage::ChineseSimplified, LanguageCode::ZH}, {SystemLanguage::ChineseTraditional, LanguageCode::ZH},
        {SystemLanguage::Norwegian, LanguageCode::NO},      {SystemLanguage::Basque, LanguageCode::EU},
        {SystemLanguage::Unknown, LanguageCode::N},         {static_cast<SystemLanguage>(999), LanguageCode::N},
    };
    for (const auto& [device, code] : cases)
        EXPECT_EQ(Language::LanguageNameToCode(device), code) << engine::SystemLanguageName(device);
}

// ---- The shipped language files ----

// The game's own assets folder, with the fixture's device and preferences.
class ShippedLanguageFiles : public foundation_testing::LanguageTestFolder {
protected:
    void SetUp() override {
        LanguageTestFolder::SetUp();
        // Has to follow the base setup, which points the root at the temporary folder.
        engine::Resources::SetRoot("");
    }

    // The keys of a file in order, failing the test on a file that does not parse.
    static std::vector<std::string> KeysOf(const std::string& path) {
        std::vector<std::string> keys;
        const auto* asset = engine::Resources::Load<engine::TextAsset>(path);
        if (asset == nullptr) {
            // The ASSERT macros return without a value and cannot be used in this function.
            // Recording the failure and returning no keys also lets the caller go on to the
            // remaining files.
            ADD_FAILURE() << path << " is missing";
            return keys;
        }
        engine::XmlParseResult parsed = engine::ParseXml(asset->Text());
        if (!parsed) {
            ADD_FAILURE() << path << ": " << parsed.error;
            return keys;
        }
        // If <entries> is absent, pugixml gives a null node without children, so the result is
        // empty and the loop does not run.
        for (pugi::xml_node entry : parsed.doc->child("entries").children("entry"))
            keys.emplace_back(entry.attribute("name").value());
        return keys;
    }
};

TEST_F(ShippedLanguageFiles, EveryLanguageHasExactlyTheEnglishKeys) {
    const auto* settings = engine::Resources::LoadRecord<LocalizationSettings>(Language::kSettingsPath);
    ASSERT_NE(settings, nullptr);
    // Without this check an empty list would skip the loop and the test would pass having compared
    // nothing.
    ASSERT_FALSE(settings->sheetTitles.empty());
    for (const std::string& sheet : settings->sheetTitles) {
        const std::vector<std::string> english = KeysOf("Languages/EN_" + sheet);
        const std::set<std::string> englishSet(english.begin(), english.end());
        // The set drops repeated keys, so a smaller size than the list means a duplicate.
        EXPECT_EQ(englishSet.size(), english.size()) << "EN_" << sheet << " names a key twice";
        EXPECT_TRUE(std::is_sorted(english.begin(), english.end())) << "EN_" << sheet << " is not sorted by key";
        for (LanguageCode code : Tz::UI::UILanguage::SUPPORTED_LANGUAGES) {
            const std::string name = std::string(LanguageCodeName(code)) + "_" + sheet;
            // The lists are compared element by element, so a key that is missing, extra, repeated
            // or out of order fails.
            EXPECT_EQ(KeysOf("Languages/" + name), english) << name << " differs from EN_" << sheet;
        }
    }
}

TEST_F(ShippedLanguageFiles, EveryGameLanguageLoadsWithItsTrackNames) {
    EXPECT_EQ(Language::GetLanguages().size(), 10u);
    for (LanguageCode code : Tz::UI::UILanguage::SUPPORTED_LANGUAGES) {
        ASSERT_TRUE(Language::SwitchLanguage(code));
        for (int scene = 1; scene <= 13; ++scene) {
            // The number in the key has two digits: scene 3 gives select_course_name_track03_EN
            // and scene 13 gives select_course_name_track13_EN. The _EN ending belongs to the key
            // and stays the same in every language.
            const std::string key = std::string("select_course_name_track") + (scene < 10 ? "0" : "") +
                                    std::to_string(scene) + "_EN";
            const std::string text = Language::Get(key);
            // Covers both failed lookups: an empty text for a missing sheet and the marker for a
            // missing key.
            EXPECT_FALSE(text.empty() || text.starts_with("MISSING LANG:")) << LanguageCodeName(code) << " " << key;
        }
    }
    // Also catches trouble in sheets that hold no track names, since a missing or unreadable file
    // is logged when its language is loaded.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

} // namespace
