#include "race/dressing/ShadowControl.h"

#include "foundation/game/GameUtil.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animation.h"

#include <gtest/gtest.h>

namespace ShadowControl_test {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class ShadowTest : public drift::testing::PlayerCarTest {
protected:
    // The shadow of a car built from the committed templates.
    static GameObject* ShadowOf(carBase* car) {
        // Passes a null car on as a null shadow, so a failed build ends in the caller's assertion
        // and not in a crash here.
        return car ? GameUtil::FindChildByName(car->GetGameObject(), "car_shadow") : nullptr;
    }
    // A car that stays where it is put, in the air: kinematic, and without its driving (which
    // would put it back on a track).
    carController* MakeFloatingCar(const Vector3& at, float yaw = 0.0f) {
        carController* car = MakeCar(at, Quaternion::Euler(0, yaw, 0));
        if (!car) return nullptr;
        car->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        car->SetEnabled(false);
        return car;
    }
    static engine::AnimationState* Clip(GameObject* shadow, const char* name) {
        return shadow->GetComponent<engine::Animation>()->GetState(name);
    }
};

TEST_F(ShadowTest, TheSunAboveFlattensEveryClipAndTheSunBehindOnTheHorizonStretchesItForward) {
    GameObject* sun = GameObject::Create("SUN");
    carController* car = MakeFloatingCar(Vector3(0, 50, 0));
    ASSERT_NE(car, nullptr);
    GameObject* shadow = ShadowOf(car);
    ASSERT_NE(shadow, nullptr);
    Frame();
    ASSERT_NE(shadow->GetComponent<ShadowControl>(), nullptr);
    for (const char* name : {"front", "left", "rear", "right"}) {
        engine::AnimationState* state = Clip(shadow, name);
        ASSERT_NE(state, nullptr) << name;
        EXPECT_EQ(state->Layer(), ShadowControl::kAnimationLayer);
        // Speed zero means that the clips do not play by themselves: they are held as poses, and
        // the sun's direction sets their time and weight.
        EXPECT_EQ(state->Speed(), 0.0f);
        EXPECT_EQ(state->GetWrapMode(), engine::WrapMode::ClampForever);
        EXPECT_TRUE(state->Enabled());
    }

    struct SunCase {
        const char* label;
        Vector3 fromShadow;
        float front[2], rear[2], left[2], right[2]; // normalised time, weight
    };
    // Opposite clips share a full weight: front and rear have 0 + 1 with the sun above and 1 + 0
    // with it behind, left and right 0.5 + 0.5 in the second case. Time rises with the stretch,
    // from 0 overhead to 1 for the front clip when the sun is level behind the car.
    const SunCase cases[] = {
        {"straight above", Vector3(0, 1000, 0), {0, 0}, {0, 1}, {0, 1}, {0, 0}},
        {"behind on the horizon", Vector3(0, 0, -1000), {1, 1}, {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    };
    for (const SunCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Placed relative to the shadow, not the car or the origin, so the direction is exactly
        // the one named in the case.
        sun->GetTransform()->SetPosition(shadow->GetTransform()->Position() + c.fromShadow);
        Frame();
        const auto expect = [&](const char* name, const float (&v)[2]) {
            engine::AnimationState* state = Clip(shadow, name);
            EXPECT_NEAR(state->NormalizedTime(), v[0], 1e-4f) << name;
            EXPECT_NEAR(state->Weight(), v[1], 1e-4f) << name;
        };
        expect("front", c.front);
        expect("rear", c.rear);
        expect("left", c.left);
        expect("right", c.right);
    }
    EXPECT_FALSE(log.Has(engine::LogLevel::Warning, "SUN gameobject missing ... creating fake sun."));
}

TEST_F(ShadowTest, WithoutASunAFakeOneStaysWhereTheShadowFirstWas) {
    carController* car = MakeFloatingCar(Vector3(10, 50, 20));
    ASSERT_NE(car, nullptr);
    // Taken before the first frame, because the expected place of the fake sun is 100 units above
    // this point.
    const Vector3 first = ShadowOf(car)->GetTransform()->Position();
    // Drops messages from building the car, so the final count covers only what the shadow logs.
    log.Clear();
    Frame();
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "SUN gameobject missing ... creating fake sun."));
    GameObject* fake = GameObject::Find("FakeSun");
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->GetTransform()->Position(), first + Vector3(0, 100, 0));
    // Moves the car 290 units along x: a fake sun that followed it would no longer match the first
    // position.
    car->GetTransform()->SetPosition(Vector3(300, 50, 20));
    Frames(3);
    EXPECT_EQ(fake->GetTransform()->Position(), first + Vector3(0, 100, 0));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(ShadowTest, OnTheGroundTheShadowTakesTheCarsPoseAndFlatGroundMakesNoDifference) {
    GameObject::Create("SUN")->GetTransform()->SetPosition(Vector3(0, 300, 0));
    MakeGround();
    carController* car = MakeCar(Vector3(0, 0.6f, 0), Quaternion::Euler(0, 40, 0));
    ASSERT_NE(car, nullptr);
    Frames(60, kStepRealSeconds * 2); // settles on its wheels
    ASSERT_TRUE(car->HasWheelOnGround());
    const engine::Transform* shadow = ShadowOf(car)->GetTransform();
    EXPECT_LT(Vector3::Distance(shadow->Position(), car->GetTransform()->Position()), 1e-4f);
    EXPECT_LT(Quaternion::Angle(shadow->Rotation(), car->GetTransform()->Rotation()), 0.01f);
}

TEST_F(ShadowTest, InTheAirTheShadowLiesOnTheGroundBelowWithTheCarsHeadingOrStaysOverNothing) {
    GameObject::Create("SUN")->GetTransform()->SetPosition(Vector3(0, 300, 0));
    // Turning and tilting are tried one at a time, so a failure points either to the heading or to
    // the ground's slope.
    struct AirCase {
        const char* label;
        float groundPitch; // degrees about x; the ground's top passes through the origin
        float carYaw;
    };
    for (const AirCase& c : {AirCase{"flat ground, car turned", 0, 40}, AirCase{"slope, car straight", 12, 0}}) {
        SCOPED_TRACE(c.label);
        GameObject* ground = GameObject::Create("ground_0001_col");
        ground->SetLayer(10);
        ground->AddComponent<engine::BoxCollider>()->SetSize({400, 2, 400});
        const Quaternion tilt = Quaternion::Euler(c.groundPitch, 0, 0);
        // The box is 2 units thick, so its centre goes 1 unit below the origin along the tilted
        // normal. At 12 degrees that is about (0, -0.978, -0.208), and the top face still passes
        // through the origin.
        ground->GetTransform()->SetPositionAndRotation(tilt * Vector3(0, -1, 0), tilt);
        // Hands the new pose to physics right away, so that queries do not meet the box where it
        // was created.
        engine::Physics::SyncTransforms();
        carController* car = MakeFloatingCar(Vector3(3, 6, 0), c.carYaw);
        ASSERT_NE(car, nullptr);
        Frames(3);
        ASSERT_FALSE(car->HasWheelOnGround());
        const engine::Transform* shadow = ShadowOf(car)->GetTransform();
        // The ground's height under (3, 0): 0 on both (the slope turns about the x axis).
        EXPECT_NEAR(shadow->Position().x, 3.0f, 1e-4f);
        EXPECT_NEAR(shadow->Position().y, ShadowControl::kGroundLift, 1e-3f);
        EXPECT_NEAR(shadow->Position().z, 0.0f, 1e-4f);
        EXPECT_LT(Vector3::Angle(shadow->Up(), tilt * Vector3::up), 0.05f);
        // DeltaAngle compares across the wrap, so a heading read as 359.99 still counts as close
        // to 0.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(shadow->EulerAngles().y, c.carYaw), 0.0f, 0.05f);
        engine::Object::DestroyImmediate(car->GetGameObject());
        // Both grounds pass through the origin, so one left behind could be hit in the next case,
        // or below the high car at the end.
        engine::Object::DestroyImmediate(ground);
    }

    // Over nothing within 100 units the shadow keeps its place.
    carController* car = MakeFloatingCar(Vector3(0, 500, 0));
    ASSERT_NE(car, nullptr);
    engine::Transform* shadow = ShadowOf(car)->GetTransform();
    Frame();
    // Set after the first frame, so start-up cannot overwrite it. With no ground left to hit, the
    // next frames must leave even this arbitrary place alone.
    shadow->SetPosition(Vector3(7, 1, 7));
    Frames(3);
    EXPECT_EQ(shadow->Position(), Vector3(7, 1, 7));
}

TEST_F(ShadowTest, DeviceClassesWithoutDynamicShadowsKeepTheAuthoredMesh) {
    // Set before the car is built, so the choice already holds when the shadow is set up.
    CONST::DEVICE_CLASS = eDeviceClassQvn::SlowDevice;
    ASSERT_FALSE(QUALITY_SPECS::HasDynamicShadow());
    carController* car = MakeFloatingCar(Vector3(0, 50, 0));
    ASSERT_NE(car, nullptr);
    GameObject* shadow = ShadowOf(car);
    ASSERT_NE(shadow, nullptr);
    Frame();
    EXPECT_EQ(shadow->GetComponent<ShadowControl>(), nullptr);
    EXPECT_EQ(shadow->GetComponent<engine::Animation>(), nullptr);
    // No sun was created either, so a shadow control that had started would have left its fake one
    // in the scene.
    EXPECT_EQ(GameObject::Find("FakeSun"), nullptr);
}

} // namespace ShadowControl_test
