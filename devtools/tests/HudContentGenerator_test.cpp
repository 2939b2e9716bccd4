/*
 * Checks the minimap images and cheer clips from three sides: regenerating them reproduces the
 * committed bytes, the committed assets load with the expected sizes and audio format, and the map
 * drawing puts a course point at the right pixel. The byte comparison reads plain files through
 * Read, while the other two tests load through Resources and must first point its shared root at
 * DRIFT_ASSETS_DIR. TearDown resets that root, so no test depends on which one ran before it.
 */
#include "devtools/HudContentGenerator.h"

#include "devtools/TrackContentGenerator.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AudioClip.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hud_content_generator_test {

using drift::content::HudContent;

class HudContentTest : public drift::testing::GameTest {
protected:
    // The resource root outlives a test, so it is reset here, which also covers a test that an
    // ASSERT ends early.
    void TearDown() override {
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }
    // An unreadable file becomes the text "<missing>". Two unreadable files would therefore
    // compare equal, so a caller has to rule that text out on one side first.
    static std::string Read(const std::string& root, const std::string& relative) {
        return engine::File::ReadAllText(root + "/" + relative).value_or("<missing>");
    }
};

TEST_F(HudContentTest, RegeneratedMapImagesAndCheerClipsMatchTheCommittedOnesByteForByte) {
    const std::string out = DataFolder() + "/generated";
    drift::content::GenerateHudContent(out);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    const std::vector<std::string> files = HudContent::OwnedFiles();
    // Thirteen tracks in two sizes plus two cheers make 28 files. Without the exact count, an
    // empty list would let the loop below pass unchecked.
    ASSERT_EQ(files.size(), 13u * 2u + 2u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string generated = Read(out, file);
        ASSERT_NE(generated, "<missing>");
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files into the
        // test output.
        EXPECT_TRUE(generated == Read(DRIFT_ASSETS_DIR, file)) << "committed file differs (run drift_content assets)";
    }
}

TEST_F(HudContentTest, EveryTrackHasBothMapSizesAndTheCheersAreShortSixteenBitMonoClips) {
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    for (int scene = 1; scene <= 13; ++scene) {
        char number[8];
        // Two digits with a leading zero: scene 1 gives a path ending in TRACK01, scene 13 one
        // ending in TRACK13.
        std::snprintf(number, sizeof number, "%02d", scene);
        for (const auto& [folder, size] : {std::pair{"MiniMaps", 128}, std::pair{"MiniMaps_halfsize", 64}}) {
            const std::string path = std::string("_SHARED/Textures/") + folder + "/HUD_MINIMAP_TRACK" + number;
            SCOPED_TRACE(path);
            const engine::Texture* texture = engine::Resources::Load<engine::Texture>(path);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->Width(), size);
            EXPECT_EQ(texture->Height(), size);
        }
    }
    // Holds the first clip's samples so that the second pass can compare against them.
    std::vector<float> first;
    for (const char* path : {"Audio/InGame/ingame_crowd01", "Audio/InGame/ingame_crowd02"}) {
        SCOPED_TRACE(path);
        const engine::AudioClip* clip = engine::Resources::Load<engine::AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), HudContent::kSampleRate);
        EXPECT_NEAR(clip->Length(), 0.8f, 1e-3f);
        // There is no channel factor in the size because the clips are expected to be mono.
        std::vector<float> samples(static_cast<std::size_t>(clip->Samples()));
        ASSERT_TRUE(clip->GetData(samples, 0));
        float peak = 0.0f;
        for (const float s : samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.2f) << "audible";
        EXPECT_LT(std::fabs(samples.front()) + std::fabs(samples.back()), 0.01f) << "no click at either end";
        if (first.empty()) first = samples;
        else EXPECT_NE(first, samples) << "two different cheers";
    }
}

TEST_F(HudContentTest, TheCourseIsDrawnNorthUpBetweenTheMapCorners) {
    // A course of one point near the north-west corner of a 100 x 200 area.
    drift::content::TrackMapOutline outline;
    outline.minX = 0.0f;
    outline.maxX = 100.0f;
    outline.minZ = 0.0f;
    outline.maxZ = 200.0f;
    outline.centreLine = {{10.0f, 190.0f}};
    const std::vector<std::uint8_t> rgba = HudContent::MapImage(outline, 128);
    ASSERT_EQ(rgba.size(), 128u * 128u * 4u);
    // Pixels are four bytes each, row by row from the top, and only the first byte is tested: (12,
    // 6) reads index (6 * 128 + 12) * 4 = 3120.
    const auto lit = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * 128 + static_cast<std::size_t>(x)) * 4] > 200; };
    // West to east, 10/100 * 128 = 12.8 falls in column 12; from the north edge, 10/200 * 128 =
    // 6.4 falls in row 6. The mirrored pixels below are 127 - 6 = 121 and 127 - 12 = 115.
    EXPECT_TRUE(lit(12, 6)) << "x 10/100 of the width from the west, 10/200 of the height from the top";
    EXPECT_FALSE(lit(12, 121)) << "not mirrored to the south";
    EXPECT_FALSE(lit(115, 6)) << "not mirrored to the east";

    // The generated outlines are the scenes' own corners.
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    engine::InstallSceneFiles();
    const std::vector<drift::content::TrackMapOutline> outlines = drift::content::TrackMapOutlines();
    ASSERT_EQ(outlines.size(), 13u);
    // Scenes count from 1 and the list from 0, so the scene number is asserted before its corners
    // are compared.
    const drift::content::TrackMapOutline& track4 = outlines[3];
    ASSERT_EQ(track4.scene, 4);
    ASSERT_TRUE(drift::content::LoadBareTrackScene("track_4"));
    const engine::GameObject* nw = engine::GameObject::Find("locator_nw");
    const engine::GameObject* se = engine::GameObject::Find("locator_se");
    ASSERT_NE(nw, nullptr);
    ASSERT_NE(se, nullptr);
    // North is the larger z and east the larger x, so the north-west locator gives minX and maxZ
    // and the south-east one the other two.
    EXPECT_NEAR(nw->GetTransform()->Position().x, track4.minX, 1e-2f);
    EXPECT_NEAR(nw->GetTransform()->Position().z, track4.maxZ, 1e-2f);
    EXPECT_NEAR(se->GetTransform()->Position().x, track4.maxX, 1e-2f);
    EXPECT_NEAR(se->GetTransform()->Position().z, track4.minZ, 1e-2f);
    ASSERT_FALSE(track4.centreLine.empty());
}

} // namespace hud_content_generator_test
