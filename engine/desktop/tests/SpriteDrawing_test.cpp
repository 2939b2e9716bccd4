// The sprite kit on screen: sprites through their camera, sprite texts from the glyph atlas.

#include "engine/desktop/tests/DisplayTest.h"

#include "engine/data/Texture.h"
#include "engine/ui/ProgressBar.h"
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
    template <class T = Sprite> T* MakeSprite(const Vector3& at, float size, const Color& color) {
        GameObject* go = GameObject::Create("Sprite");
        go->GetTransform()->SetPosition(at);
        auto* sprite = go->AddComponent<T>();
        sprite->SetSize(size, size);
        sprite->SetColor(color);
        sprite->SetRenderCamera(camera);
        return sprite;
    }
    /// A texture freed with the test's objects.
    static Texture* MakeTexture(int width, int height, std::vector<std::uint8_t> rgbaTopFirst) {
        auto* texture = new Texture();
        texture->SetPixels(width, height, std::move(rgbaTopFirst));
        return texture;
    }
    /// The material of a renderer added to the sprite's object, which lends the sprite its textures.
    static Material* LendMaterial(Sprite& sprite, const std::string& shader) {
        return MakeMaterial(*sprite.GetGameObject()->AddComponent<MeshRenderer>(), shader);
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

TEST_F(SpriteDrawingTest, ProgressBarShowsTheLeftPartOfItsImageAsWideAsItIsFilled) {
    // A bar over the whole screen's width; its image is red on the left half, green on the right
    // (two texels each, so that the texels read below lie clear of the wrap at its ends).
    auto* bar = MakeSprite<ProgressBar>(Vector3::zero, 2.0f, Color::white);
    bar->SetSize(2.0f, 1.0f);
    Texture* image = MakeTexture(4, 1, {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255});
    LendMaterial(*bar, "UI/Default")->SetMainTexture(image);
    struct Case {
        float value;
        int filledPixels; // of the 64 in a row
    };
    for (const Case c : {Case{0.0f, 0}, Case{0.25f, 16}, Case{0.5f, 32}, Case{1.0f, 64}}) {
        SCOPED_TRACE(c.value);
        bar->SetValue(c.value);
        Draw();
        int filled = 0;
        for (int x = 0; x < kSize; ++x) filled += !NearColor(At(x, 32), 0, 0, 0, 40);
        EXPECT_NEAR(filled, c.filledPixels, 1);
        if (c.filledPixels >= 16) {
            EXPECT_TRUE(NearColor(At(12, 32), 255, 0, 0)) << "the image's left end, not squeezed";
        }
    }
    bar->SetValue(1.0f);
    Draw();
    EXPECT_TRUE(NearColor(At(52, 32), 0, 255, 0)) << "a full bar shows the whole image";
    Object::DestroyImmediate(image);
}

TEST_F(SpriteDrawingTest, MapSpriteShowsTheWindowOfItsMapThatTheMainTextureScaleAndOffsetChoose) {
    Sprite* map = MakeSprite(Vector3::zero, 2.0f, Color::white);
    // Quarters of 2 x 2 texels, from the top: red, green / blue, white.
    std::vector<std::uint8_t> quarters;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::array<std::uint8_t, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
                white{255, 255, 255, 255};
            const auto& texel = y < 2 ? (x < 2 ? red : green) : (x < 2 ? blue : white);
            quarters.insert(quarters.end(), texel.begin(), texel.end());
        }
    Texture* picture = MakeTexture(4, 4, std::move(quarters));
    Material* material = LendMaterial(*map, "UI/MaskMap");
    material->SetTexture("_MapTex", picture);
    struct Case {
        const char* name;
        Vector2 scale, offset;
        int r, g, b; // at the sprite's middle
    };
    const Case cases[] = {
        {"the lower left quarter", {0.5f, 0.5f}, {0.0f, 0.0f}, 0, 0, 255},
        {"the upper right quarter", {0.5f, 0.5f}, {0.5f, 0.5f}, 0, 255, 0},
        {"the upper left quarter", {0.5f, 0.5f}, {0.0f, 0.5f}, 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        material->SetTextureScale("_MainTex", c.scale);
        material->SetTextureOffset("_MainTex", c.offset);
        Draw();
        EXPECT_TRUE(NearColor(At(32, 32), c.r, c.g, c.b));
        EXPECT_TRUE(NearColor(At(20, 44), c.r, c.g, c.b)) << "the window fills the sprite";
    }

    // A main texture masks the map by its alpha over the whole sprite: here the left half away.
    Texture* mask = MakeTexture(2, 1, {255, 255, 255, 0, 255, 255, 255, 255});
    material->SetMainTexture(mask);
    Draw();
    EXPECT_TRUE(NearColor(At(16, 32), 0, 0, 0));
    EXPECT_TRUE(NearColor(At(48, 32), 255, 0, 0));
    Object::DestroyImmediate(mask);
    Object::DestroyImmediate(picture);
}

} // namespace
} // namespace engine::testing
