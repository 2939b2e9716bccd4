/*
 * Lays out short texts and checks their vertices and line starts against measurements from a font
 * face. Positions depend on the font, so the expected values are computed from its advances,
 * kerning and line height instead of being written as numbers. Each character has four vertices
 * even when it has no width, so a character index leads straight to its vertices.
 */
#include "engine/ui/UiText.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/ui/FontFace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::FontFace;
using engine::UiText;
using engine::Vector3;

class UiTextTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The expected values come from this face; if it is not loaded, the failed assertion keeps
        // the test body from running.
        ASSERT_TRUE(face.IsLoaded());
        text = engine::GameObject::Create("UITextBody")->AddComponent<UiText>();
        text->SetSize(200.0f, 100.0f); // x -100..100, y -50..50
        text->SetFontSize(20.0f);
    }
    // Character i starts at vertex 4 * i, and its corners run clockwise from the top left. The
    // first and third are opposite corners and so give all four edges; for character 3 they are
    // vertices 12 and 14.
    float Left(int i) const { return text->Vertices()[4 * i].x; }
    float Right(int i) const { return text->Vertices()[4 * i + 2].x; }
    float Top(int i) const { return text->Vertices()[4 * i].y; }
    float Bottom(int i) const { return text->Vertices()[4 * i + 2].y; }

    FontFace face;
    UiText* text = nullptr;
};

TEST_F(UiTextTest, EachCharacterGetsAQuadAdvancingByTheFontsMetrics) {
    text->SetText("AV b");
    ASSERT_EQ(text->CharacterCount(), 4);
    EXPECT_EQ(text->Vertices().size(), 16u);
    const float h = face.LineHeight(20.0f);
    EXPECT_FLOAT_EQ(Left(0), -100.0f);
    EXPECT_FLOAT_EQ(Top(0), 50.0f);
    EXPECT_FLOAT_EQ(Bottom(0), 50.0f - h);
    EXPECT_FLOAT_EQ(Right(0) - Left(0), face.Advance(U'A', 20.0f));
    // V follows A with the pair's kerning.
    EXPECT_FLOAT_EQ(Left(1), Right(0) + face.Kerning(U'A', U'V', 20.0f));
    // The last character ends where the measured width of the whole text does, kerning included.
    EXPECT_FLOAT_EQ(Right(3), -100.0f + face.MeasureWidth("AV b", 20.0f));
    // Vertex 1 is the top right and vertex 3 the bottom left.
    EXPECT_EQ(text->Vertices()[1], Vector3(Right(0), Top(0), 0.0f));
    EXPECT_EQ(text->Vertices()[3], Vector3(Left(0), Bottom(0), 0.0f));
    EXPECT_EQ(text->LineStarts(), (std::vector<int>{0}));
}

TEST_F(UiTextTest, WrappedLinesListTheirFirstCharacterAndKeepIndicesAligned) {
    // Narrow enough that each word takes its own line.
    text->SetSize(face.MeasureWidth("three", 20.0f) + 1.0f, 100.0f);
    text->SetText("one two three\nfour");
    ASSERT_EQ(text->CharacterCount(), 18);
    // The spaces at 3 and 7 and the line feed at 13 keep their indices, so the words begin at 0,
    // 4, 8 and 14.
    EXPECT_EQ(text->LineStarts(), (std::vector<int>{0, 4, 8, 14}));
    const float h = face.LineHeight(20.0f);
    EXPECT_FLOAT_EQ(Top(4), Top(0) - h);   // "t" of "two" on the second line
    EXPECT_FLOAT_EQ(Top(14), Top(0) - 3 * h);
    EXPECT_FLOAT_EQ(Left(4), Left(0));
    // The space dropped at the break and the line feed have no width.
    EXPECT_FLOAT_EQ(Left(3), Right(3));
    EXPECT_FLOAT_EQ(Left(13), Right(13));
    EXPECT_FLOAT_EQ(Top(3), Top(0));
}

TEST_F(UiTextTest, AlignmentMovesLinesInsideTheRectangle) {
    text->SetText("ab");
    const float width = face.MeasureWidth("ab", 20.0f);
    text->SetAlignment(engine::TextAlignment::Right);
    EXPECT_FLOAT_EQ(Right(1), 100.0f);
    text->SetAlignment(engine::TextAlignment::Center);
    EXPECT_FLOAT_EQ(Left(0), -width / 2.0f);
    text->SetWraps(false);
    text->SetText("a very long sentence that does not fit in two hundred units");
    EXPECT_EQ(text->LineStarts().size(), 1u);
    text->SetText("");
    // An empty text has no lines at all, not a single empty one.
    EXPECT_EQ(text->CharacterCount(), 0);
    EXPECT_TRUE(text->LineStarts().empty());
}

} // namespace
