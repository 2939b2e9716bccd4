/*
 * Checks the measuring, wrapping and placing of a text, and also its change event, colours and
 * hidden flag. Expected widths and heights come from a FontFace in the fixture, measured at the
 * text's own character size of 0.5, so that the component and the font must agree. Lines and sizes
 * depend on the text, the character size and the maximum width, and a change to one of them must
 * show in the next query.
 */
#include "engine/ui/SpriteText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/math/Rect.h"
#include "engine/ui/FontFace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::FontFace;
using engine::LogLevel;
using engine::Rect;
using engine::SpriteAnchor;
using engine::SpriteText;
using engine::TextAlignment;

class SpriteTextTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure here ends SetUp and keeps the test body from running, so no test goes on
        // to use the text pointer while it is still null.
        ASSERT_TRUE(face.IsLoaded()) << "fonts-dejavu-core provides " << FontFace::kDejaVuSansPath;
        text = engine::GameObject::Create("TEXT_TIMER")->AddComponent<SpriteText>();
        text->SetCharacterSize(0.5f);
    }

    // Listener for the change event. It is bound by object address and method, and the same pair
    // is needed to unbind it, which the test does before the counter goes out of scope.
    struct Counter {
        void OnChanged() { ++count; }
        int count = 0;
    };

    FontFace face;
    SpriteText* text = nullptr;
};

TEST_F(SpriteTextTest, WidthsComeFromTheRealFontAtTheCharacterSize) {
    text->SetText("Drift King");
    EXPECT_FLOAT_EQ(text->TotalWidth(), face.MeasureWidth("Drift King", 0.5f));
    // DejaVu Sans "W" is 2025 of 2048 units: at size 0.5 that is 0.494...
    text->SetText("W");
    EXPECT_FLOAT_EQ(text->TotalWidth(), 2025.0f / 2048.0f * 0.5f);
    EXPECT_FLOAT_EQ(text->LineDistance(), face.LineHeight(0.5f));
    text->SetText("");
    EXPECT_EQ(text->TotalWidth(), 0.0f);
    EXPECT_TRUE(text->Lines().empty());
}

TEST_F(SpriteTextTest, AMaximumWidthWrapsAtSpacesWithTheFontsMetrics) {
    const std::string sentence = "Hold the e-brake through the hairpin to keep your combo";
    const float maxWidth = 4.0f;
    text->SetText(sentence);
    // The text is already set at this point, so the limit has to wrap it afterwards.
    text->SetMaxWidth(maxWidth);
    const FontFace::WrappedText expected = face.Wrap(sentence, 0.5f, maxWidth);
    // Guards the loop below: with three or more lines it compares at least two pairs, and the test
    // cannot pass on a text that never wrapped.
    ASSERT_GT(expected.lines.size(), 2u);
    EXPECT_EQ(text->Lines(), expected.lines);
    EXPECT_FLOAT_EQ(text->TotalWidth(), expected.width);
    EXPECT_LE(text->TotalWidth(), maxWidth);
    EXPECT_FLOAT_EQ(text->TotalHeight(), static_cast<float>(expected.lines.size()) * face.LineHeight(0.5f));
    // Each line is full: its next word would not have fitted.
    for (std::size_t i = 0; i + 1 < expected.lines.size(); ++i) {
        // The first word of the next line is what would have had to fit. If that line is a single
        // word, find returns npos and substr takes the whole line.
        const std::string& next = expected.lines[i + 1];
        EXPECT_GT(face.MeasureWidth(expected.lines[i] + " " + next.substr(0, next.find(' ')), 0.5f), maxWidth);
    }
    // A maximum of 0 means no limit, so the sentence goes back to one line.
    text->SetMaxWidth(0.0f);
    EXPECT_EQ(text->Lines().size(), 1u);
}

TEST_F(SpriteTextTest, ChangesOfSizeAndWidthAreLaidOutAgain) {
    text->SetText("one two three");
    const float wide = text->TotalWidth();
    text->SetCharacterSize(1.0f);
    EXPECT_FLOAT_EQ(text->TotalWidth(), 2.0f * wide);
    // Half the present width cannot hold the text, so it must break at a space.
    text->SetMaxWidth(text->TotalWidth() / 2.0f);
    EXPECT_GT(text->Lines().size(), 1u);
}

TEST_F(SpriteTextTest, TheTextChangedEventFiresOnRealChangesOnly) {
    Counter counter;
    text->TextChanged().Bind(&counter, &Counter::OnChanged);
    text->SetText("0%");
    text->SetText("0%");
    text->GetGameObject()->SendMessage("SetText", std::string("15%"));
    // Three calls but two changes: the second "0%" equals the first. The text sent by message
    // counts like a direct call.
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(text->Text(), "15%");
    text->TextChanged().Unbind(&counter, &Counter::OnChanged);
    text->SetText("20%");
    EXPECT_EQ(counter.count, 2);
}

TEST_F(SpriteTextTest, TheAnchorPlacesTheBlockAndTheAlignmentTheLines) {
    text->SetText("AAAA\nA");
    const float w = text->TotalWidth();
    const float h = text->TotalHeight();
    const float shortLine = face.MeasureWidth("A", 0.5f);
    text->SetAnchor(SpriteAnchor::UpperLeft);
    // A Rect is x, y, width, height with y pointing up. Hanging the block from its upper left
    // corner therefore puts its lower edge at -h.
    EXPECT_EQ(text->LocalRect(), Rect(0.0f, -h, w, h));
    text->SetAnchor(SpriteAnchor::LowerRight);
    EXPECT_EQ(text->LocalRect(), Rect(-w, 0.0f, w, h));
    text->SetAnchor(SpriteAnchor::MiddleCenter);
    // No alignment has been set yet, and the short line starts at the block's left edge, -w / 2.
    EXPECT_FLOAT_EQ(text->LineStartX(1), -w / 2.0f);
    text->SetAlignment(TextAlignment::Center);
    EXPECT_FLOAT_EQ(text->LineStartX(1), -shortLine / 2.0f);
    text->SetAlignment(TextAlignment::Right);
    // The short line must end at the right edge, w / 2, so it starts its own width before that.
    EXPECT_FLOAT_EQ(text->LineStartX(1), w / 2.0f - shortLine);
    // The longest line is as wide as the block, so alignment does not move it.
    EXPECT_FLOAT_EQ(text->LineStartX(0), -w / 2.0f);
    EXPECT_EQ(text->LineStartX(5), 0.0f);
}

TEST_F(SpriteTextTest, ColoursHideAndBadSizes) {
    text->SetColor(engine::Color::red);
    EXPECT_EQ(text->TopColor(), engine::Color::red);
    EXPECT_EQ(text->BottomColor(), engine::Color::red);
    text->SetGradient(engine::Color::white, engine::Color::black);
    // With a gradient, GetColor gives the top colour.
    EXPECT_EQ(text->GetColor(), engine::Color::white);
    EXPECT_EQ(text->BottomColor(), engine::Color::black);

    text->GetGameObject()->BroadcastMessage("Hide", true);
    EXPECT_TRUE(text->IsHidden());

    text->SetCharacterSize(0.0f);
    text->SetCharacterSize(NAN);
    // Zero and NaN are both refused, so the size from SetUp remains.
    EXPECT_EQ(text->CharacterSize(), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

} // namespace
