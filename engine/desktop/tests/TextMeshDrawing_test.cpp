// Text meshes on screen: drawn from the glyph atlas, tinted by their material, sampled with
// their filter mode, and in place of a sprite text on the same object (hidden with it).

#include "engine/desktop/tests/DisplayTest.h"

#include "engine/render/TextMesh.h"
#include "engine/ui/SpriteText.h"

namespace engine::testing {
namespace {

class TextMeshDrawingTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // Sprite texts draw through the UI camera, found by its name.
        MakeCamera(Vector3(0, 0, -5))->GetGameObject()->SetName("UICamera");
    }
    TextMesh* MakeText(const std::string& text, float size, const Color& tint) {
        GameObject* go = GameObject::Create("Text");
        auto* renderer = go->AddComponent<MeshRenderer>();
        MakeMaterial(*renderer, "Custom/Text", tint);
        auto* mesh = go->AddComponent<TextMesh>();
        mesh->SetAnchor(SpriteAnchor::MiddleCenter);
        mesh->SetCharacterSize(size);
        mesh->SetText(text);
        return mesh;
    }
    // Pixels of the last frame partly covered: neither background nor full ink in green.
    int PartlyCovered() {
        int partly = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) partly += At(x, y)[1] > 24 && At(x, y)[1] < 230;
        return partly;
    }
};

TEST_F(TextMeshDrawingTest, DrawsItsGlyphsInItsColourTimesTheMaterialsInsteadOfTheSpriteText) {
    // An "I" of DejaVu Sans is one upright stroke around the middle of its advance.
    TextMesh* mesh = MakeText("I", 1.6f, Color(0, 1, 1, 1));
    mesh->SetColor(Color(1, 1, 0, 1));
    auto* sprite = mesh->GetGameObject()->AddComponent<SpriteText>();
    sprite->SetCharacterSize(3.0f);
    sprite->SetText("WWW");
    sprite->SetColor(Color(1, 0, 0, 1));
    Draw();
    EXPECT_TRUE(NearColor(At(32, 32), 0, 255, 0, 40)) << "yellow text on a cyan material draws green";
    EXPECT_TRUE(NearColor(At(22, 32), 0, 0, 0)) << "left of the stroke: no sprite text under it";
    EXPECT_TRUE(NearColor(At(42, 32), 0, 0, 0));

    sprite->Hide(true);
    Draw();
    EXPECT_TRUE(NearColor(At(32, 32), 0, 0, 0)) << "a hidden sprite text hides the text mesh that draws it";
    sprite->Hide(false);
    Draw();
    EXPECT_TRUE(NearColor(At(32, 32), 0, 255, 0, 40)) << "and shows it again";

    mesh->SetText("");
    Draw();
    EXPECT_TRUE(NearColor(At(32, 32), 0, 0, 0)) << "the sprite text stays undrawn while the text mesh is there";
}

TEST_F(TextMeshDrawingTest, PointFilterLeavesFewerPartlyCoveredPixelsThanBilinear) {
    TextMesh* mesh = MakeText("O", 1.9f, Color(0, 1, 0, 1)); // 61 pixels to the em: magnified past the atlas
    Draw();
    const int bilinear = PartlyCovered();
    mesh->SetFilterMode(FontFilterMode::Point);
    Draw();
    const int point = PartlyCovered();
    EXPECT_GT(point, 0);
    EXPECT_LT(point, bilinear);
}

} // namespace
} // namespace engine::testing
