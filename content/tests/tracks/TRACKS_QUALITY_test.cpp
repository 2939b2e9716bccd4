/*
 * Checks the texture swap that TRACKS_QUALITY performs on a track's materials for a given device
 * class. Tests build a small scene under one root, call ApplyTrackQuality, then compare the
 * material each renderer ends up with against expected resource paths; two others run the
 * developer check and read its result from the log. The resource root is shared state: the fixture
 * points it at the committed assets, and tests about absent textures redirect it to a temporary
 * folder before they load or swap anything. The captured log is part of the result, so a
 * successful swap must also leave it empty.
 */
#include "content/tracks/TRACKS_QUALITY.h"

#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/CONST.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Cubemap.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tracks_quality_test {

using engine::GameObject;
using engine::LogLevel;
using engine::Material;
using Slot = eMaterialTextureSlot;

namespace fs = std::filesystem;

constexpr const char* kRoadShader = "Tolmek/RoadCubeMap_Mask";
// Indexed by the integer value of the slot, so the order here must follow eMaterialTextureSlot.
// The light map's property is spelled _LightMap although its slot is _Lightmap.
constexpr const char* kSlotProperties[] = {"_MainTex", "_LightMap", "_BlendTex", "_Cube"};

// A track root with renderers made in the test, each with a material of its own name and shader.
class TracksQualityTest : public drift::testing::GameTest {
protected:
    // The base fixture is prepared first, then the assets folder is set, and the root object is
    // created last so that a test can hang renderers under it at once.
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        root = GameObject::Create("rootenv");
    }
    // Resets the resource root after the base has torn down, so a folder chosen inside a test does
    // not carry over to the next one.
    void TearDown() override {
        GameTest::TearDown();
        engine::Resources::SetRoot("");
    }

    // A renderer under the root drawing a new material called `material`. With the road
    // shader every slot exists; without a listed shader only the properties set here exist.
    engine::MeshRenderer* Draw(const std::string& material, const char* shader = kRoadShader,
                               std::vector<const char*> properties = {}) {
        // The object's name is derived from the material's, which lets a test predict the object
        // named in a warning, such as draws_Japan_road_city.
        GameObject* go = GameObject::Create("draws_" + material);
        go->GetTransform()->SetParent(root->GetTransform(), false);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        // The renderer takes ownership of the material through the unique_ptr; the raw pointer
        // kept here is only for naming it and assigning it.
        Material* m = renderer->AdoptMaterial(std::make_unique<Material>(shader));
        m->SetName(material);
        // Setting a null texture still creates the property, so the swap finds a slot to fill
        // although nothing is in it yet.
        for (const char* property : properties) m->SetTexture(property, nullptr);
        renderer->SetSharedMaterial(m);
        return renderer;
    }

    // The resource path of what the slot holds; "" for nothing.
    static std::string PathIn(const Material& material, Slot slot) {
        // The cast relies on the slot being one of the four real ones; passing qty would read past
        // the end of the array.
        const char* property = kSlotProperties[static_cast<int>(slot)];
        // Cube maps have their own getter, so the cube slot cannot go through GetTexture like the
        // other three.
        if (slot == Slot::_Cube) return engine::Resources::PathOf(material.GetCubemap(property));
        return engine::Resources::PathOf(material.GetTexture(property));
    }

    GameObject* root = nullptr;
};

// ---- Every record resolves ----

TEST_F(TracksQualityTest, EveryTextureOfEveryRecordLoadsOnEveryClassAndTrack) {
    // What the swap would load anywhere: the committed texture folders hold it all, so no
    // class logs a missing texture.
    int loads = 0;
    // Tries each pairing of track and class. With tracks 0..12 and classes 0..17, the ranges
    // quoted by the warnings further down, that makes 13 * 18 = 234 pairings, each running through
    // the records of its track.
    for (int track = 0; track < TRACKS_QUALITY::kTrackCount; ++track)
        for (int c = 0; c < TRACKS_QUALITY::kClassCount; ++c) {
            const auto deviceClass = static_cast<eDeviceClassQvn>(c);
            for (const MaterialQuality& record : TRACKS_QUALITY::GetMaterialQuality(track))
                for (int s = 0; s < static_cast<int>(Slot::qty); ++s) {
                    const auto slot = static_cast<Slot>(s);
                    // A slot that is inactive for this class, record and track has no texture to
                    // load, so asking for its path would test nothing.
                    if (!TRACKS_QUALITY::IsSlotActive(deviceClass, record, track, slot)) continue;
                    const std::string path = TRACKS_QUALITY::GetTexturePath(deviceClass, record, track, slot);
                    // The asset type must match the slot: the cube slot loads as a Cubemap, the
                    // others as a Texture.
                    const bool loaded = slot == Slot::_Cube ? engine::Resources::Load<engine::Cubemap>(path) != nullptr
                                                            : engine::Resources::Load<engine::Texture>(path) != nullptr;
                    EXPECT_TRUE(loaded) << "track " << track << " class " << c << " " << record.m_materialName << ": "
                                        << path;
                    ++loads;
                }
        }
    // Without this count the test would also pass if the record lists were empty or no slot were
    // active.
    EXPECT_GT(loads, 0);
    EXPECT_TRUE(log.Messages().empty());
}

// Runs the developer check against the committed assets, where it must report no error and no
// warning, and must log both its opening and its closing line.
TEST_F(TracksQualityTest, TheDeveloperCheckFindsEveryTextureOfTheCommittedFolders) {
    TRACKS_QUALITY::ValidateTextureExistance();
    EXPECT_TRUE(log.Has(LogLevel::Info, "------------VALIDATING TEXTURES......----------"));
    // This message is expected even when all textures are found. It is logged at Exception level,
    // so it does not disturb the Error and Warning counts below.
    EXPECT_TRUE(log.HasContaining(LogLevel::Exception, "Validate texture existance code not addapted to new device."));
    // Matched by containment because the text after "Time:" varies from run to run.
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "------------VALIDATING TEXTURES DONE!----------\nTime:"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(TracksQualityTest, TheDeveloperCheckNamesTrackMaterialAndPathOfAMissingTexture) {
    // An assets folder without textures: every one is reported, and the check runs to its end.
    engine::Resources::SetRoot(DataFolder() + "/assets");
    TRACKS_QUALITY::ValidateTextureExistance();
    // The three samples cover an XLarge main texture, a Large cube map and a Large light map. The
    // track number in the message counts from 0 while file names count from 1, so track=8 goes
    // with track09_LM_Ground.
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "track=0 material=Japan_road_city Cannot find resource : Textures/Tracks/XLarge/Japan_road_city"));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "track=0 material=Japan_road_city Cannot find resource : Textures/Tracks/Large/track01_specular"));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "track=8 material=SF_Road_city02 Cannot find resource : Textures/Tracks/Large/track09_LM_Ground"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "VALIDATING TEXTURES DONE!"));
}

// ---- The swap ----

TEST_F(TracksQualityTest, OnClass12TheRoadMainTextureComesFromXLargeAndItsOtherSlotsFromLarge) {
    // The session's class is set as well as passed to the swap, because GetTrackRoadShader, used
    // for the expected value below, takes no class argument.
    CONST::DEVICE_CLASS = eDeviceClassQvn::AndroidFastLargeDevice;
    engine::MeshRenderer* road = Draw("Japan_road_city");
    Material* original = road->SharedMaterial();
    TRACKS_QUALITY::ApplyTrackQuality(eDeviceClassQvn::AndroidFastLargeDevice, root, 0);

    Material* copy = road->SharedMaterial();
    // An assertion rather than an expectation: if the renderer still drew the original, the checks
    // that follow would be inspecting the wrong material.
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->GetName(), "Japan_road_city");
    EXPECT_EQ(copy->ShaderName(), QUALITY_SPECS::GetTrackRoadShader());
    // Draw gave the material the plain road shader, so the _highp ending proves that the swap
    // replaced the shader on the copy. The literal also pins the value that the previous line only
    // compares with QUALITY_SPECS.
    EXPECT_EQ(copy->ShaderName(), "Tolmek/RoadCubeMap_Mask_highp");
    EXPECT_EQ(PathIn(*copy, Slot::_MainTex), "Textures/Tracks/XLarge/Japan_road_city");
    EXPECT_EQ(PathIn(*copy, Slot::_Lightmap), "Textures/Tracks/Large/track01_LM_ground");
    EXPECT_EQ(PathIn(*copy, Slot::_BlendTex), "Textures/Tracks/Large/Japan_road_City_alpha");
    EXPECT_EQ(PathIn(*copy, Slot::_Cube), "Textures/Tracks/Large/track01_specular");
    // The scene's material is left as it was.
    EXPECT_EQ(original->GetTexture("_MainTex"), nullptr);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(TracksQualityTest, TheTablesChooseTheMainTextureFolderByClassTypeAndTrack) {
    struct FolderCase {
        eDeviceClassQvn deviceClass;
        int track;
        const char* material;
        const char* mainFolder;
    };
    using C = eDeviceClassQvn;
    // The same material can land in different folders. Canyon_Road comes from XLarge for
    // UltraDevice on tracks 3 and 5, while Japan_road_city comes from Large for that same class;
    // SF_Road_city02 on track 8 is XLarge for MetroDevice but Large for AndroidFastLargeDevice.
    const FolderCase cases[] = {
        {C::AndroidFastDevice, 0, "Japan_road_city", "Large"},
        {C::MacOSDevice, 0, "Japan_road_city", "XLarge"},
        {C::UltraDevice, 0, "Japan_road_city", "Large"},
        {C::UltraDevice, 3, "Canyon_Road", "XLarge"}, // only the canyon tracks give class 5 the large road
        {C::UltraDevice, 5, "Canyon_Road", "XLarge"},
        {C::FastDevice_Large, 3, "Canyon_Dirt_Tile", "Large"},
        {C::MetroDevice, 8, "SF_Road_city02", "XLarge"}, // track 09's ground
        {C::AndroidFastLargeDevice, 8, "SF_Road_city02", "Large"},
        {C::MetroDevice, 6, "SF_Road_city02", "XLarge"}, // a road on track 07
        {C::UltraDevice_Large, 12, "track13_ground01", "Large"},
        {C::UltraDevice_Large, 12, "track13_barriers", "Large"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " on track " + std::to_string(c.track) + ", class " +
                     std::to_string(static_cast<int>(c.deviceClass)));
        // Each case starts with a fresh root, so the swap sees only the renderer of this case. The
        // member has to be reassigned before Draw, which parents the new object to it.
        engine::Object::DestroyImmediate(root);
        root = GameObject::Create("rootenv");
        engine::MeshRenderer* renderer = Draw(c.material, kRoadShader);
        TRACKS_QUALITY::ApplyTrackQuality(c.deviceClass, root, c.track);
        const Material* copy = renderer->SharedMaterial();
        // In these cases the texture file bears the material's name, so Canyon_Road on track 3
        // must give Textures/Tracks/XLarge/Canyon_Road.
        EXPECT_EQ(PathIn(*copy, Slot::_MainTex), "Textures/Tracks/" + std::string(c.mainFolder) + "/" + c.material);
        // Secondary slots never come from the extra large folder.
        EXPECT_EQ(PathIn(*copy, Slot::_Lightmap).rfind("Textures/Tracks/Large/", 0), 0u);
        // These two slots may be empty, as not all records name them. The light map check above
        // has no such allowance: an empty path has no Large prefix and would fail.
        for (Slot slot : {Slot::_BlendTex, Slot::_Cube})
            if (const std::string path = PathIn(*copy, slot); !path.empty()) {
                // rfind with start position 0 can match only at the beginning, so a result of 0
                // means the path has this prefix.
                EXPECT_EQ(path.rfind("Textures/Tracks/Large/", 0), 0u) << path;
            }
    }
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(TracksQualityTest, OnClass11EveryTextureOfTheTrackComesFromLarge) {
    // Draws one renderer for each record of track 0, so the swap has to handle the whole table of
    // that track in one call.
    for (const MaterialQuality& record : TRACKS_QUALITY::GetMaterialQuality(0))
        Draw(record.m_materialName, kRoadShader);
    TRACKS_QUALITY::ApplyTrackQuality(eDeviceClassQvn::AndroidFastDevice, root, 0);
    int filled = 0;
    for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>()) {
        const Material* copy = renderer->SharedMaterial();
        for (Slot slot : {Slot::_MainTex, Slot::_Lightmap, Slot::_BlendTex, Slot::_Cube}) {
            const std::string path = PathIn(*copy, slot);
            // A slot the record does not name stays empty because Draw put no texture there; only
            // filled slots are checked and counted.
            if (path.empty()) continue;
            EXPECT_EQ(path.rfind("Textures/Tracks/Large/", 0), 0u) << copy->GetName() << ": " << path;
            ++filled;
        }
    }
    // Every slot the records name: 13 main textures, 9 light maps, 2 blend textures, 2 cube maps.
    EXPECT_EQ(filled, 26);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(TracksQualityTest, AMaterialNameInOtherLetterCaseGetsTheRecordsCopy) {
    engine::MeshRenderer* road = Draw("JAPAN_ROAD_CITY");
    // This shader is not a listed one, so the material has exactly the two properties given here.
    // That is what makes the _BlendTex check at the end meaningful.
    engine::MeshRenderer* props = Draw("japan_PROPS", "Test/Unlisted", {"_MainTex", "_LightMap"});
    TRACKS_QUALITY::ApplyTrackQuality(eDeviceClassQvn::AndroidFastDevice, root, 0);
    // The path uses the record's spelling, while the copy keeps the name from the scene, as the
    // next line shows.
    EXPECT_EQ(PathIn(*road->SharedMaterial(), Slot::_MainTex), "Textures/Tracks/Large/Japan_road_city");
    EXPECT_EQ(road->SharedMaterial()->GetName(), "JAPAN_ROAD_CITY");
    EXPECT_EQ(PathIn(*props->SharedMaterial(), Slot::_MainTex), "Textures/Tracks/Large/Japan_props");
    EXPECT_EQ(PathIn(*props->SharedMaterial(), Slot::_Lightmap), "Textures/Tracks/Large/track01_LM_Props");
    // Not a road: its shader stays, and a property its material lacks is not added.
    EXPECT_EQ(props->SharedMaterial()->ShaderName(), "Test/Unlisted");
    EXPECT_FALSE(props->SharedMaterial()->HasProperty("_BlendTex"));
}

TEST_F(TracksQualityTest, RenderersOfOneMaterialShareOneCopyMadeWithOneSetOfLoads) {
    // The extra large road texture is missing from this assets folder: each load of it warns.
    const fs::path assets = DataFolder() + "/assets";
    // The road shader must remain a listed one under the new root, since Draw is called without
    // properties below and relies on the shader to supply the slots.
    fs::create_directories(assets / "Settings");
    fs::copy_file(fs::path(DRIFT_ASSETS_DIR) / "Settings/Shaders.json", assets / "Settings/Shaders.json");
    fs::create_directories(assets / "Resources/Textures/Tracks/Large");
    // Only the light map, blend texture and cube map are copied. The XLarge main texture that
    // class 12 asks for is absent, so exactly one of the four slots fails to load.
    for (const char* file : {"track01_LM_ground.png", "Japan_road_City_alpha.png", "track01_specular.cubemap"})
        fs::copy_file(fs::path(DRIFT_ASSETS_DIR) / "Resources/Textures/Tracks/Large" / file,
                      assets / "Resources/Textures/Tracks/Large" / file);
    engine::Resources::SetRoot(assets.string());

    // Loaded only after the root has moved. It serves as a recognisable main texture, so that
    // keeping the old one can be told apart from an empty slot.
    engine::Texture* before = engine::Resources::Load<engine::Texture>("Textures/Tracks/Large/track01_LM_ground");
    engine::MeshRenderer* first = Draw("Japan_road_city");
    first->SharedMaterial()->SetTexture("_MainTex", before);
    Material* original = first->SharedMaterial();
    GameObject* second = GameObject::Create("second");
    // Parented to the first renderer's object rather than to the root, so the swap must also reach
    // deeper levels of the hierarchy.
    second->GetTransform()->SetParent(first->GetTransform(), false);
    auto* secondRenderer = second->AddComponent<engine::MeshRenderer>();
    secondRenderer->SetSharedMaterial(original);
    // Left alone: an inactive one and one whose material no record names.
    GameObject* hidden = GameObject::Create("hidden");
    hidden->GetTransform()->SetParent(root->GetTransform(), false);
    hidden->SetActive(false);
    auto* hiddenRenderer = hidden->AddComponent<engine::MeshRenderer>();
    // Uses the very material that is swapped elsewhere, so only the inactive state of its object
    // can explain why it stays unchanged.
    hiddenRenderer->SetSharedMaterial(original);
    engine::MeshRenderer* unlisted = Draw("Some_other_material");
    Material* unlistedMaterial = unlisted->SharedMaterial();

    TRACKS_QUALITY::ApplyTrackQuality(eDeviceClassQvn::AndroidFastLargeDevice, root, 0);
    Material* copy = first->SharedMaterial();
    EXPECT_NE(copy, original);
    EXPECT_EQ(secondRenderer->SharedMaterial(), copy);
    EXPECT_EQ(hiddenRenderer->SharedMaterial(), original);
    EXPECT_EQ(unlisted->SharedMaterial(), unlistedMaterial);
    // The missing main texture: one warning naming the first renderer's object; the slot keeps
    // the scene's texture while the others are filled.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "TRACKS_QUALITY.ApplyTrackQuality: Cannot find texture : Textures/Tracks/XLarge/Japan_road_city "
                        "(material Japan_road_city, object draws_Japan_road_city); _MainTex keeps its texture."));
    EXPECT_EQ(copy->GetTexture("_MainTex"), before);
    EXPECT_EQ(PathIn(*copy, Slot::_Cube), "Textures/Tracks/Large/track01_specular");

    // A second swap makes new copies.
    TRACKS_QUALITY::ApplyTrackQuality(eDeviceClassQvn::AndroidFastLargeDevice, root, 0);
    // The first copy kept the record's name, so it is matched again and copied in turn; sharing
    // between the two renderers must survive that.
    EXPECT_NE(first->SharedMaterial(), copy);
    EXPECT_EQ(secondRenderer->SharedMaterial(), first->SharedMaterial());
}

TEST_F(TracksQualityTest, ATrackIndexOrClassOutOfRangeOrNoRootIsOneWarningAndChangesNothing) {
    struct BadCase {
        // Plain integers, so the table can hold values such as -1, 18 and 40 that name no device
        // class; they are cast at the call.
        int deviceClass;
        int track;
        bool hasRoot;
        const char* warning;
    };
    // The row with class 40 and track 99 fixes the order of the checks: both are out of range, yet
    // only the track is reported.
    const BadCase cases[] = {
        {12, 13, true, "TRACKS_QUALITY.ApplyTrackQuality: track index 13 is out of range 0..12; nothing is changed."},
        {12, -1, true, "TRACKS_QUALITY.ApplyTrackQuality: track index -1 is out of range 0..12; nothing is changed."},
        {18, 0, true, "TRACKS_QUALITY.ApplyTrackQuality: device class 18 is out of range 0..17; nothing is changed."},
        {-1, 0, true, "TRACKS_QUALITY.ApplyTrackQuality: device class -1 is out of range 0..17; nothing is changed."},
        {40, 99, true, "TRACKS_QUALITY.ApplyTrackQuality: track index 99 is out of range 0..12; nothing is changed."},
        {12, 0, false, "TRACKS_QUALITY.ApplyTrackQuality: the root object is missing; nothing is changed."},
    };
    engine::MeshRenderer* road = Draw("Japan_road_city");
    Material* original = road->SharedMaterial();
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.warning);
        // Messages of the previous case would otherwise count towards the limit of one message per
        // call.
        log.Clear();
        TRACKS_QUALITY::ApplyTrackQuality(static_cast<eDeviceClassQvn>(c.deviceClass), c.hasRoot ? root : nullptr,
                                          c.track);
        // Pointer identity is enough here, since a swap that went ahead would have put a copy in
        // place of the original.
        EXPECT_EQ(road->SharedMaterial(), original);
        EXPECT_EQ(log.Messages().size(), 1u);
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.warning));
    }
}

} // namespace tracks_quality_test
