/*
 * Checks a component that sets the font size of the text on its object while its own language is
 * current. The fixture supplies an object whose UI text has size 20, so reading 20 back means that
 * nothing was applied. Handlers are attached through AddHandler, which sets their language and
 * size before they can run.
 */
#include "foundation/text/LanguageFontHandler.h"

#include "foundation/tests/text/LanguageTestFolder.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

namespace {

class LanguageFontHandlerTest : public foundation_testing::LanguageTestFolder {
protected:
    void SetUp() override {
        LanguageTestFolder::SetUp();
        WriteFourLanguages();
        go = engine::GameObject::Create("Caption");
        text = go->AddComponent<engine::UiText>();
        text->SetFontSize(20.0f);
    }

    LanguageFontHandler* AddHandler(LanguageCode language, int size) {
        // Without this the handler could run on being added, before its language and size are set.
        go->SetActive(false);
        auto* handler = go->AddComponent<LanguageFontHandler>();
        handler->m_language = language;
        handler->m_size = size;
        go->SetActive(true);
        return handler;
    }

    engine::GameObject* go = nullptr;
    engine::UiText* text = nullptr;
};

TEST_F(LanguageFontHandlerTest, AppliesItsSizeOnlyInItsLanguage) {
    ASSERT_EQ(Language::CurrentLanguage(), LanguageCode::EN);
    LanguageFontHandler* french = AddHandler(LanguageCode::FR, 16);
    EXPECT_EQ(text->FontSize(), 20.0f) << "English is current";

    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    EXPECT_EQ(text->FontSize(), 20.0f) << "a switch alone does not re-apply it";
    french->Refresh();
    EXPECT_EQ(text->FontSize(), 16.0f);

    // French is current by now, so the new handler's 18 replaces the 16 set through the first one.
    AddHandler(LanguageCode::FR, 18);
    EXPECT_EQ(text->FontSize(), 18.0f) << "applied when created";
}


TEST_F(LanguageFontHandlerTest, SizesTheTextMeshWhereThereIsOneAndLeavesTheUiTextAlone) {
    // The mesh is added before the handler, which applies its size as soon as it is created.
    auto* mesh = go->AddComponent<engine::TextMesh>();
    AddHandler(LanguageCode::EN, 24);
    EXPECT_EQ(mesh->FontSize(), 24);
    EXPECT_EQ(text->FontSize(), 20.0f) << "the standard UI text is sized only without a text mesh";
}

} // namespace
