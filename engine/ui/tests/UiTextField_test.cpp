/*
 * Drives a text field through a simulated on-screen keyboard and checks its text, its placeholder
 * and the EndEdit event. A tap starts the edit and typed text flows into the field as frames run;
 * confirming or cancelling ends the edit and raises the event with the text that is kept. Separate
 * elements show the text and the placeholder, and the field switches the latter on and off.
 */
#include "engine/ui/UiTextField.h"

#include "fixtures/UiTest.h"

#include "engine/ui/UiText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::UiText;
using engine::UiTextField;
using engine::Vector2;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UiTextFieldTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        field = Make<UiTextField>("m_dayInput", Vector3(640.0f, 360.0f, 0.0f));
        field->SetSize(120.0f, 60.0f);
        shown = Make<UiText>("Text");
        hint = Make<UiText>("Placeholder");
        field->SetTextElement(shown);
        field->SetPlaceholderElement(hint);
        field->EndEdit().Bind(&ends, &Ends::OnEndEdit);
    }
    struct Ends {
        void OnEndEdit(const std::string& text) { texts.push_back(text); }
        std::vector<std::string> texts;
    };

    UiTextField* field = nullptr;
    UiText* shown = nullptr;
    UiText* hint = nullptr;
    Ends ends;
};

TEST_F(UiTextFieldTest, ThePlaceholderShowsWhileTheTextIsEmpty) {
    field->SetPlaceholder("DD");
    EXPECT_EQ(hint->Text(), "DD");
    EXPECT_TRUE(hint->IsEnabled());
    field->SetText("12");
    EXPECT_EQ(shown->Text(), "12");
    EXPECT_FALSE(hint->IsEnabled());
    field->SetText("");
    EXPECT_TRUE(hint->IsEnabled());
}

TEST_F(UiTextFieldTest, AClickOpensTheKeyboardAndConfirmingEndsTheEdit) {
    field->SetPlaceholder("YYYY");
    Tap(Vector2(640.0f, 360.0f));
    ASSERT_TRUE(field->IsEditing());
    EXPECT_TRUE(input.KeyboardShown());
    EXPECT_EQ(input.LastKeyboardOptions().placeholder, "YYYY");
    input.SetKeyboardText("19");
    // Two frames are run after each change at the keyboard before the field is checked, so an
    // update that arrives one frame late passes too.
    Frame();
    Frame();
    EXPECT_EQ(field->Text(), "19");
    EXPECT_THAT(ends.texts, IsEmpty());
    input.FinishKeyboard("1999");
    Frame();
    Frame();
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(field->Text(), "1999");
    EXPECT_THAT(ends.texts, ElementsAre("1999"));
}

TEST_F(UiTextFieldTest, CancellingKeepsTheTextFromBefore) {
    field->SetText("07");
    Tap(Vector2(640.0f, 360.0f));
    input.SetKeyboardText("3");
    Frame();
    Frame();
    // Cancelling ends the edit as well, so the event is still raised, but with "07", the text from
    // before the tap; the typed "3" is lost.
    input.CancelKeyboard();
    Frame();
    Frame();
    EXPECT_EQ(field->Text(), "07");
    EXPECT_THAT(ends.texts, ElementsAre("07"));
}

TEST_F(UiTextFieldTest, TheCharacterLimitCutsTheText) {
    field->SetCharacterLimit(2);
    // The limit cuts from the end and holds for text set by code too.
    field->SetText("123");
    EXPECT_EQ(field->Text(), "12");
    field->SetInteractable(false);
    Tap(Vector2(640.0f, 360.0f));
    EXPECT_FALSE(field->IsEditing());
}

} // namespace
