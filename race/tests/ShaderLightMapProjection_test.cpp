/*
 * Checks two effects that depend on scene objects: the light map projection, which copies a
 * track's extent into car materials, and the flare fade, which dims replay lens flares. The
 * projection tests go through the notification of ShaderLightMapData, the flare test calls the
 * colour update directly.
 */
#include "race/ShaderLightMapProjection.h"

#include "race/FlareFade.h"
#include "race/ShaderLightMapData.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"

#include <gtest/gtest.h>

#include <memory>

namespace ShaderLightMapProjection_test {

class LightMapTest : public drift::testing::GameTest {
protected:
    void TearDown() override {
        // The listeners are held in static state, which would otherwise carry over into the next
        // test.
        ShaderLightMapData::ResetForTesting();
        GameTest::TearDown();
    }
};

TEST_F(LightMapTest, OnlyTheNamedTrackObjectReachesTheMaterials) {
    engine::Material material("Tolmek/TexLMw_EnvMap_ColorMask");
    auto* projection = engine::GameObject::Create("car_body")->AddComponent<ShaderLightMapProjection>();
    projection->listenForObjectNamed = "_Script_LMw";
    projection->arMaterials.emplace_back(&material);
    // The markers' x and z become the material's x and y: the start gives (10, 20) and the size is
    // (30 - 10, 60 - 20) = (20, 40). The end marker's height of 5 must not show up anywhere.
    engine::GameObject::Create("Loc_LMw_Start")->GetTransform()->SetPosition(engine::Vector3(10, 0, 20));
    engine::GameObject::Create("Loc_LMw_End")->GetTransform()->SetPosition(engine::Vector3(30, 5, 60));

    // This name begins with the awaited one, so a comparison by prefix would already fill the
    // material here.
    engine::GameObject::Create("_Script_LMw_old")->AddComponent<ShaderLightMapData>()->NotifyObjectListeners();
    EXPECT_EQ(material.GetVector("_WorldPos"), engine::Vector4(0, 0, 0, 0));
    engine::GameObject::Create("_Script_LMw")->AddComponent<ShaderLightMapData>()->NotifyObjectListeners();
    EXPECT_EQ(material.GetVector("_WorldPos"), engine::Vector4(10, 20, 0, 0));
    EXPECT_EQ(material.GetVector("_WorldSize"), engine::Vector4(20, 40, 0, 0));
    engine::Object::DestroyImmediate(projection->GetGameObject()); // unsubscribes before the material goes
}

TEST_F(LightMapTest, ReplayFlaresDimWithDistanceAndBlackOutFacingAway) {
    engine::GameObject* eye = engine::GameObject::Create("camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    engine::GameObject* flareObject = engine::GameObject::Create("carLensflareReplay");
    auto* flare = flareObject->AddComponent<engine::LensFlare>();
    auto* fade = flareObject->AddComponent<FlareFade>();
    struct FadeCase {
        float z;
        float yaw; // 180: the flare looks back at the camera
        float grey;
    };
    // The last flare is nearer than the second yet must be black, so its 0 comes from the
    // direction it faces and not from the distance.
    for (const FadeCase& c : {FadeCase{5, 180, 1.0f}, FadeCase{40, 180, 0.25f}, FadeCase{20, 0, 0.0f}}) {
        SCOPED_TRACE(c.z);
        flareObject->GetTransform()->SetPosition(engine::Vector3(3, 0, c.z));
        flareObject->GetTransform()->SetRotation(engine::Quaternion::Euler(0, c.yaw, 0));
        // Called by hand with no frame in between, so the colour follows from the pose just set.
        fade->UpdateFlareColor();
        EXPECT_FLOAT_EQ(flare->GetColor().r, c.grey);
        EXPECT_FLOAT_EQ(flare->GetColor().g, c.grey);
    }
}

} // namespace ShaderLightMapProjection_test
