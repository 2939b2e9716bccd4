/*
 * Compares the layout of TextMesh with widths and line heights computed independently from the
 * same font file through FreeType. The fixture puts a MeshRenderer and a TextMesh on one object
 * called "Label"; tests change the text through the mesh and read the result as the renderer's
 * bounds or the mesh's quads. Expected sizes are font design units multiplied by an em size, so
 * one reference serves all font and character sizes. The last test draws frames through a headless
 * backend to count the glyphs that a camera sees.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Unicode.h"
#include "engine/ui/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// The shipped font read straight through FreeType: the figures the mesh must agree with.
class FreeTypeReference {
public:
    // Failures are not reported here. They show as a null m_face, which SetUp tests through
    // Loaded() before anything calls Width or LineHeight, as both dereference it.
    FreeTypeReference() {
        if (FT_Init_FreeType(&m_library) == 0)
            FT_New_Face(m_library, std::string(FontFace::kDejaVuSansPath).c_str(), 0, &m_face);
    }
    ~FreeTypeReference() {
        // The face goes first: closing the library also destroys the faces opened from it, which
        // would leave m_face dangling.
        if (m_face) FT_Done_Face(m_face);
        if (m_library) FT_Done_FreeType(m_library);
    }
    bool Loaded() const { return m_face != nullptr; }
    // Advances plus kerning of one line, in design units, scaled to `em`.
    float Width(std::u32string_view line, float em) const {
        // Advances and kerning are both requested unscaled, so the sum stays in whole font units
        // and is rounded only in the final scaling. For example, 3000 units in a font of 2000
        // units per em give 0.75 at em 0.5.
        long units = 0;
        FT_UInt previous = 0;
        for (char32_t c : line) {
            const FT_UInt glyph = FT_Get_Char_Index(m_face, c);
            FT_Fixed advance = 0;
            FT_Get_Advance(m_face, glyph, FT_LOAD_NO_SCALE, &advance);
            units += advance;
            // Zero means that there is no left neighbour yet. It is also the index of the missing
            // glyph, so no kerning is added after one.
            if (previous) {
                FT_Vector kern{0, 0};
                FT_Get_Kerning(m_face, previous, glyph, FT_KERNING_UNSCALED, &kern);
                units += kern.x;
            }
            previous = glyph;
        }
        return static_cast<float>(units) * em / static_cast<float>(m_face->units_per_EM);
    }
    float LineHeight(float em) const { return static_cast<float>(m_face->height) * em / static_cast<float>(m_face->units_per_EM); }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

class TextMeshTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes before any object is created. A failed assertion here keeps the
        // test body from running with null pointers.
        EngineTest::SetUp();
        ASSERT_TRUE(reference.Loaded()) << "fonts-dejavu-core provides " << FontFace::kDejaVuSansPath;
        GameObject* go = GameObject::Create("Label");
        renderer = go->AddComponent<MeshRenderer>();
        mesh = go->AddComponent<TextMesh>();
    }
    Bounds Box() const { return renderer->GetBounds(); }

    FreeTypeReference reference;
    MeshRenderer* renderer = nullptr;
    TextMesh* mesh = nullptr;
};

TEST_F(TextMeshTest, BoundsAreFreeTypesAdvancesAndLineHeightsAtTheEmSize) {
    struct Case {
        const char* text;
        int fontSize;
        float characterSize, lineSpacing;
        // The line that decides the width of the block, given by hand so that the test does not
        // repeat the mesh's own search for it.
        std::u32string widest;
        int lines;
    };
    const Case cases[] = {
        {"AVAWAY", 0, 1.0f, 1.0f, U"AVAWAY", 1}, // kerned pairs
        {"Drift", 20, 0.5f, 1.0f, U"Drift", 1},  // em = 0.5 x 20 / 10
        {"ab\nWide line", 0, 2.0f, 0.8f, U"Wide line", 2},
        {"x\n\nx", 10, 1.0f, 1.0f, U"x", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        mesh->SetText(c.text);
        mesh->SetFontSize(c.fontSize);
        mesh->SetCharacterSize(c.characterSize);
        mesh->SetLineSpacing(c.lineSpacing);
        // The em is the character size times a tenth of the font size, and font size 0 counts as
        // 10. "Drift" has 0.5 x 20 / 10 = 1, and the "Wide line" case has 2 x 10 / 10 = 2.
        const float em = c.characterSize * static_cast<float>(c.fontSize > 0 ? c.fontSize : 10) / 10.0f;
        const Bounds box = Box();
        EXPECT_NEAR(box.Size().x, reference.Width(c.widest, em), 1e-4f);
        // The first line takes a full line height and each further one a height times the spacing:
        // two lines at 0.8 make 1.8 heights. The blank middle line of the last case counts too,
        // which makes 3.
        EXPECT_NEAR(box.Size().y, reference.LineHeight(em) * (1.0f + static_cast<float>(c.lines - 1) * c.lineSpacing),
                    1e-4f);
    }

    mesh->SetText("");
    EXPECT_EQ(Box().Size(), Vector3::zero) << "an empty text has nothing to draw";
    EXPECT_FALSE(renderer->HasBounds());
}

TEST_F(TextMeshTest, MarkupTabsAndMissingGlyphsMeasureAsDocumented) {
    const float em = 1.0f;
    // The expected text is one run, so kerning has to be applied across the removed tags as well.
    mesh->SetText("<color=cyan>Go</color><b>!</b>");
    EXPECT_NEAR(Box().Size().x, reference.Width(U"Go!", em), 1e-4f) << "markup takes no width";
    mesh->SetText("<blink>");
    EXPECT_NEAR(Box().Size().x, reference.Width(U"<blink>", em), 1e-4f) << "unknown tags are text";
    // Rich text stays off for the rest of this test.
    mesh->SetRichText(false);
    mesh->SetText("<b>");
    EXPECT_NEAR(Box().Size().x, reference.Width(U"<b>", em), 1e-4f) << "without rich text tags are text";

    mesh->SetText("a\tb");
    mesh->SetTabSize(3);
    // A tab is as wide as tabSize spaces, here 3, wherever it stands in the line. The parts are
    // measured separately so that no kerning is expected across it.
    EXPECT_NEAR(Box().Size().x, reference.Width(U"a", em) + 3.0f * reference.Width(U" ", em) + reference.Width(U"b", em),
                1e-4f);

    // DejaVu Sans has no CJK ideographs: they measure as its missing glyph (glyph 0).
    mesh->SetText("\xE4\xB8\x80"); // U+4E00
    const float missing = Box().Size().x;
    EXPECT_GT(missing, 0.0f);
    EXPECT_NEAR(missing, reference.Width(U"\U0010FFFD", em), 1e-4f) << "any absent code point measures the same";
    ASSERT_EQ(mesh->Quads().size(), 1u);
    // The quad keeps the requested code point even though the missing glyph is what gets measured.
    EXPECT_EQ(mesh->Quads()[0].codePoint, U'\u4E00');
}

TEST_F(TextMeshTest, AnchorPlacesTheBlockAndAlignmentTheLines) {
    mesh->SetText("WWWW\nii");
    // The width comes from the reference, but the height is the mesh's own, since the first test
    // already checks heights.
    const float w = reference.Width(U"WWWW", 1.0f), h = Box().Size().y;
    const float narrow = reference.Width(U"ii", 1.0f);
    // Anchor index -> the block's lower-left corner relative to the object.
    const struct {
        SpriteAnchor anchor;
        float x, y;
    } anchors[] = {
        {SpriteAnchor::UpperLeft, 0, -h},          {SpriteAnchor::UpperCenter, -w / 2, -h},
        {SpriteAnchor::UpperRight, -w, -h},        {SpriteAnchor::MiddleLeft, 0, -h / 2},
        {SpriteAnchor::MiddleCenter, -w / 2, -h / 2}, {SpriteAnchor::MiddleRight, -w, -h / 2},
        {SpriteAnchor::LowerLeft, 0, 0},           {SpriteAnchor::LowerCenter, -w / 2, 0},
        {SpriteAnchor::LowerRight, -w, 0},
    };
    // A position away from the origin shows that the anchor offset is added to the object's place.
    // With y upwards, UpperRight puts the lower-left corner at (10 - w, 20 - h).
    mesh->GetTransform()->SetPosition(Vector3(10, 20, 0));
    for (const auto& a : anchors) {
        SCOPED_TRACE(static_cast<int>(a.anchor));
        mesh->SetAnchor(a.anchor);
        EXPECT_NEAR(Box().Min().x, 10 + a.x, 1e-4f);
        EXPECT_NEAR(Box().Min().y, 20 + a.y, 1e-4f);
    }

    // With this anchor the block starts at local x 0. Pen positions are relative to the object, so
    // its x of 10 does not appear in them.
    mesh->SetAnchor(SpriteAnchor::UpperLeft);
    const struct {
        TextAlignment alignment;
        float secondLineStart;
    } alignments[] = {{TextAlignment::Left, 0}, {TextAlignment::Center, (w - narrow) / 2}, {TextAlignment::Right, w - narrow}};
    for (const auto& a : alignments) {
        SCOPED_TRACE(static_cast<int>(a.alignment));
        mesh->SetAlignment(a.alignment);
        const auto& quads = mesh->Quads();
        // Four W and two i; the line break makes no quad, so index 4 is the first letter of the
        // second line.
        ASSERT_EQ(quads.size(), 6u);
        EXPECT_NEAR(quads[0].penX, 0.0f, 1e-4f) << "the widest line fills the block";
        EXPECT_NEAR(quads[4].penX, a.secondLineStart, 1e-4f);
        EXPECT_NEAR(quads[4].lineTop, quads[0].lineTop - reference.LineHeight(1.0f), 1e-4f);
        EXPECT_NEAR(Box().Size().x, w, 1e-4f) << "alignment leaves the block alone";
    }
}

TEST_F(TextMeshTest, BoundsFollowScaleAndZOffsetAndBadSizesAreRefused) {
    mesh->SetText("Drift");
    const float w = Box().Size().x;
    mesh->GetTransform()->SetLocalScale(Vector3(0.5f, 0.5f, 1.0f));
    EXPECT_NEAR(Box().Size().x, w * 0.5f, 1e-4f);
    mesh->SetOffsetZ(0.5f);
    EXPECT_NEAR(Box().center.z, 0.5f, 1e-5f);

    // Both setters must refuse the value with one warning each and keep the old one. Font size 0
    // is valid, so only the negative size is refused there.
    mesh->SetFontSize(-3);
    mesh->SetCharacterSize(0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "TextMesh.SetFontSize: Label: font size -3 is out of range"));
    EXPECT_EQ(mesh->FontSize(), 0);
    EXPECT_EQ(mesh->CharacterSize(), 1.0f);
    // The width still includes the 0.5 scale, which shows that the refused sizes did not reach the
    // layout.
    EXPECT_NEAR(Box().Size().x, w * 0.5f, 1e-4f);
}

TEST_F(TextMeshTest, HeadlessCamerasCountTheGlyphQuadsTheySee) {
    // The render system takes ownership; the raw pointer is kept only to read the counter while
    // this backend is in place.
    auto* backend = new HeadlessRenderBackend();
    RenderSystem::Get().SetBackend(std::unique_ptr<RenderBackend>(backend));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->GetTransform()->SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>();
    mesh->SetText("<b>Go</b> go\tgo");
    Frame();
    EXPECT_EQ(backend->GlyphQuadsDrawn(), 6) << "letters only: no spaces, tabs or markup";
    ASSERT_EQ(mesh->Quads().size(), 6u);
    // Index 2 is the g after the space, so whitespace takes no place in the quad list either.
    EXPECT_EQ(mesh->Quads()[2].codePoint, U'g');
    mesh->SetText("");
    Frame();
    // The counter covers the latest frame alone; a running total would still be 6.
    EXPECT_EQ(backend->GlyphQuadsDrawn(), 0);
}

} // namespace
