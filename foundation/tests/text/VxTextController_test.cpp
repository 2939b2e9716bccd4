/*
 * Tests VxTextController, which wraps the text of a SpriteText into its box, writes the result to
 * the TextMesh beside it and colours the renderer's material. One helper builds a bare label for
 * the colour tests, the other a full text object whose first layout runs on activation. Expected
 * line breaks come from box widths measured with the same font, so they do not depend on fixed
 * glyph sizes. Further tests cover the Japanese adjustment, the check made in late frames and the
 * glow copy.
 */
#include "foundation/text/VxTextController.h"

#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/text/Language.h"
#include "foundation/text/LanguageFontHandler.h"
#include "foundation/text/VxTextGlow.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/SpriteText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::Color;
using engine::LogLevel;

class VxTextControllerTest : public drift::testing::GameTest {
protected:
    // A label whose shared material has the shader and colours given.
    VxTextController* MakeLabel(const char* shader, engine::Material** shared) {
        engine::GameObject* go = engine::GameObject::Create("Label");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        engine::Material* material = renderer->AdoptMaterial(std::make_unique<engine::Material>(shader));
        // The three colours differ from each other, so a test can tell which of them the
        // controller changed and which it left alone.
        material->SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1.0f));
        material->SetColor("_TopColor", Color(1.0f, 0.5f, 0.0f, 1.0f));
        material->SetColor("_BottomColor", Color(0.0f, 0.5f, 1.0f, 1.0f));
        renderer->SetSharedMaterial(material);
        *shared = material;
        // The controller comes last, so the renderer and its material already exist when it is
        // added.
        return go->AddComponent<VxTextController>();
    }

    // The tests fill this by position, so the order of the fields matters. A maxWidth of 0 turns
    // wrapping off, and a maxHeight of 0 means there is no height to shrink to.
    struct Layout {
        std::string text;
        float maxWidth = 0.0f, maxHeight = 0.0f;
        eWrapMode mode = eWrapMode::newline;
        int newLineSpaces = 0;
        std::string meshText = "placeholder"; // what the text mesh shows before the controller
        engine::Material* glow = nullptr;
    };
    // A text object as screen layouts have it: sprite text, text mesh (the shipped font at
    // character size 1), its renderer, and the controller set up before it first runs.
    VxTextController* MakeText(const Layout& layout, void (*before)(engine::GameObject*) = nullptr) {
        engine::GameObject* go = engine::GameObject::Create("Caption");
        go->SetTag("HUD");
        go->SetLayer(5);
        go->SetActive(false);
        auto* sprite = go->AddComponent<engine::SpriteText>();
        sprite->SetText(layout.text);
        sprite->SetMaxWidth(layout.maxWidth);
        sprite->SetMaxHeight(layout.maxHeight);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(renderer->AdoptMaterial(std::make_unique<engine::Material>("Custom/Text")));
        auto* mesh = go->AddComponent<engine::TextMesh>();
        mesh->SetText(layout.meshText);
        // The hook runs before the controller is added, so components it attaches, such as a font
        // handler, are there when the glow is built from the object.
        if (before) before(go);
        auto* controller = go->AddComponent<VxTextController>();
        controller->m_wrapMode = layout.mode;
        controller->m_newLineSpaces = layout.newLineSpaces;
        controller->m_glowMaterial = layout.glow;
        // The first layout runs here, so callers can check the mesh text and scale without
        // advancing a frame.
        go->SetActive(true);
        return controller;
    }
    static engine::TextMesh* MeshOf(VxTextController* c) { return c->GetComponent<engine::TextMesh>(); }

    // Character-by-character widths, as the controller measures, at character size 1.
    static float Chars(std::u32string_view text) {
        float sum = 0.0f;
        for (char32_t ch : text) sum += engine::FontCache::Get("").Advance(ch, 1.0f);
        return sum;
    }
    static float Space() {
        const engine::FontFace& face = engine::FontCache::Get("");
        // The letters cancel out in the subtraction, which leaves the width of the space as it
        // counts between two characters.
        return face.MeasureWidth("x x", 1.0f) - face.MeasureWidth("xx", 1.0f);
    }
};

TEST_F(VxTextControllerTest, WrapsTheSpriteTextIntoItsBox) {
    // A box that holds "one two" but not the third word.
    const float twoWords = Chars(U"one") + Space() + Chars(U"two") + 0.05f;
    struct Case {
        const char* name;
        Layout layout;
        std::string expected; // the text mesh's text afterwards
        int errors = 0, warnings = 0;
        float scale = 1.0f;
    };
    // The box of 1.25 times "mm" has room for two and a half letters, so six of them break into
    // three lines of two. In the row that is too low, fifty steps take the scale from 1 to 0.5; at
    // half size the box holds about twice as much, so all three words end on one line.
    const Case cases[] = {
        {"no maximum width: the text mesh keeps its text", {"one two six", 0.0f}, "placeholder"},
        {"three words in a box for two", {"one two six", twoWords}, "one two\nsix"},
        {"a word wider than the box is cut", {"mmmmmm", Chars(U"mm") * 1.25f}, "mm\nmm\nmm"},
        {"markup takes no width and is never split",
         {"<color=cyan>one two</color> six", twoWords},
         "<color=cyan>one two</color>\nsix"},
        {"an unterminated tag keeps the rest as tag text", {"one <b two six", twoWords}, "one <b two six", 1},
        {"cutbeginning keeps the end that fits",
         {"the end of it", engine::FontCache::Get("").MeasureWidth("of it", 1.0f) + 0.01f, 0.0f, eWrapMode::cutbeginning},
         "of it"},
        {"a box too low shrinks 50 steps, then gives up", {"one two six", twoWords, 0.01f}, "one two six", 1, 0, 0.5f},
        {"wrapped lines indent by k spaces", {"one two six", twoWords, 0.0f, eWrapMode::newline, 2}, "one two\n  six"},
        {"cutbeginning narrower than one character", {"abc", 0.1f, 0.0f, eWrapMode::cutbeginning}, "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log makes the counts below belong to one row. Labels from earlier rows stay
        // alive, but no frame runs in this loop.
        log.Clear();
        VxTextController* controller = MakeText(c.layout);
        EXPECT_EQ(MeshOf(controller)->Text(), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Error), static_cast<std::size_t>(c.errors));
        EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<std::size_t>(c.warnings));
        EXPECT_NEAR(controller->GetTransform()->LocalScale().x, c.scale, 1e-4f);
    }
    // The log was last cleared before the final row, so this check needs the narrow "abc" case to
    // stay last in the table.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "VxTextController.UpdateText: Caption: box width 0.100000 is narrower than the "
                                           "last character of \"abc\"; the text is left empty."));
}

TEST_F(VxTextControllerTest, DegenerateLayoutsWarnOncePerLayoutAndHeightErrorsOncePerLayout) {
    VxTextController* narrow = MakeText({"abc", 0.1f, 0.0f, eWrapMode::cutbeginning});
    // The box is wide enough for the word, so its height is the one limit that cannot be met.
    // Together the two labels give one warning and one error on creation and one more of each on
    // the explicit update.
    VxTextController* low = MakeText({"one", 10.0f, 0.01f});
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    narrow->UpdateText();
    low->UpdateText();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Cannot adapt text to max height!"));
    // Had the second layout gone on shrinking from the first result, the scale would have ended
    // below 0.5.
    EXPECT_NEAR(low->GetTransform()->LocalScale().x, 0.5f, 1e-4f) << "each layout starts again from the first scale";
}

TEST_F(VxTextControllerTest, JapaneseOffsetAndSizeApplyOnceAndEnglishTextStays) {
    // The language is set before the labels are made, because the adjustment belongs to their
    // first layout.
    GAME_SETTINGS::SetLanguage(LanguageCode::JA);
    const std::string japanese = "\xE3\x83\x89\xE3\x83\xAA\xE3\x83\x95\xE3\x83\x88"; // katakana "dorifuto"
    VxTextController* jp = MakeText({japanese, 100.0f});
    VxTextController* en = MakeText({"Drift", 100.0f});

    const engine::FontFace& face = engine::FontCache::Get("");
    // The height is taken at the reduced character size of 0.9, not at 1. If the line height there
    // were 1, the label would move down by 0.05 * 0.75 = 0.0375.
    const float firstHeight = 0.75f * face.LineHeight(0.9f);
    EXPECT_NEAR(jp->GetTransform()->Position().y, -0.05f * firstHeight, 1e-5f);
    EXPECT_NEAR(MeshOf(jp)->CharacterSize(), 0.9f, 1e-6f);
    // Repeated layouts, and then a longer text, must not apply the adjustment again: a second pass
    // would make the size 0.9 * 0.9 = 0.81 and double the offset.
    for (int i = 0; i < 3; ++i) jp->UpdateText();
    jp->GetComponent<engine::SpriteText>()->SetText(japanese + japanese);
    Frames(3);
    EXPECT_NEAR(jp->GetTransform()->Position().y, -0.05f * firstHeight, 1e-5f) << "applied once";
    EXPECT_NEAR(MeshOf(jp)->CharacterSize(), 0.9f, 1e-6f);

    // Japanese is the current language for this label too, so it is the text itself that decides
    // whether the adjustment applies.
    EXPECT_EQ(en->GetTransform()->Position(), engine::Vector3::zero);
    EXPECT_EQ(MeshOf(en)->CharacterSize(), 1.0f);
}

TEST_F(VxTextControllerTest, LateFrameCheckReLaysOnlyWhenTheBoxMovedOrTheTextOverflows) {
    VxTextController* controller = MakeText({"one two six", 10.0f});
    auto* sprite = controller->GetComponent<engine::SpriteText>();
    Frame();
    // The time of the last layout serves as a probe: an equal value means that no layout ran
    // since, a greater one that it did.
    const float first = controller->LastUpdateTime();
    Frames(2);
    EXPECT_EQ(controller->LastUpdateTime(), first) << "a static text costs no layout";

    sprite->SetMaxWidth(10.05f);
    Frame();
    EXPECT_EQ(controller->LastUpdateTime(), first) << "a move of 0.1 or less is ignored";

    // This is 0.2 away from the width last laid out and 0.15 from the ignored one, so it passes
    // the limit of 0.1 measured from either.
    sprite->SetMaxWidth(10.2f);
    Frame();
    const float moved = controller->LastUpdateTime();
    EXPECT_GT(moved, first);

    // The sprite text is still "one two six", so the new layout starts from that and overwrites
    // what was put into the mesh.
    MeshOf(controller)->SetText("a text far wider than the box of ten units, set behind the controller's back");
    Frame();
    EXPECT_GT(controller->LastUpdateTime(), moved);
    EXPECT_EQ(MeshOf(controller)->Text(), "one two six") << "the overflowing text was laid out again";
}

TEST_F(VxTextControllerTest, GlowCopiesTheWrappedTextBehindItsParentWithLanguageSizes) {
    // The test owns this material and the controller gets a raw pointer to it. It is destroyed
    // when the test body ends, before the fixture is torn down, so the scene has to be reset by
    // hand at the end.
    auto glowMaterial = std::make_unique<engine::Material>("Custom/TextGlow");
    glowMaterial->SetColor("_Color", Color(0.0f, 0.5f, 1.0f, 1.0f));
    Layout layout{"one two six", Chars(U"one") + Space() + Chars(U"two") + 0.05f};
    layout.glow = glowMaterial.get();
    // The lambda must not capture anything, since MakeText takes a plain function pointer.
    VxTextController* controller = MakeText(layout, [](engine::GameObject* go) {
        auto* handler = go->AddComponent<LanguageFontHandler>();
        handler->m_language = LanguageCode::FR;
        handler->m_size = 16;
    });
    // The missing property brings a warning but does not stop the glow from being made.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "WARNING: Glow material should have _Offset property!"));

    VxTextGlow* glow = controller->Glow();
    ASSERT_NE(glow, nullptr);
    engine::GameObject* glowObject = glow->GetGameObject();
    EXPECT_EQ(glowObject->GetName(), "TextGlow");
    EXPECT_EQ(glowObject->GetTransform()->GetParent(), controller->GetTransform());
    EXPECT_EQ(glowObject->GetTag(), "HUD");
    EXPECT_EQ(glowObject->GetLayer(), 5);
    EXPECT_EQ(glow->textMesh()->OffsetZ(), 0.5f);

    // No frame runs between this call and the check, so setting the sprite text must lay out the
    // parent and update the glow at once.
    controller->GetComponent<engine::SpriteText>()->SetText("six two one");
    EXPECT_EQ(glow->textMesh()->Text(), "six two\none") << "the glow copies the wrapped text";

    // The glow's handler copies size its own text mesh once their language is current.
    const std::vector<LanguageFontHandler*> copies = glowObject->GetComponents<LanguageFontHandler>();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->m_language, LanguageCode::FR);
    EXPECT_EQ(copies[0]->m_size, 16);
    EXPECT_EQ(glow->textMesh()->FontSize(), 0);
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    copies[0]->Refresh();
    EXPECT_EQ(glow->textMesh()->FontSize(), 16);
    EXPECT_EQ(MeshOf(controller)->FontSize(), 0) << "the parent's own handler was not refreshed";

    // Channel by channel, (0, 0.5, 1) times (1, 1, 0.5) gives (0, 0.5, 0.5).
    controller->SetColor(Color(1.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_EQ(glow->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetColor("_Color"), Color(0.0f, 0.5f, 0.5f, 1.0f))
        << "the glow's colour is its material's times the text colour";
    engine::Runtime::Get().Reset(); // the glow's own material copy goes before the shared one
}

TEST_F(VxTextControllerTest, GradientTextTintsBothGradientColoursAndLeavesColourAlone) {
    engine::Material* shared = nullptr;
    VxTextController* label = MakeLabel("Custom/TextGradient", &shared);
    Frame();
    label->SetColor(Color(0.5f, 1.0f, 1.0f, 1.0f));
    engine::Material* own = label->GetComponent<engine::MeshRenderer>()->GetMaterial();
    ASSERT_NE(own, shared) << "the renderer's own copy is coloured";
    // The tint halves red alone: the top colour goes from (1, 0.5, 0) to (0.5, 0.5, 0), while the
    // bottom colour has no red and stays the same.
    EXPECT_EQ(own->GetColor("_TopColor"), Color(0.5f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(own->GetColor("_BottomColor"), Color(0.0f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(own->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(shared->GetColor("_TopColor"), Color(1.0f, 0.5f, 0.0f, 1.0f)) << "the shared material is untouched";

    // White multiplies by 1 and so restores the original colours. If tints built on the current
    // colour, the top red would stay at 0.5.
    label->SetColor(Color::white);
    EXPECT_EQ(own->GetColor("_TopColor"), Color(1.0f, 0.5f, 0.0f, 1.0f)) << "tints start from the read colours";
}

TEST_F(VxTextControllerTest, PlainTextSetsColourEvenBeforeItsFirstFrame) {
    engine::Material* shared = nullptr;
    VxTextController* label = MakeLabel("Custom/Text", &shared);
    label->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    engine::Material* own = label->GetComponent<engine::MeshRenderer>()->GetMaterial();
    // With this shader the colour replaces _Color instead of tinting it: a product with the grey
    // set in MakeLabel would give a red of 0.5. The gradient colours stay as they were, although
    // the material has them.
    EXPECT_EQ(own->GetColor("_Color"), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(own->GetColor("_TopColor"), Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(label->GetShaderColor(), Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(VxTextControllerTest, WithoutARendererColouringDoesNothing) {
    auto* label = engine::GameObject::Create("Bare")->AddComponent<VxTextController>();
    label->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    // White is the answer when there is no material to read; the red passed to SetColor is not
    // remembered.
    EXPECT_EQ(label->GetShaderColor(), Color::white);
}

}  // namespace
