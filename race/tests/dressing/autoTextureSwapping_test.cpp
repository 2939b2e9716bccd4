/*
 * Checks how autoTextureSwapping cycles crowd textures on billboards, and what it does when it has
 * none. The fixture loads three textures and one shared material, MakeSign puts both on a new
 * billboard, and ShownIndex turns the texture now on the renderer back into a list position. The
 * tests step the clock by quarter seconds against a change interval of half a second. Signs use
 * raw pointers to the fixture's material, so objects must go before it does.
 */
#include "race/dressing/autoTextureSwapping.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace autoTextureSwapping_test {

using engine::GameObject;

class TextureSwappingTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        for (const char* frame : {"01", "02", "03"})
            textures.push_back(engine::Resources::Load<engine::Texture>(std::string("Textures/Tracks/Large/animatedcrowd_") + frame));
        shared = std::make_unique<engine::Material>("Standard");
    }
    void TearDown() override {
        // Destroys the signs first: their renderers point at the shared material that the next
        // line frees.
        engine::Runtime::Get().Reset();
        shared.reset();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }
    autoTextureSwapping* MakeSign(bool withTextures) {
        GameObject* sign = GameObject::Create("billboard");
        sign->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared.get());
        auto* swapping = sign->AddComponent<autoTextureSwapping>();
        swapping->changeInterval = 0.5f;
        if (withTextures)
            for (engine::Texture* t : textures) swapping->materials.emplace_back(t);
        return swapping;
    }
    static const engine::Texture* Shown(const autoTextureSwapping* s) {
        return s->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetMainTexture();
    }
    // Index of the shown texture in the list, -1 for none.
    int ShownIndex(const autoTextureSwapping* s) const {
        for (std::size_t i = 0; i < textures.size(); ++i)
            if (Shown(s) == textures[i]) return static_cast<int>(i);
        return -1;
    }

    std::vector<engine::Texture*> textures;
    std::unique_ptr<engine::Material> shared;
};

TEST_F(TextureSwappingTest, EachObjectCyclesInListOrderFromItsOwnOffset) {
    // With null entries in the list, ShownIndex would report an untextured sign as index 0.
    ASSERT_NE(textures[2], nullptr);
    // A fixed seed keeps the offsets drawn by the signs the same from run to run.
    engine::Random::InitState(3);
    autoTextureSwapping* a = MakeSign(true);
    autoTextureSwapping* b = MakeSign(true);
    Frame(0.25);
    // Set after the first frame, so that the draw at start cannot overwrite it. If a drew 2, b
    // gets (2 + 1) % 3 = 0.
    b->indexOffset = (a->indexOffset + 1) % 3; // whatever was drawn, one step apart
    // Game time runs in quarter seconds: a new texture every second frame, in list order.
    int previous = ShownIndex(a);
    int changes = 0;
    for (int f = 0; f < 12; ++f) {
        Frame(0.25);
        const int now = ShownIndex(a);
        ASSERT_NE(now, -1);
        if (now != previous) {
            EXPECT_EQ(now, (previous + 1) % 3);
            ++changes;
        }
        previous = now;
        EXPECT_EQ(ShownIndex(b), (now + 1) % 3) << "the other offset shows another texture";
    }
    // Twelve frames of 0.25 s are 3 s, which hold six intervals of 0.5 s.
    EXPECT_EQ(changes, 6);
    EXPECT_NE(Shown(a), Shown(b));
    EXPECT_EQ(shared->GetMainTexture(), nullptr) << "each object cycles its own material";
}

TEST_F(TextureSwappingTest, WithoutTexturesOneWarningAtStartAndNothingElse) {
    autoTextureSwapping* empty = MakeSign(false);
    // These 2.5 s span five change intervals, so a warning repeated at each change would show in
    // the count.
    Frames(10, 0.25);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "autoTextureSwapping.Start: billboard has 0 textures"));
    EXPECT_EQ(empty->GetComponent<engine::MeshRenderer>()->SharedMaterial(), shared.get())
        << "the object keeps the shared material";
    EXPECT_EQ(shared->GetMainTexture(), nullptr);
}

} // namespace autoTextureSwapping_test
