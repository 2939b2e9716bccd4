/*
 * Tests UILocalizeLabel, which looks up its key and writes the result into the SpriteText on the
 * same object. It does so when it starts, on the first frame, and again on Refresh; a language
 * switch alone leaves the old text standing.
 */
#include "foundation/text/UILocalizeLabel.h"

#include "foundation/tests/text/LanguageTestFolder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteText.h"

#include <gtest/gtest.h>

namespace {

class UILocalizeLabelTest : public foundation_testing::LanguageTestFolder {
protected:
    void SetUp() override {
        LanguageTestFolder::SetUp();
        WriteFourLanguages();
    }
};

TEST_F(UILocalizeLabelTest, SetsItsTextWhenStartedAndOnRefresh) {
    engine::GameObject* go = engine::GameObject::Create("Title");
    auto* sprite = go->AddComponent<engine::SpriteText>();
    auto* label = go->AddComponent<UILocalizeLabel>();
    label->key = "hello";
    EXPECT_EQ(sprite->Text(), "") << "nothing before it starts";
    Frame();
    EXPECT_EQ(sprite->Text(), "Hello");

    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    EXPECT_EQ(sprite->Text(), "Hello") << "keeps its language until refreshed";
    label->Refresh();
    EXPECT_EQ(sprite->Text(), "Hallo");

    label->key = "nope";
    label->Refresh();
    EXPECT_EQ(sprite->Text(), "MISSING LANG:nope");
}

TEST_F(UILocalizeLabelTest, WithoutASpriteTextRefreshDoesNothing) {
    engine::GameObject* go = engine::GameObject::Create("Bare");
    auto* label = go->AddComponent<UILocalizeLabel>();
    label->key = "hello";
    // The frame covers the start and the next call covers Refresh; both must cope with the absent
    // SpriteText without logging an error.
    Frame();
    label->Refresh();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace
