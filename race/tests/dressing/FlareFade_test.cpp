/*
 * Checks the colour a flare gets for five placements in front of, beside and behind a camera at
 * the origin. UpdateFlareColor is called directly, so no frame has to run, and the flare's colour
 * is read back at once. The camera is tagged before any flare is made and is shared by all cases.
 */
#include "race/dressing/FlareFade.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"

#include <gtest/gtest.h>

namespace FlareFade_test {

using engine::GameObject;
using engine::Vector3;

using FlareFadeTest = drift::testing::GameTest;

TEST_F(FlareFadeTest, DimWithDepthFullBesideTheViewBlackBehindItOrFacingAway) {
    struct FadeCase {
        const char* label;
        float z;   // the view stands at the origin looking along +z
        float yaw; // 180: the flare looks back at the view
        float grey;
    };
    // With 40 as four strengths, one strength is 10 and 10/40 gives 0.25; at 5 the ratio would be
    // 2, but the grey stays at 1. The flare sits 3 units to the side, so a straight-line distance
    // of about 40.11 would give 0.249 and fail: depth along the view counts.
    const FadeCase cases[] = {
        {"near", 5, 180, 1.0f},          {"four strengths away", 40, 180, 0.25f}, {"beside the view", 0, 180, 1.0f},
        {"behind the view", -5, 180, 0.0f}, {"facing away", 20, 0, 0.0f},
    };
    GameObject* eye = GameObject::Create("camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* flareObject = GameObject::Create("carLensflareReplay");
        auto* flare = flareObject->AddComponent<engine::LensFlare>();
        auto* fade = flareObject->AddComponent<FlareFade>();
        flareObject->GetTransform()->SetPositionAndRotation(Vector3(3, 0, c.z), engine::Quaternion::Euler(0, c.yaw, 0));
        fade->UpdateFlareColor();
        EXPECT_FLOAT_EQ(flare->GetColor().r, c.grey);
        EXPECT_FLOAT_EQ(flare->GetColor().b, c.grey);
        EXPECT_FLOAT_EQ(flare->GetColor().a, 1.0f);
        engine::Object::DestroyImmediate(flareObject);
    }
}

} // namespace FlareFade_test
