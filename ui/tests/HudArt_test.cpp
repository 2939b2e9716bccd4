/*
 * Checks how a sprite gets its picture from the HUD atlas: a JSON table holds pixel rectangles,
 * FrameUv turns one into texture coordinates, and Dress puts these and the atlas material on a
 * sprite. The tests point the resources root either at a table they write into the test's data
 * folder or at the project's assets. A table or frame that cannot be used must cost one warning
 * and leave the sprite alone.
 */
#include "ui/HudArt.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hud_art_test {

namespace fs = std::filesystem;

class HudArtTest : public drift::testing::GameTest {
protected:
    // The resources root is shared by the whole program, so each test gives it up before the base
    // class cleans up.
    void TearDown() override {
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }
    engine::Sprite* MakeSprite() { return engine::GameObject::Create("SPRITE")->AddComponent<engine::Sprite>(); }
    /// An assets root whose frames table is `table`, beside the committed atlas's material.
    void UseFramesTable(const std::string& table) {
        const fs::path root = fs::path(DataFolder()) / "assets";
        const fs::path frames = root / "Resources" / (std::string(HudArt::kFrames) + ".json");
        fs::create_directories(frames.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the table is
        // complete on disk before the root is set.
        std::ofstream(frames) << table;
        // Callers rely on the table being read anew after this call, although folder and file name
        // stay the same from case to case.
        engine::Resources::SetRoot(root.string());
    }
};

TEST_F(HudArtTest, ADressedSpriteShowsItsFrameOfTheAtlasWithVUpFromTheBottomRow) {
    UseFramesTable(R"({"width": 100, "height": 50, "frames": {"dial": [10, 0, 21, 11]}})");
    engine::Rect uv;
    ASSERT_TRUE(HudArt::FrameUv("dial", uv));
    // Pixels 10..30 across and rows 0..10 from the top of 50: half a texel in from each edge.
    EXPECT_FLOAT_EQ(uv.x, 10.5f / 100.0f);
    // Rows count from the top but v counts from the bottom. The frame's lowest row is 10, its
    // centre lies 10.5 below the top, and 50 - 10.5 = 39.5. Width and height each lose one texel,
    // half at either edge: 21 becomes 20 and 11 becomes 10.
    EXPECT_FLOAT_EQ(uv.y, 39.5f / 50.0f);
    EXPECT_FLOAT_EQ(uv.width, 20.0f / 100.0f);
    EXPECT_FLOAT_EQ(uv.height, 10.0f / 50.0f);

    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    engine::Sprite* sprite = MakeSprite();
    ASSERT_TRUE(HudArt::Dress(*sprite, HudArt::kSteering));
    const auto* renderer = sprite->GetComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(engine::Resources::PathOf(renderer->SharedMaterial()), HudArt::kAtlasMaterial);
    ASSERT_TRUE(HudArt::FrameUv(HudArt::kSteering, uv));
    // Compared with what FrameUv gives, not with fixed numbers, so a new layout of the atlas does
    // not break the test.
    EXPECT_EQ(sprite->UvRect(), uv);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(HudArtTest, AFrameTheTableDoesNotHoldRightIsAWarningAndTheSpriteStaysAsItWas) {
    struct Case {
        const char* label;
        const char* table;
        const char* frame;
    };
    const Case cases[] = {
        {"unknown frame", R"({"width": 64, "height": 64, "frames": {"dial": [0, 0, 8, 8]}})", "pedal"},
        {"not JSON", "{frames", "dial"},
        {"no size", R"({"frames": {"dial": [0, 0, 8, 8]}})", "dial"},
        {"no frames", R"({"width": 64, "height": 64})", "dial"},
        {"short entry", R"({"width": 64, "height": 64, "frames": {"dial": [0, 0, 8]}})", "dial"},
        {"outside the atlas", R"({"width": 64, "height": 64, "frames": {"dial": [60, 0, 8, 8]}})", "dial"},
        {"empty rectangle", R"({"width": 64, "height": 64, "frames": {"dial": [0, 0, 0, 8]}})", "dial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UseFramesTable(c.table);
        log.Clear();
        engine::Sprite* sprite = MakeSprite();
        // In the case outside the atlas the frame ends at 60 + 8 = 68, beyond the width of 64. The
        // checks below find neither a renderer nor a changed rectangle, so the frame has to be
        // looked up before the sprite is touched.
        EXPECT_FALSE(HudArt::Dress(*sprite, c.frame));
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_EQ(sprite->GetComponent<engine::Renderer>(), nullptr);
        EXPECT_EQ(sprite->UvRect(), engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    }
}

TEST_F(HudArtTest, TheCountDownsTemplatesShowTheirFramesWhenCopiedAndAnImageWithoutASpriteIsAWarning) {
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    struct Case {
        const char* path;
        const char* frame;
    };
    for (const Case& c : {Case{"Prefabs/InGame/countDownPrefab", HudArt::kCountDown}, Case{"Prefabs/InGame/goPrefab", HudArt::kGo}}) {
        SCOPED_TRACE(c.path);
        const auto* step = engine::Resources::Load<engine::GameObject>(c.path);
        ASSERT_NE(step, nullptr);
        engine::GameObject* copy = engine::Object::Instantiate(step);
        const auto* sprite = copy->GetComponent<engine::Sprite>();
        ASSERT_NE(sprite, nullptr);
        engine::Rect uv;
        ASSERT_TRUE(HudArt::FrameUv(c.frame, uv));
        EXPECT_EQ(sprite->UvRect(), uv);
        ASSERT_NE(copy->GetComponent<engine::Renderer>(), nullptr);
        EXPECT_EQ(engine::Resources::PathOf(copy->GetComponent<engine::Renderer>()->SharedMaterial()), HudArt::kAtlasMaterial);
    }
    // Nothing has been logged up to here, so the single warning counted below comes from the
    // HudImage added without a Sprite. No frame runs in between: adding the component is enough to
    // raise it.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    engine::GameObject::Create("NO_SPRITE")->AddComponent<HudImage>();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

} // namespace hud_art_test
