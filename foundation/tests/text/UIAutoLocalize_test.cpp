/*
 * Tests that UIAutoLocalize keeps the UiText on its object in step with the language. The text is
 * written when the component is enabled, when its key changes and when UILanguage::SetLanguage
 * notifies its listeners. Disabling removes the binding to that event, and enabling binds again
 * and looks the key up afresh.
 */
#include "foundation/text/UIAutoLocalize.h"

#include "foundation/tests/text/LanguageTestFolder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

namespace {

using Tz::UI::UILanguage;
using Tz::UI::Utils::UIAutoLocalize;

class UIAutoLocalizeTest : public foundation_testing::LanguageTestFolder {
protected:
    void SetUp() override {
        LanguageTestFolder::SetUp();
        WriteFourLanguages();
        // Only the English sheet gets "bye" here, so the same key is missing once the language is
        // French.
        WriteSheet("EN", "MAIN", {{"hello", "Hello"}, {"bye", "Bye"}});
        engine::GameObject* go = engine::GameObject::Create("Label");
        text = go->AddComponent<engine::UiText>();
        go->SetActive(false);
        localizer = go->AddComponent<UIAutoLocalize>();
        localizer->SetKey("hello");  // before creation: stored only
        go->SetActive(true);
    }

    engine::UiText* text = nullptr;
    UIAutoLocalize* localizer = nullptr;
};

TEST_F(UIAutoLocalizeTest, ShowsItsKeyWhenEnabledAndFollowsSetLanguage) {
    EXPECT_EQ(text->Text(), "Hello");
    UILanguage::SetLanguage(LanguageCode::FR);
    EXPECT_EQ(text->Text(), "Bonjour");

    localizer->SetKey("bye");
    EXPECT_EQ(text->Text(), "MISSING LANG:bye") << "the French file has no such key";
}

TEST_F(UIAutoLocalizeTest, ADisabledTextCatchesUpWhenEnabledAgain) {
    localizer->SetEnabled(false);
    UILanguage::SetLanguage(LanguageCode::DE);
    EXPECT_EQ(text->Text(), "Hello");
    EXPECT_EQ(UILanguage::OnLanguageChange().Count(), 0u);

    localizer->SetEnabled(true);
    EXPECT_EQ(text->Text(), "Hallo");
    EXPECT_EQ(UILanguage::OnLanguageChange().Count(), 1u);
}

TEST_F(UIAutoLocalizeTest, ASwitchOutsideUILanguageIsNotHeard) {
    // The switch goes straight to Language and does not raise the UILanguage event, so the label
    // still shows English while JA is current.
    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::JA));
    EXPECT_EQ(text->Text(), "Hello");
}

TEST_F(UIAutoLocalizeTest, WithoutAUiTextNothingHappens) {
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    auto* lone = bare->AddComponent<UIAutoLocalize>();
    lone->SetKey("hello");
    UILanguage::SetLanguage(LanguageCode::FR);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    engine::Object::DestroyImmediate(bare);
    // The fixture's own label is still bound, so its "Hallo" shows that the notification ran past
    // the destroyed component.
    UILanguage::SetLanguage(LanguageCode::DE);  // its binding is gone with it
    EXPECT_EQ(text->Text(), "Hallo");
}

} // namespace
