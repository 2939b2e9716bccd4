/*
 * Checks where an aligner puts its own label beside a reference label, by comparing edges in world
 * space that the tests work out for themselves. Each test builds labels with MakeLabel, adds the
 * aligner to the label that should move, sets its public fields and calls Reposition directly, so
 * no frame has to run. A plain sprite text is measured by its position, LocalRect and TotalWidth;
 * a label drawn by a text mesh is measured by its renderer's bounds.
 */
#include "ui/AlignAfterLabel.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/SpriteText.h"

#include <gtest/gtest.h>

namespace AlignAfterLabel_test {

using engine::Vector3;

class AlignAfterLabelTest : public drift::testing::GameTest {
protected:
    // Text and anchor are set before the label is returned, so the tests can read LocalRect and
    // TotalWidth from it at once.
    engine::SpriteText* MakeLabel(const char* name, const char* text, const Vector3& at, engine::SpriteAnchor anchor) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->GetTransform()->SetPosition(at);
        auto* label = object->AddComponent<engine::SpriteText>();
        label->SetText(text);
        label->SetAnchor(anchor);
        return label;
    }
};

TEST_F(AlignAfterLabelTest, TheLabelStartsTheOffsetBeyondTheReferenceTextOrEndsItBefore) {
    struct Case {
        const char* name;
        bool before;
        engine::SpriteAnchor anchor; // the label's own anchor must not matter
    };
    for (const Case c : {Case{"after, left anchored", false, engine::SpriteAnchor::MiddleLeft},
                         Case{"after, centred", false, engine::SpriteAnchor::MiddleCenter},
                         Case{"before, right anchored", true, engine::SpriteAnchor::MiddleRight}}) {
        SCOPED_TRACE(c.name);
        engine::SpriteText* reference =
            MakeLabel("TEXT_MULTIPLIERTEXT", "MULTIPLIER", {2.0f, 1.0f, 0.0f}, engine::SpriteAnchor::MiddleCenter);
        // Height 3 and depth -1 differ from the reference's 1 and 0, so copying the whole position
        // instead of moving along x alone would show in the checks below.
        engine::SpriteText* label = MakeLabel("TEXT_MULTIPLIER", "X12", {0.0f, 3.0f, -1.0f}, c.anchor);
        auto* align = label->GetGameObject()->AddComponent<AlignAfterLabel>();
        align->referenceLabel = reference;
        align->offset = 0.5f;
        align->placeBefore = c.before;
        align->Reposition();

        // LocalRect().x is the left edge relative to the object's position, so the sum holds for
        // each anchor. A centred reference 4 wide at x 2 would span 0 to 4: with the offset of 0.5
        // the label then starts at 4.5, or ends at -0.5 when placed before.
        const float refLeft = 2.0f + reference->LocalRect().x;
        const float refRight = refLeft + reference->TotalWidth();
        const float x = label->GetTransform()->Position().x;
        const float ownLeft = x + label->LocalRect().x;
        const float ownRight = ownLeft + label->TotalWidth();
        if (c.before) EXPECT_NEAR(ownRight, refLeft - 0.5f, 1e-4f);
        else EXPECT_NEAR(ownLeft, refRight + 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(label->GetTransform()->Position().y, 3.0f) << "height and depth stay";
        EXPECT_FLOAT_EQ(label->GetTransform()->Position().z, -1.0f);

        // A longer reference text pushes the label along.
        reference->SetText("MULTIPLIER MULTIPLIER");
        // The reference is centred, so a longer text grows to both sides: its right edge moves
        // right and its left edge moves left. That is why the two directions expect opposite
        // moves; the exact distance is checked above.
        align->Reposition();
        const float moved = label->GetTransform()->Position().x;
        if (c.before) EXPECT_LT(moved, x);
        else EXPECT_GT(moved, x);
        engine::Object::DestroyImmediate(reference->GetGameObject());
        engine::Object::DestroyImmediate(label->GetGameObject());
    }
}

TEST_F(AlignAfterLabelTest, LabelsDrawnByTextMeshesAlignByTheTextAsShown) {
    // A text controller shrank the reference (its sprite text still measures the full size)
    // and wrapped the label's text onto two lines of the text mesh.
    const auto drawnBy = [](engine::SpriteText* label, const char* shown, float scale) {
        // Adds a text mesh to a label that keeps its sprite text, so the two can disagree about
        // the width, and returns the renderer whose bounds tell what is drawn.
        engine::GameObject* object = label->GetGameObject();
        object->GetTransform()->SetLocalScale(Vector3(scale, scale, 1.0f));
        object->AddComponent<engine::MeshRenderer>();
        auto* mesh = object->AddComponent<engine::TextMesh>();
        // The mesh hangs from the same point as the sprite text, so only scale and line breaks
        // make their edges differ.
        mesh->SetAnchor(label->Anchor());
        mesh->SetText(shown);
        return object->GetComponent<engine::Renderer>();
    };
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "before" : "after");
        engine::SpriteText* reference =
            MakeLabel("TEXT_MULTIPLIERTEXT", "MULTIPLIER", {2.0f, 1.0f, 0.0f}, engine::SpriteAnchor::MiddleLeft);
        engine::SpriteText* label = MakeLabel("TEXT_MULTIPLIER", "X12 X12", {0.0f, 3.0f, 0.0f}, engine::SpriteAnchor::MiddleCenter);
        // Left anchored at x 2, a text 5 wide at full size would be drawn from 2 to 5 at scale
        // 0.6. A label after it must then start at 5.5; going by the unscaled width would give
        // 7.5.
        const engine::Renderer* referenceDrawn = drawnBy(reference, "MULTIPLIER", 0.6f);
        // The sprite text is one line of seven characters, the drawn text two lines of three, so
        // the label's own edges also have to come from the mesh.
        const engine::Renderer* labelDrawn = drawnBy(label, "X12\nX12", 1.0f);
        auto* align = label->GetGameObject()->AddComponent<AlignAfterLabel>();
        align->referenceLabel = reference;
        align->offset = 0.5f;
        align->placeBefore = before;
        align->Reposition();
        // Read after Reposition, because the label's bounds move with its object.
        const engine::Bounds ref = referenceDrawn->GetBounds(), own = labelDrawn->GetBounds();
        if (before) EXPECT_NEAR(own.Max().x, ref.Min().x - 0.5f, 1e-4f);
        else EXPECT_NEAR(own.Min().x, ref.Max().x + 0.5f, 1e-4f);
        engine::Object::DestroyImmediate(reference->GetGameObject());
        engine::Object::DestroyImmediate(label->GetGameObject());
    }
}

// One aligner lives through all the steps, and each step starts from what the one before left.
// Offset and placeBefore keep their defaults, so the checks also rest on the label starting
// exactly at the reference's right edge.
TEST_F(AlignAfterLabelTest, OneAlignerFollowsItsLabelsAsTheyGainAndLoseTextMeshesOrAreReplaced) {
    // The aligner keeps what it found on its labels between calls; each change below must
    // still show in the next place.
    engine::SpriteText* reference =
        MakeLabel("TEXT_MULTIPLIERTEXT", "MULTIPLIER", {2.0f, 1.0f, 0.0f}, engine::SpriteAnchor::MiddleLeft);
    engine::SpriteText* label = MakeLabel("TEXT_MULTIPLIER", "X12", {0.0f, 3.0f, 0.0f}, engine::SpriteAnchor::MiddleLeft);
    auto* align = label->GetGameObject()->AddComponent<AlignAfterLabel>();
    align->referenceLabel = reference;
    // Reads the position at each call, so it gives the place after the latest Reposition. The
    // reference's edge takes its label as an argument instead, because the reference changes
    // during the test.
    const auto ownLeft = [&] { return label->GetTransform()->Position().x + label->LocalRect().x; };
    const auto spriteRight = [](const engine::SpriteText* text) {
        return text->GetTransform()->Position().x + text->LocalRect().x + text->TotalWidth();
    };
    align->Reposition();
    EXPECT_NEAR(ownLeft(), spriteRight(reference), 1e-4f) << "plain sprite texts";

    // The reference gains a text mesh that shows a shorter text: the label follows the drawn text.
    engine::GameObject* refObject = reference->GetGameObject();
    const auto* drawn = refObject->AddComponent<engine::MeshRenderer>();
    auto* mesh = refObject->AddComponent<engine::TextMesh>();
    mesh->SetAnchor(engine::SpriteAnchor::MiddleLeft);
    mesh->SetText("MU");
    align->Reposition();
    EXPECT_NEAR(ownLeft(), drawn->GetBounds().Max().x, 1e-4f) << "the reference's text mesh";
    // Gives the check above its meaning: the drawn edge must lie more than 0.1 left of the sprite
    // text's edge, or a label that still followed the sprite text could pass too.
    ASSERT_LT(drawn->GetBounds().Max().x, spriteRight(reference) - 0.1f);

    // The text mesh goes again: back to the sprite text's layout.
    engine::Object::DestroyImmediate(mesh);
    // Only the TextMesh was destroyed and the MeshRenderer is still on the object, so finding a
    // renderer must not be enough to go by its bounds.
    align->Reposition();
    EXPECT_NEAR(ownLeft(), spriteRight(reference), 1e-4f) << "the text mesh removed";

    // Another label becomes the reference.
    engine::SpriteText* other = MakeLabel("TEXT_OTHER", "A MUCH LONGER TEXT", {-4.0f, 1.0f, 0.0f}, engine::SpriteAnchor::MiddleLeft);
    align->referenceLabel = other;
    align->Reposition();
    EXPECT_NEAR(ownLeft(), spriteRight(other), 1e-4f) << "a new reference";

    // The reference is replaced by a label with a text mesh made in its stead.
    engine::Object::DestroyImmediate(other->GetGameObject());
    // Same name, text and place as the label just destroyed; only the mesh showing "A" tells them
    // apart. An aligner that kept its findings from the old object would miss the mesh.
    other = MakeLabel("TEXT_OTHER", "A MUCH LONGER TEXT", {-4.0f, 1.0f, 0.0f}, engine::SpriteAnchor::MiddleLeft);
    const auto* otherDrawn = other->GetGameObject()->AddComponent<engine::MeshRenderer>();
    auto* otherMesh = other->GetGameObject()->AddComponent<engine::TextMesh>();
    otherMesh->SetAnchor(engine::SpriteAnchor::MiddleLeft);
    otherMesh->SetText("A");
    align->referenceLabel = other;
    align->Reposition();
    EXPECT_NEAR(ownLeft(), otherDrawn->GetBounds().Max().x, 1e-4f) << "a reference made where the old one was";
}

// Tries the three reasons to stand still one at a time: no reference, the component disabled, the
// object inactive. The label starts at x -7, well left of the reference at 2, so an alignment that
// did happen would change its position.
TEST_F(AlignAfterLabelTest, WhileInactiveOrWithoutAReferenceNothingMoves) {
    engine::SpriteText* reference =
        MakeLabel("REF", "MULTIPLIER", {2.0f, 1.0f, 0.0f}, engine::SpriteAnchor::MiddleLeft);
    engine::SpriteText* label = MakeLabel("LABEL", "X2", {-7.0f, 1.0f, 0.0f}, engine::SpriteAnchor::MiddleLeft);
    auto* align = label->GetGameObject()->AddComponent<AlignAfterLabel>();
    align->Reposition(); // no reference yet
    EXPECT_FLOAT_EQ(label->GetTransform()->Position().x, -7.0f);
    align->referenceLabel = reference;
    align->SetEnabled(false);
    align->Reposition();
    EXPECT_FLOAT_EQ(label->GetTransform()->Position().x, -7.0f);
    // Enabled again, so that only the inactive object can hold the label back.
    align->SetEnabled(true);
    label->GetGameObject()->SetActive(false);
    align->Reposition();
    EXPECT_FLOAT_EQ(label->GetTransform()->Position().x, -7.0f);
}

} // namespace AlignAfterLabel_test
