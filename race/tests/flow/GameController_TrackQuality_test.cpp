// The race controller's track texture swap at the race start, on the generated track scenes.

#include "race/flow/GameController.h"

#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS_QUALITY.h"
#include "foundation/game/CONST.h"
#include "race/testing/TrackSceneTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Renderer.h"
#include "engine/text/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_controller_track_quality_test {

using engine::GameObject;
using engine::LogLevel;

// Loads track scenes for a chosen device class and reads back the materials the renderers ended up
// with. A resource path tells the two kinds apart: a material from the scene's files has one, a
// copy made in code has none.
class GameControllerTrackQualityTest : public drift::testing::TrackSceneTest {
protected:
    // Loads the scene on the class; its race controller's creation does the swap.
    GameObject* Load(const std::string& scene, eDeviceClassQvn deviceClass) {
        // Set before the load, because the controller reads the class while it is created inside
        // LoadScene.
        CONST::DEVICE_CLASS = deviceClass;
        // Cleared here so that the log counts after a load belong to that one scene.
        log.Clear();
        engine::SceneManager::LoadScene(scene);
        return GameObject::Find("rootenv");
    }

    static std::vector<engine::Renderer*> Renderers(const GameObject* root) {
        return root->GetComponentsInChildren<engine::Renderer>(false);
    }
    // The record of the track whose material the renderer draws (by name, any letter case).
    static const MaterialQuality* RecordOf(const engine::Material& material, int trackIdx) {
        // The index counts from 0, so scene 1 asks for record list 0. Null means that the track
        // does not list the material and the swap should leave it alone.
        for (const MaterialQuality& record : TRACKS_QUALITY::GetMaterialQuality(trackIdx))
            if (engine::ToLower(record.m_materialName) == engine::ToLower(material.GetName())) return &record;
        return nullptr;
    }
    // Works for textures because they are loaded from files even when the material around them was
    // made in code.
    static std::string MainTexturePath(const engine::Material& material) {
        return engine::Resources::PathOf(material.GetTexture("_MainTex"));
    }
};

TEST_F(GameControllerTrackQualityTest, OnEveryGeneratedTrackTheRaceStartSwapsEveryListedMaterialSilently) {
    constexpr auto kClass = eDeviceClassQvn::AndroidFastLargeDevice; // normal track quality, XLarge roads
    for (int scene = 1; scene <= TRACKS_QUALITY::kTrackCount; ++scene) {
        const std::string name = "track_" + std::to_string(scene);
        SCOPED_TRACE(name);
        GameObject* root = Load(name, kClass);
        ASSERT_NE(root, nullptr);
        // The expected paths below hold for normal quality; a class of another quality would make
        // the comparisons meaningless.
        ASSERT_EQ(QUALITY_SPECS::GetTrackQuality(), QUALITY_SPECS::eTrackQuality::normal);
        int swapped = 0;
        for (engine::Renderer* renderer : Renderers(root)) {
            const engine::Material* material = renderer->SharedMaterial();
            ASSERT_NE(material, nullptr) << renderer->GetGameObject()->GetName();
            const MaterialQuality* record = RecordOf(*material, scene - 1);
            // Renderers with unlisted materials are skipped, which is why the number of swapped
            // ones is checked after the loop.
            if (!record) continue;
            // A copy made in code, not the scene's material file, with the class's main texture.
            EXPECT_EQ(engine::Resources::PathOf(material), "") << material->GetName();
            EXPECT_EQ(MainTexturePath(*material),
                      TRACKS_QUALITY::GetTexturePath(kClass, *record, scene - 1, eMaterialTextureSlot::_MainTex));
            ++swapped;
        }
        // Without this, a scene in which no renderer matches a record would pass with nothing
        // compared.
        EXPECT_GT(swapped, 0);
        // On a failure the first logged text is printed, so the cause can be read from the test
        // output.
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << (log.Messages().empty() ? "" : log.Messages().front().text);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

TEST_F(GameControllerTrackQualityTest, TheRaceStartChoosesTheClassesFoldersAndTheTutorialUsesScene3sRecords) {
    // Makes the name "tutorial" load the file of track 3, so the race start has to choose its
    // records by the scene and not by the number in its name.
    engine::RegisterSceneFileVariant("tutorial", "track_3");
    struct StartCase {
        const char* scene;
        eDeviceClassQvn deviceClass;
        const char* road;        // the first section's road
        const char* mainTexture; // "" when the scene's material stays
        const char* lightMap;
    };
    using C = eDeviceClassQvn;
    // The first two rows differ in the device class alone: the road texture moves from the XLarge
    // to the Large folder, while the light map stays in Large for both.
    const StartCase cases[] = {
        {"track_1", C::AndroidFastLargeDevice, "Japan_road_city", "Textures/Tracks/XLarge/Japan_road_city",
         "Textures/Tracks/Large/track01_LM_ground"},
        {"track_1", C::AndroidFastDevice, "Japan_road_city", "Textures/Tracks/Large/Japan_road_city",
         "Textures/Tracks/Large/track01_LM_ground"},
        // Scene 3's light map, not scene 2's, though both tracks list the material.
        {"tutorial", C::AndroidFastLargeDevice, "Japan_Road_City02", "Textures/Tracks/XLarge/Japan_Road_City02",
         "Textures/Tracks/Large/track03_LM_Ground"},
        // A low-resolution class loads its own scene variant and swaps nothing.
        {"track_1", C::AndroidSlowDevice, "Japan_road_city", "", ""},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " on class " + std::to_string(static_cast<int>(c.deviceClass)));
        GameObject* root = Load(c.scene, c.deviceClass);
        ASSERT_NE(root, nullptr);
        GameObject* road = GameObject::Find("road_01");
        ASSERT_NE(road, nullptr);
        const engine::Material* material = road->GetComponent<engine::Renderer>()->SharedMaterial();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->GetName(), c.road);
        // An empty expectation stands for "not swapped": the material must still have a path, so
        // it is the one from the scene's files.
        if (std::string(c.mainTexture).empty()) {
            EXPECT_NE(engine::Resources::PathOf(material), "");
        } else {
            EXPECT_EQ(engine::Resources::PathOf(material), "");
            EXPECT_EQ(MainTexturePath(*material), c.mainTexture);
            EXPECT_EQ(engine::Resources::PathOf(material->GetTexture("_LightMap")), c.lightMap);
            // Asked after Load, so the expected shader name belongs to the same device class as
            // the swap.
            EXPECT_EQ(material->ShaderName(), QUALITY_SPECS::GetTrackRoadShader());
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << (log.Messages().empty() ? "" : log.Messages().front().text);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

} // namespace game_controller_track_quality_test
