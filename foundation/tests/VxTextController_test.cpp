/*
 * Checks how VxTextController colours a label through its renderer's material, with a gradient
 * shader, with a plain one and with no renderer at all. The first two tests build a label with
 * MakeLabel, call SetColor and read the colours back from the renderer's own material.
 */
#include "foundation/VxTextController.h"

#include "engine/core/GameObject.h"
#include "engine/data/Material.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/testing/GameTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Color;

class VxTextControllerTest : public drift::testing::GameTest {
protected:
    // A label whose shared material has the shader and colours given.
    VxTextController* MakeLabel(const char* shader, engine::Material** shared) {
        engine::GameObject* go = engine::GameObject::Create("Label");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        // The renderer takes ownership of the material; the raw pointer is kept only to set it up
        // and hand it to the test.
        engine::Material* material = renderer->AdoptMaterial(std::make_unique<engine::Material>(shader));
        material->SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1.0f));
        material->SetColor("_TopColor", Color(1.0f, 0.5f, 0.0f, 1.0f));
        material->SetColor("_BottomColor", Color(0.0f, 0.5f, 1.0f, 1.0f));
        renderer->SetSharedMaterial(material);
        *shared = material;
        // Added last, when the renderer already has its material.
        return go->AddComponent<VxTextController>();
    }
};

TEST_F(VxTextControllerTest, GradientTextTintsBothGradientColoursAndLeavesColourAlone) {
    engine::Material* shared = nullptr;
    VxTextController* label = MakeLabel("Custom/TextGradient", &shared);
    Frame();
    label->SetColor(Color(0.5f, 1.0f, 1.0f, 1.0f));
    engine::Material* own = label->GetComponent<engine::MeshRenderer>()->GetMaterial();
    ASSERT_NE(own, shared) << "the renderer's own copy is coloured";
    // The tint multiplies channel by channel: (1, 0.5, 0) times (0.5, 1, 1) gives (0.5, 0.5, 0).
    // The bottom colour has no red, so the same tint leaves it as it was.
    EXPECT_EQ(own->GetColor("_TopColor"), Color(0.5f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(own->GetColor("_BottomColor"), Color(0.0f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(own->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(shared->GetColor("_TopColor"), Color(1.0f, 0.5f, 0.0f, 1.0f)) << "the shared material is untouched";

    label->SetColor(Color::white);
    // White multiplies by one. Had the second tint been applied to the first one's result, red
    // would still be 0.5.
    EXPECT_EQ(own->GetColor("_TopColor"), Color(1.0f, 0.5f, 0.0f, 1.0f)) << "tints start from the read colours";
}

TEST_F(VxTextControllerTest, PlainTextSetsColourEvenBeforeItsFirstFrame) {
    engine::Material* shared = nullptr;
    VxTextController* label = MakeLabel("Custom/Text", &shared);
    // No Frame() call comes before this, unlike in the gradient test.
    label->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    engine::Material* own = label->GetComponent<engine::MeshRenderer>()->GetMaterial();
    EXPECT_EQ(own->GetColor("_Color"), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(own->GetColor("_TopColor"), Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(label->GetShaderColor(), Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(VxTextControllerTest, WithoutARendererColouringDoesNothing) {
    auto* label = engine::GameObject::Create("Bare")->AddComponent<VxTextController>();
    label->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(label->GetShaderColor(), Color::white);
}

}  // namespace
