/*
 * Checks what a car looks like once its graphics are set up: which extra parts a device class
 * brings, which materials and textures the parts end up with, and what happens when a texture or
 * part is missing. The tests choose a device with SetDevice and a track through CONST::TRACK_TYPE,
 * build a player car and compare the materials that its renderers share. Comparing the material
 * objects themselves shows that parts use one material and not equal copies. Two further fixtures
 * delete resources from kits of their own, to show that a gap is reported and the rest of the car
 * is still finished.
 */
#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/cars/WHEEL_SPECS.h"
#include "content/tests/cars/CarKitTest.h"
#include "foundation/game/GameUtil.h"
#include "race/dressing/ShaderLightMapProjection.h"
#include "vehicle/driving/carBumper.h"
#include "vehicle/driving/carController.h"

#include "engine/data/Material.h"
#include "engine/data/Texture.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace CAR_SPECS_Graphics_test {

using drift::testing::CarKitTest;
using engine::GameObject;
using engine::LogLevel;

// SharedOf and MainTexturePath pass a missing object, renderer or material on as null or as an
// empty path, so a part that is not there fails a comparison instead of crashing the test.
class CarGraphicsTest : public CarKitTest {
protected:
    static GameObject* Body(GameObject* root) { return GameUtil::FindChildByName(root, "car_body"); }
    static engine::Material* SharedOf(GameObject* object) {
        auto* renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
        return renderer ? renderer->SharedMaterial() : nullptr;
    }
    static std::string MainTexturePath(GameObject* object) {
        engine::Material* material = SharedOf(object);
        engine::Texture* texture = material ? material->GetMainTexture() : nullptr;
        return texture ? texture->ResourcePath() : "";
    }
};

// One device and track with the extras expected for them. Snow is the one extra here that depends
// on the track as well as on the device.
struct QualityCase {
    eDeviceClassQvn device;
    eTrack track;
    bool coneLight, bumpers, projection, skidmarks, snow;
};

TEST_F(CarGraphicsTest, WhatTheDeviceClassAdds) {
    // The rows separate the two conditions for snow: alps1 has it on the fast device but not on
    // the medium Android one, and the fast device has none on japan1.
    const std::vector<QualityCase> cases = {
        {eDeviceClassQvn::SlowDevice, eTrack::alps1, false, false, false, false, false},
        {eDeviceClassQvn::FastDevice, eTrack::alps1, true, true, true, true, true},
        {eDeviceClassQvn::FastDevice, eTrack::japan1, true, true, true, true, false},
        {eDeviceClassQvn::AndroidMediDevice, eTrack::alps1, true, true, true, true, false},
        {eDeviceClassQvn::AndroidSlowDevice, eTrack::japan1, false, false, false, false, false},
    };
    for (const QualityCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.device));
        SCOPED_TRACE(static_cast<int>(c.track));
        SetDevice(c.device);
        CONST::TRACK_TYPE = c.track;
        log.Clear();
        GameObject* root = CAR_SPECS::CreatePlayerCarObject();
        GameObject* body = Body(root);
        ASSERT_NE(body, nullptr);

        EXPECT_EQ(Child(root, "lightcone") != nullptr, c.coneLight);
        // Without the cone light, headbeams moves from car_body up to the root; with it, the beams
        // stay under the body. Checking both places shows that they are moved and not copied.
        EXPECT_EQ(Child(root, "headbeams") != nullptr, !c.coneLight);
        EXPECT_EQ(Child(body, "headbeams") != nullptr, c.coneLight);

        // Taken from the finished body and used as the reference for the bumpers and the first
        // light-map material below.
        engine::Material* bodyMaterial = SharedOf(body);
        GameObject* front = Child(body, carBumper::FRONTBUMPERNAME);
        GameObject* rear = Child(body, carBumper::REARBUMPERNAME);
        EXPECT_EQ(front != nullptr && rear != nullptr, c.bumpers);
        if (c.bumpers) {
            // Front and rear go through the same checks; holder == rear selects the values that
            // differ.
            for (GameObject* holder : {front, rear}) {
                EXPECT_EQ(holder->GetLayer(), 20);
                auto* bumper = holder->GetComponent<carBumper>();
                ASSERT_NE(bumper, nullptr);
                EXPECT_EQ(bumper->m_isBackBumper, holder == rear);
                EXPECT_EQ(bumper->m_car.Get(), root->GetComponent<carController>());
                ASSERT_NE(bumper->GetBumperMesh(), nullptr);
                // The builder hangs the bumper mesh under the new holder, so moving the holder
                // carries the mesh along. The mesh still shares the body's material, so new paint
                // reaches it too.
                EXPECT_EQ(bumper->GetBumperMesh()->GetTransform()->GetParent(), holder->GetTransform());
                EXPECT_EQ(SharedOf(bumper->GetBumperMesh()), bodyMaterial);
                // Forward is +z, so the front bumper rests at 2.1 and the rear one at -2.1, both
                // 0.4 above the body's origin.
                EXPECT_EQ(bumper->RestPosition(), engine::Vector3(0, 0.4f, holder == rear ? -2.1f : 2.1f));
                EXPECT_EQ(bumper->GetLeftNode()->GetGameObject()->GetName(),
                          holder == rear ? "bumper_RL" : "bumper_FL");
                EXPECT_EQ(bumper->GetRightNode()->GetGameObject()->GetName(),
                          holder == rear ? "bumper_RR" : "bumper_FR");
            }
        } else {
            // The meshes still wear the new body material, where the template put them.
            for (const char* name : {"front_bumper_mesh", "rear_bumper_mesh"}) {
                GameObject* mesh = Child(body, name);
                ASSERT_NE(mesh, nullptr);
                EXPECT_EQ(SharedOf(mesh), bodyMaterial);
                EXPECT_EQ(mesh->GetComponent<carBumper>(), nullptr);
            }
            // The corner nodes stay where the template has them when no bumper takes them over.
            EXPECT_EQ(GameUtil::FindChildByName(root, "bumper_FL")->GetTransform()->GetParent(), body->GetTransform());
        }

        auto* projection = body->GetComponent<ShaderLightMapProjection>();
        EXPECT_EQ(projection != nullptr, c.projection);
        // Without a projection nobody looks for the track's light map.
        EXPECT_EQ(log.Has(LogLevel::Warning, "MISSING LIGHTMAP DATA NAMED _Script_LMw IN MAP"), c.projection);
        if (projection) {
            EXPECT_EQ(projection->listenForObjectNamed, "_Script_LMw");
            ASSERT_EQ(projection->arMaterials.size(), 3u); // body, wheels, windows: no spoiler
            // The order is fixed: body, wheels, windows, and then a spoiler if there is one. These
            // are the shared materials, so a light map set on them reaches each renderer that uses
            // them.
            EXPECT_EQ(projection->arMaterials[0].Get(), bodyMaterial);
            EXPECT_EQ(projection->arMaterials[1].Get(), SharedOf(GameUtil::FindChildByName(root, "wheel_FL_mesh")));
            EXPECT_EQ(projection->arMaterials[2].Get(), SharedOf(GameUtil::FindChildByName(root, "windows_mesh")));
        }
        EXPECT_EQ(Child(root, "Skidmarks") != nullptr, c.skidmarks);
        EXPECT_EQ(Child(root, "tireSnow_offtrack") != nullptr, c.snow);
        EXPECT_EQ(Child(root, "tireSnow2_offtrack") != nullptr, c.snow);
        // Take the car away before the next row, which builds another one on a different device.
        engine::Object::DestroyImmediate(root);
    }
}

TEST_F(CarGraphicsTest, ASpoilerJoinsTheLightMapMaterials) {
    SetDevice(eDeviceClassQvn::FastDevice);
    // The player builder has no costume argument; it reads the costume saved for the car type, so
    // this must come before the build. The last field is the spoiler.
    CAR_CUSTOMIZATION::SetCarCostume(eCarType::car_mizuchi_srz, CarCostume{0, 0, 0, 0, 0, 2});
    GameObject* root = CAR_SPECS::CreatePlayerCarObject();
    auto* projection = Body(root)->GetComponent<ShaderLightMapProjection>();
    ASSERT_NE(projection, nullptr);
    ASSERT_EQ(projection->arMaterials.size(), 4u);
    GameObject* spoiler = GameUtil::FindChildByName(root, "spoiler");
    ASSERT_NE(spoiler, nullptr);
    // The spoiler comes fourth, after the three materials that a car without one has.
    EXPECT_EQ(projection->arMaterials[3].Get(), SharedOf(spoiler));
    EXPECT_EQ(SharedOf(spoiler)->ShaderName(), QUALITY_SPECS::GetSpoilerShader(false));
    // The spoiler is mounted on a node of the body template, which decides where it sits.
    EXPECT_EQ(spoiler->GetTransform()->GetParent()->GetGameObject()->GetName(), "spoiler_position");
}

// The track objects exist before the car here, so the projection has to look for them itself when
// the car is built and cannot rely on being told later.
TEST_F(CarGraphicsTest, TheLightMapReachesCarsBuiltAfterTheTrackBroadcast) {
    SetDevice(eDeviceClassQvn::FastDevice);
    // This must be the name the projection listens for, or the car would log the warning about
    // missing light-map data.
    GameObject* track = GameObject::Create("_Script_LMw");
    track->AddComponent<ShaderLightMapData>();
    // The two markers span the area that the light map covers. The start becomes _WorldPos, and
    // the difference becomes _WorldSize: 300 - (-100) = 400 along x and 150 - (-50) = 200 along z.
    GameObject::Create("Loc_LMw_Start")->GetTransform()->SetPosition(engine::Vector3(-100, 0, -50));
    GameObject::Create("Loc_LMw_End")->GetTransform()->SetPosition(engine::Vector3(300, 0, 150));
    GameObject* root = CAR_SPECS::CreatePlayerCarObject();
    EXPECT_FALSE(log.Has(LogLevel::Warning, "MISSING LIGHTMAP DATA NAMED _Script_LMw IN MAP"));
    // Goes over all the materials of the projection, so wheels and windows must have received the
    // map and its area as well as the body.
    for (const auto& handle : Body(root)->GetComponent<ShaderLightMapProjection>()->arMaterials) {
        const engine::Material* material = handle.Get();
        ASSERT_NE(material, nullptr);
        ASSERT_NE(material->GetTexture("_LightTex"), nullptr);
        EXPECT_EQ(material->GetTexture("_LightTex")->ResourcePath(), "Textures/Tracks/Large/track01_carlightmap");
        EXPECT_EQ(material->GetVector("_WorldPos"), engine::Vector4(-100, 0, -50, 0));
        EXPECT_EQ(material->GetVector("_WorldSize"), engine::Vector4(400, 0, 200, 0));
    }
}

// The trim and the lights have materials of their own beside the main body material, and each must
// end up with a texture from the right quality folder.
TEST_F(CarGraphicsTest, LaterBodyAndLightMaterialsGetTheirTexturesPastTheWindows) {
    struct FixCase {
        eDeviceClassQvn device;
        const char* lights; // the light material's main texture after the whole build
    };
    // Medium main and lights textures on the slow device; Large lights, left by the costume
    // pass, where the cone light leaves the body's lights alone.
    const std::vector<FixCase> cases = {
        {eDeviceClassQvn::SlowDevice, "Textures/Cars/Medium/car01_default_lights"},
        {eDeviceClassQvn::FastDevice, "Textures/Cars/Large/car01_default_lights"},
    };
    for (const FixCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.device));
        SetDevice(c.device);
        GameObject* root = CAR_SPECS::CreatePlayerCarObject();
        GameObject* body = Body(root);
        // The folder is asked for after SetDevice, since it depends on the device class; the
        // expected path is then built around it.
        const std::string main = QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::main, false);
        EXPECT_EQ(MainTexturePath(GameUtil::FindChildByName(body, "trim")),
                  "Textures/Cars/" + main + "/car01_default_trim");
        // Searched from the root and not from the body, because the slow device moves headbeams
        // out of car_body.
        EXPECT_EQ(MainTexturePath(GameUtil::FindChildByName(root, "headbeams")), c.lights);
        // The window material is textured by its own step.
        EXPECT_EQ(MainTexturePath(GameUtil::FindChildByName(body, "windows_mesh")),
                  "Textures/Windows/" +
                      QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::window, false) +
                      "/car_windows");
        engine::Object::DestroyImmediate(root);
    }
}

// A track without its sphere map, in a kit of its own.
class CarGraphicsNoSphereMapTest : public CarGraphicsTest {
protected:
    std::string KitName() const override { return "no sphere map"; }
    // The base set-up writes the kit, so it has to run before anything can be deleted. The map is
    // removed from every quality folder, so it is missing whichever folder the device picks.
    void SetUp() override {
        CarGraphicsTest::SetUp();
        for (const std::string& folder : drift::testing::CarKit::Folders())
            std::filesystem::remove(Kit().Folder() + "/Resources/Textures/Tracks/" + folder + "/track04_spheremap.png");
    }
};

TEST_F(CarGraphicsNoSphereMapTest, OnlyTheBodyLosesItsSphereMap) {
    SetDevice(eDeviceClassQvn::SlowDevice); // a car shader with "EnvMap"
    CONST::TRACK_TYPE = eTrack::canyon1;
    // Makes sure that this track really asks for the deleted file. With another name the test
    // would no longer cover a missing map.
    ASSERT_EQ(TRACKS::GetCarSphereMapName(eTrack::current), "track04_spheremap");
    // Fits spoiler 1, so that there is a spoiler material to compare with the body.
    CAR_CUSTOMIZATION::SetCarCostume(eCarType::car_mizuchi_srz, CarCostume{0, 0, 0, 0, 0, 1});
    GameObject* root = CAR_SPECS::CreatePlayerCarObject();
    GameObject* body = Body(root);
    // The environment texture that the template materials start with. The body's is replaced by
    // the failed load and ends as null, while windows and spoiler keep theirs.
    const engine::Texture* templateEnv = engine::Resources::Load<engine::Texture>("Textures/Kit/template_env");
    EXPECT_EQ(SharedOf(body)->GetTexture("_EnvMap"), nullptr);
    EXPECT_EQ(SharedOf(GameUtil::FindChildByName(body, "windows_mesh"))->GetTexture("_EnvMap"), templateEnv);
    EXPECT_EQ(SharedOf(GameUtil::FindChildByName(body, "spoiler"))->GetTexture("_EnvMap"), templateEnv);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Invalid sphereMap path :Textures/Tracks/Lowres/track04_spheremap"));
}

} // namespace CAR_SPECS_Graphics_test

namespace CAR_SPECS_Graphics_test {

// Resources missing on purpose, in a kit of its own: the cube map of canyon2, the blend
// textures of car_rohr_turbo and the windows of car_hydra_gsr.
class CarGraphicsMissingTest : public CarGraphicsTest {
protected:
    std::string KitName() const override { return "missing graphics"; }
    // car_hydra_gsr is not listed because SetUp writes it by hand, without its windows.
    std::vector<eCarType> Cars() const override { return {eCarType::car_mizuchi_srz, eCarType::car_rohr_turbo}; }
    void SetUp() override {
        CarGraphicsTest::SetUp();
        // Three separate gaps, each met by a different car or track in the table, so that a row
        // shows just the warning for its own gap.
        Kit().WriteBody(eCarType::car_hydra_gsr, eCarStage::stage_default, {{"windows_mesh"}});
        for (const std::string& folder : drift::testing::CarKit::Folders()) {
            std::filesystem::remove(Kit().Folder() + "/Resources/Textures/Tracks/" + folder + "/" +
                                    TRACKS::GetCarCubeMapName(eTrack::canyon2) + ".cubemap");
            // car04 is the file prefix of car_rohr_turbo; its other textures stay in place.
            std::filesystem::remove(Kit().Folder() + "/Resources/Textures/Cars/" + folder + "/car04_default_alpha.png");
        }
    }
};

struct MissingCase {
    eCarType car;
    eTrack track;
    eDeviceClassQvn device;
    std::vector<std::string> warnings; // without "Renderer problem..." and the light-map warning
};

TEST_F(CarGraphicsMissingTest, AMissingResourceIsNamedAndTheRestGoesOn) {
    const std::string canyon2Cube = TRACKS::GetCarCubeMapName(eTrack::canyon2);
    // The first two rows differ only in the device. The fast one uses a cube-map shader and warns;
    // the slow one does not need the map, so its list is empty. The last two rows use japan1,
    // whose cube map was not deleted.
    const std::vector<MissingCase> cases = {
        // A cube-map car shader warns; the wheel and window shaders without "_Cube" do not look.
        {eCarType::car_mizuchi_srz,
         eTrack::canyon2,
         eDeviceClassQvn::FastDevice,
         {"Invalid cubemapTexture path :Textures/Tracks/Large/" + canyon2Cube}},
        // A sphere-map car shader does not mind a missing cube map.
        {eCarType::car_mizuchi_srz, eTrack::canyon2, eDeviceClassQvn::SlowDevice, {}},
        {eCarType::car_rohr_turbo, eTrack::japan1, eDeviceClassQvn::SlowDevice, {"Invalid blend texture!"}},
        {eCarType::car_hydra_gsr, eTrack::japan1, eDeviceClassQvn::SlowDevice, {"Cannot find windows in car_body"}},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(std::string(CarTypeName(c.car)) + " on " + std::string(TrackTypeName(c.track)));
        SetDevice(c.device);
        CONST::TRACK_TYPE = c.track;
        CONST::CAR_TYPE = c.car;
        log.Clear();
        GameObject* root = CAR_SPECS::CreatePlayerCarObject();
        std::vector<std::string> warnings;
        // The light-map warning is expected on the fast device, as this scene has no track object
        // for the projection to find. It says nothing about the gap under test and is left out.
        for (const std::string& text : Messages(LogLevel::Warning))
            if (!text.starts_with("Renderer problem...") && text != "MISSING LIGHTMAP DATA NAMED _Script_LMw IN MAP")
                warnings.push_back(text);
        EXPECT_EQ(warnings, c.warnings);
        // The body must still have the car shader of the device, which shows that the build went
        // on past the missing resource.
        EXPECT_EQ(SharedOf(Body(root))->ShaderName(), QUALITY_SPECS::GetCarShader());
        engine::Object::DestroyImmediate(root);
    }
}

} // namespace CAR_SPECS_Graphics_test
