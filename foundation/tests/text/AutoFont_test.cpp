/*
 * Checks a component that replaces a label's font according to the current language, using
 * parallel lists of languages and fonts. Setup builds one object with a label and the component;
 * the tests then switch the language, let a frame pass or change the text, and compare the label's
 * font path. The path "layout.ttf" means that no font was applied.
 */
#include "foundation/text/AutoFont.h"

#include "foundation/tests/text/LanguageTestFolder.h"

#include "engine/core/GameObject.h"
#include "engine/data/Font.h"
#include "engine/ui/SpriteText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::LogLevel;

class AutoFontTest : public foundation_testing::LanguageTestFolder {
protected:
    void SetUp() override {
        LanguageTestFolder::SetUp();
        WriteFourLanguages();
        // Empty files will do, because the tests compare only font paths.
        for (const char* name : {"Latin", "Kana", "Other"}) WriteResource(std::string("Fonts/") + name + ".font", "");
        engine::GameObject* go = engine::GameObject::Create("Price");
        label = go->AddComponent<engine::SpriteText>();
        label->SetFontPath("layout.ttf");
        // Kept inactive while the component is added, so that it cannot run before its lists are
        // filled.
        go->SetActive(false);
        autoFont = go->AddComponent<AutoFont>();
        autoFont->m_languages = {LanguageCode::FR, LanguageCode::JA, LanguageCode::FR};
        // Fonts pair with languages by index: FR with Latin, JA with Kana, and the second FR with
        // Other.
        autoFont->m_changedFonts = {Font("Latin"), Font("Kana"), Font("Other")};
        go->SetActive(true);
    }

    static engine::Font* Font(const std::string& name) { return engine::Resources::Load<engine::Font>("Fonts/" + name); }
    std::string FontFile(const std::string& name) const { return Dir() + "/Resources/Fonts/" + name + ".font"; }

    engine::SpriteText* label = nullptr;
    AutoFont* autoFont = nullptr;
};

TEST_F(AutoFontTest, TheFirstEntryOfTheCurrentLanguagePicksTheFont) {
    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    // The component starts in this frame, after the switch, so it already sees FR.
    Frame();
    EXPECT_EQ(label->FontPath(), FontFile("Latin")) << "applied when started; the second FR entry is not used";

    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::JA));
    EXPECT_EQ(label->FontPath(), FontFile("Latin")) << "a switch alone changes nothing";
    label->SetText("Yen");
    EXPECT_EQ(label->FontPath(), FontFile("Kana")) << "every text change re-applies it";
}

TEST_F(AutoFontTest, NoEntryForTheLanguageKeepsTheLayoutFont) {
    Frame();  // English
    EXPECT_EQ(label->FontPath(), "layout.ttf");
}

TEST_F(AutoFontTest, AShortFontListIsAWarning) {
    // The fourth language, at index 3, has no partner among the three fonts. The warning names
    // that index.
    autoFont->m_languages.push_back(LanguageCode::DE);
    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    Frame();
    EXPECT_EQ(label->FontPath(), "layout.ttf");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AutoFont: no font for DE at entry 3; the font stays."));
}

TEST_F(AutoFontTest, ADestroyedAutoFontNoLongerFollowsTheText) {
    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::JA));
    engine::Object::DestroyImmediate(autoFont);
    // JA has an entry, so a listener left behind would set the Kana file on this text change.
    label->SetText("changed");
    EXPECT_EQ(label->FontPath(), "layout.ttf");
}

} // namespace
