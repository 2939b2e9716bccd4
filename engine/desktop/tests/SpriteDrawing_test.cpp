// The sprite kit on screen: sprites through their camera, sprite texts from the glyph atlas.

#include "engine/desktop/tests/DisplayTest.h"

#include "engine/data/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteText.h"

namespace engine::testing {
namespace {

class SpriteDrawingTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        camera = MakeCamera(Vector3(0, 0, -5));
        // Texts draw through the UI camera, found by its name.
        camera->GetGameObject()->SetName("UICamera");
    }
    Sprite* MakeSprite(const Vector3& at, float size, const Color& color) {
        GameObject* go = GameObject::Create("Sprite");
        go->GetTransform()->SetPosition(at);
        auto* sprite = go->AddComponent<Sprite>();
        sprite->SetSize(size, size);
        sprite->SetColor(color);
        sprite->SetRenderCamera(camera);
        return sprite;
    }
    SpriteText* MakeText(const std::string& text, float size) {
        GameObject* go = GameObject::Create("Text");
        auto* label = go->AddComponent<SpriteText>();
        label->SetCharacterSize(size);
        label->SetText(text);
        return label;
    }
    /// Screen pixels of the last frame brighter than half in any channel.
    int LitPixels() {
        const std::vector<std::uint8_t> pixels = RenderSystem::Get().Backend().ReadScreenPixels(kSize, kSize);
        int lit = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] > 128 || pixels[i + 1] > 128 || pixels[i + 2] > 128;
        return lit;
    }
    Camera* camera = nullptr;
};

TEST_F(SpriteDrawingTest, SpriteDrawsItsUvRectOfItsObjectsMaterialTextureInItsColour) {
    Sprite* sprite = MakeSprite(Vector3::zero, 1.0f, Color(1.0f, 0.5f, 1.0f, 1.0f));
    // The kit holds no image: a renderer on the sprite's object lends its material's texture.
    auto* renderer = sprite->GetGameObject()->AddComponent<MeshRenderer>();
    auto* texture = new Texture();
    texture->SetPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    MakeMaterial(*renderer, "Unlit/Texture")->SetMainTexture(texture);
    sprite->SetUvRect(Rect(0.5f, 0.5f, 0.5f, 0.5f)); // the upper right texel: green
    MakeSprite(Vector3(0.6f, 0.6f, 0), 0.5f, Color(0, 0, 1, 1)); // no renderer: plain colour
    Draw();
    EXPECT_TRUE(NearColor(At(32, 32), 0, 128, 0)); // the middle of the texel
    EXPECT_TRUE(NearColor(At(12, 32), 0, 0, 0));   // beside the sprite
    EXPECT_TRUE(NearColor(At(53, 10), 0, 0, 255));
    EXPECT_TRUE(NearColor(At(4, 60), 0, 0, 0));
    Object::DestroyImmediate(texture);
}

TEST_F(SpriteDrawingTest, NearerSpriteDrawsOverTheFartherOneWhateverTheOrderOfMaking) {
    MakeSprite(Vector3(0, 0, 1), 1.0f, Color(1, 0, 0, 1));
    MakeSprite(Vector3(0.25f, 0, 2), 1.0f, Color(0, 0, 1, 1));
    Sprite* hidden = MakeSprite(Vector3(0, 0, 0), 2.0f, Color(0, 1, 0, 1));
    hidden->Hide(true);
    Draw();
    EXPECT_TRUE(NearColor(At(32, 32), 255, 0, 0));
    EXPECT_TRUE(NearColor(At(52, 32), 0, 0, 255));
}

TEST_F(SpriteDrawingTest, SpriteTextCoversItsGlyphsInItsGradient) {
    // An "I" of DejaVu Sans is one upright stroke around the middle of its advance.
    SpriteText* text = MakeText("I", 1.6f);
    text->SetGradient(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    Draw();
    const std::array<int, 4> middle = At(32, 32);
    EXPECT_GT(middle[0] + middle[2], 200) << "the stroke at the middle";
    EXPECT_TRUE(NearColor(At(22, 32), 0, 0, 0)) << "left of the stroke";
    EXPECT_TRUE(NearColor(At(42, 32), 0, 0, 0)) << "right of the stroke";
    const std::array<int, 4> high = At(32, 18), low = At(32, 46);
    EXPECT_GT(high[0], high[2]) << "towards the top colour";
    EXPECT_GT(low[2], low[0]) << "towards the bottom colour";
}

TEST_F(SpriteDrawingTest, CharacterOutsideTheFontDrawsItsMissingGlyphBox) {
    SpriteText* text = MakeText(" ", 1.6f);
    Draw();
    EXPECT_EQ(LitPixels(), 0);
    text->SetText("\xee\x80\x80"); // U+E000, a private-use character no shipped font has
    Draw();
    EXPECT_GT(LitPixels(), 20);
}

} // namespace
} // namespace engine::testing
