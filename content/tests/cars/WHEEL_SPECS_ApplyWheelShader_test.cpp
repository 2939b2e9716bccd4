/*
 * Runs WHEEL_SPECS::ApplyWheelShader on cars built from the test kit and reads the outcome back
 * from the material it returns, the wheel renderers and the captured log. The device class, the
 * track and the showroom flag are the inputs that select the shader and the texture folders, so
 * each test sets the switches it depends on before the call. Two fixtures swap in a wheel shader
 * without a colour mask to show which properties are then left alone. Cars that a test does not
 * destroy itself go in the fixture's TearDown.
 */
#include "content/tracks/TRACKS.h"
#include "content/cars/WHEEL_SPECS.h"
#include "content/tests/cars/CarKitTest.h"
#include "foundation/game/GameUtil.h"

#include "engine/data/Cubemap.h"
#include "engine/data/Material.h"
#include "engine/data/Texture.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace WHEEL_SPECS_ApplyWheelShader_test {

using drift::testing::CarKitTest;
using engine::GameObject;
using engine::LogLevel;

// Expected "_MaskColor" wherever the call leaves the template's colour alone. It differs from
// wheel colour zero (0.5 grey), so falling back to that colour instead of keeping the template's
// would fail the comparison.
const engine::Color kTemplateMask{0.1f, 0.2f, 0.3f, 1.0f};

class WheelShaderTest : public CarKitTest {
protected:
    // Makes a fresh car from the default body that SetUp wrote into the kit. It depends on the
    // Resources root SetUp has set, so it can only be called from within a test.
    GameObject* Car() {
        return engine::Object::Instantiate(engine::Resources::Load<GameObject>("Prefabs/InGame/Cars/car01_default"));
    }
    // A missing texture reads as an empty path, so a row can expect "no texture" with "" and a
    // null pointer shows up as a failed comparison instead of a crash.
    static std::string PathOf(const engine::Texture* texture) { return texture ? texture->ResourcePath() : ""; }
    static std::string PathOf(const engine::Cubemap* cube) { return cube ? cube->ResourcePath() : ""; }
};

// One call and its expected outcome. The wheel index counts from zero while the texture names
// count from one, so wheel 41 expects "wheel42". An empty cube means that the material must have
// no cube map, and warnings is the complete list expected from one call.
struct WheelCase {
    int wheel, wheelColor;
    bool isShowroom;
    const char* mainTex;
    const char* maskTex;
    engine::Color maskColor;
    const char* cube;
    std::vector<std::string> warnings;
};

TEST_F(WheelShaderTest, OneNewMaterialForTheFourWheels) {
    SetDevice(eDeviceClassQvn::SlowDevice); // wheels Medium in a race, showroom cube maps Medium
    // Colour 22 is the last in the table of 23. Colours 23 and -1 lie just outside it on either
    // side: the wheel textures are still applied, but the template's mask colour stays and one
    // warning is logged. Only the showroom row expects a cube map.
    const std::vector<WheelCase> cases = {
        {0,
         3,
         false,
         "Textures/Wheels/Medium/wheel01",
         "Textures/Wheels/Medium/wheel01_mask",
         WHEEL_SPECS::GetWheelColor(3),
         "",
         {}},
        {41,
         22,
         false,
         "Textures/Wheels/Medium/wheel42",
         "Textures/Wheels/Medium/wheel42_mask",
         WHEEL_SPECS::GetWheelColor(22),
         "",
         {}},
        {5,
         23,
         false,
         "Textures/Wheels/Medium/wheel06",
         "Textures/Wheels/Medium/wheel06_mask",
         kTemplateMask,
         "",
         {"Wheel color index [23] > length:23"}},
        {5,
         -1,
         false,
         "Textures/Wheels/Medium/wheel06",
         "Textures/Wheels/Medium/wheel06_mask",
         kTemplateMask,
         "",
         {"Wheel color index [-1] > length:23"}},
        {7,
         1,
         true,
         "Textures/Wheels/Medium/wheel08",
         "Textures/Wheels/Medium/wheel08_mask",
         WHEEL_SPECS::GetWheelColor(1),
         "Textures/CubeMaps/Medium/carselect_cubemap",
         {}},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.wheel);
        SCOPED_TRACE(c.wheelColor);
        GameObject* car = Car();
        // Cleared after the car is made, so that neither loading it nor an earlier row adds to the
        // warnings compared below.
        log.Clear();
        CarCostume costume;
        costume.wheel = c.wheel;
        costume.wheelColor = c.wheelColor;
        engine::Material* m = WHEEL_SPECS::ApplyWheelShader(*car, eCarType::car_mizuchi_srz, c.isShowroom, costume);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->ShaderName(), QUALITY_SPECS::GetWheelShader(c.isShowroom));
        // Compares pointers, not contents: the wheels must share the very material that was
        // returned, so a later change to it shows on all of them.
        for (const std::string_view name : CAR_SPECS::arWheelNames)
            EXPECT_EQ(GameUtil::FindChildByName(car, name)->GetComponent<engine::Renderer>()->SharedMaterial(), m);
        EXPECT_EQ(PathOf(m->GetMainTexture()), c.mainTex);
        EXPECT_EQ(PathOf(m->GetTexture("_ColorMaskTex")), c.maskTex);
        EXPECT_EQ(m->GetColor("_MaskColor"), c.maskColor);
        EXPECT_EQ(PathOf(m->GetCubemap("_Cube")), c.cube);
        // Compares the whole list, so an extra warning fails as well. It has to come before the
        // second ApplyWheelShader call below, which would log the warnings of rows 23 and -1
        // again.
        EXPECT_EQ(Messages(LogLevel::Warning), c.warnings);
        // Each call makes a material of its own.
        EXPECT_NE(WHEEL_SPECS::ApplyWheelShader(*car, eCarType::car_mizuchi_srz, c.isShowroom, costume), m);
        engine::Object::DestroyImmediate(car);
    }
}

// With no wheel to dress, the call returns null and logs a single warning that names both the
// object and the car type, instead of making a material nobody uses.
TEST_F(WheelShaderTest, ACarWithoutWheelsKeepsItsLook) {
    GameObject* bare = GameObject::Create("bare");
    EXPECT_EQ(WHEEL_SPECS::ApplyWheelShader(*bare, eCarType::car_mizuchi_srz, false, CarCostume{}), nullptr);
    EXPECT_EQ(Messages(LogLevel::Warning),
              std::vector<std::string>{"WHEEL_SPECS.ApplyWheelShader: bare of car car_mizuchi_srz has no wheel mesh "
                                       "with a material; the wheels keep their look."});
}

// The slow device's race wheel shader and the showroom's, without "_ColorMaskTex".
class MaskFreeRaceWheelTest : public WheelShaderTest {
protected:
    // Has to name the shader that a race on SlowDevice picks, or the test below would run on a
    // shader that still has its mask. The name is also part of the key of the shared kits, so this
    // fixture gets a kit of its own and leaves the standard one unchanged.
    std::string MaskFreeShader() const override { return "Tolmek/Wheels/AmbientCol_ColorMask"; }
};
class MaskFreeShowroomWheelTest : public WheelShaderTest {
protected:
    std::string MaskFreeShader() const override { return "Tolmek/Wheels/ColorMask_Cube"; }
};

// Colour 4 is within 0..22, so the template colour surviving here is due to the shader having no
// "_ColorMaskTex", not to a rejected index. The track supplies the ambient colour, the cube map
// from the Medium folder and the sphere map from Lowres.
TEST_F(MaskFreeRaceWheelTest, NoMaskColourWithoutAColourMaskEvenForAValidColour) {
    SetDevice(eDeviceClassQvn::SlowDevice);
    CONST::TRACK_TYPE = eTrack::alps3;
    CarCostume costume;
    costume.wheelColor = 4;
    engine::Material* m = WHEEL_SPECS::ApplyWheelShader(*Car(), eCarType::car_mizuchi_srz, false, costume);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetColor("_MaskColor"), kTemplateMask);
    EXPECT_EQ(m->GetTexture("_ColorMaskTex"), nullptr);
    EXPECT_EQ(m->GetColor("_AmbColor"), TRACKS::GetTrackSpec(eTrack::alps3).m_ambiantColor);
    EXPECT_EQ(PathOf(m->GetCubemap("_Cube")), "Textures/Tracks/Medium/" + TRACKS::GetCarCubeMapName(eTrack::alps3));
    EXPECT_EQ(PathOf(m->GetTexture("_EnvMap")), "Textures/Tracks/Lowres/" + TRACKS::GetCarSphereMapName(eTrack::alps3));
}

// The cube map follows the device class, Large here against Medium on SlowDevice, while the sphere
// map comes from Lowres on both. The track must be set even for the showroom, because the sphere
// map and the ambient colour are still taken from it.
TEST_F(MaskFreeShowroomWheelTest, TheShowroomHasItsOwnCubeMapButTheTracksSphereMapAndAmbience) {
    SetDevice(eDeviceClassQvn::FastDevice);
    CONST::TRACK_TYPE = eTrack::sanfrancisco2;
    engine::Material* m = WHEEL_SPECS::ApplyWheelShader(*Car(), eCarType::car_mizuchi_srz, true, CarCostume{});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(PathOf(m->GetCubemap("_Cube")), "Textures/CubeMaps/Large/carselect_cubemap");
    EXPECT_EQ(PathOf(m->GetTexture("_EnvMap")),
              "Textures/Tracks/Lowres/" + TRACKS::GetCarSphereMapName(eTrack::sanfrancisco2));
    EXPECT_EQ(m->GetColor("_AmbColor"), TRACKS::GetTrackSpec(eTrack::sanfrancisco2).m_ambiantColor);
    // The absent colour mask is an accepted case and passes without a warning.
    EXPECT_TRUE(Messages(LogLevel::Warning).empty());
}

} // namespace WHEEL_SPECS_ApplyWheelShader_test
