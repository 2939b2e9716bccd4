/*
 * Tests how carBase sets up and drives a player car's wheels, steer columns, burnout and lights. A
 * test usually builds a car with MakeCar, adjusts device class, car type or part names while the
 * set-up is still pending, and lets the first step run that set-up. It then calls operations such
 * as UpdateWheels directly and reads the result from transforms, materials, contact flags or the
 * log. The device class, car type, clock and log are shared state, so tables that need a new car
 * for each case call Restart first and choose their settings afterwards.
 */
#include "vehicle/driving/carBase.h"

#include "content/cars/CAR_SPECS.h"
#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/GameUtil.h"
#include "race/dressing/FlareFade.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace carBase_Parts_test {

using drift::testing::PlayerCarTest;
using engine::Quaternion;
using engine::Vector3;
using SuspensionQuality = QUALITY_SPECS::eSuspensionQualityType;

// These index wheelT and wheelColliders and are also cast to eCarWheel, so their order has to
// match that enum: GetWheelName(FL) must name the wheel held in wheelT[FL].
constexpr int FL = 0, FR = 1, RL = 2, RR = 3;
// The wheel-collider templates: radius and suspension distance.
constexpr float kRadius = 0.33f;
constexpr float kSuspension = 0.3f;
// Ground rays against a box carry an error that grows with its size; a small box keeps it
// under a millimetre.
constexpr float kGroundHalfSize = 5.0f;
// Two millimetres, which leaves room for the ray error above plus rounding in the rotated
// transforms.
constexpr float kTolerance = 2e-3f;

// Compares axis by axis, so a failure shows which coordinate is off. The total distance may
// slightly exceed kTolerance when several axes err together.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

/// The signed turn about the local x axis from `before` to `after`, in degrees.
float TurnAboutX(const Quaternion& before, const Quaternion& after) {
    float angle = 0.0f;
    Vector3 axis;
    (Quaternion::Inverse(before) * after).ToAngleAxis(angle, axis);
    // The same turn can come back in two forms: -11.5 degrees may be 348.5 about +x or 11.5 about
    // -x. The first is folded here and the second by the sign of the axis, and both give -11.5.
    // Turns beyond half a circle cannot be told apart: 200 degrees would read as -160, so callers
    // must keep one update below 180.
    if (angle > 180.0f) angle -= 360.0f;
    return axis.x < 0.0f ? -angle : angle;
}

// Adds the helpers shared by the tests below to PlayerCarTest. The set-up of a car does not run in
// MakeCar but in the first step after it, and several tests use that gap to record or rename
// parts.
class CarPartsTest : public PlayerCarTest {
protected:
    /// A clean runtime with the race clock and a race in `state`, for the next case of a table.
    void Restart(GameState state = GameState::GameRunning) {
        // Everything below is rebuilt on the emptied runtime, so the reset has to come first.
        // Pointers to cars, grounds or shaders from the previous case must not be used after it.
        engine::Runtime::Get().Reset();
        CarData::ResetForTesting(); // its wheel-collider templates went with the runtime
        engine::Time::SetFixedDeltaTime(0.02f);
        // Game time runs at twice real time: a 0.02 s frame is 0.01 s of unscaled time. The
        // burnout test depends on this ratio.
        engine::Time::SetTimeScale(2.0f);
        MakeRace(state);
        // Cleared last, so messages from building the race do not count against the case.
        log.Clear();
    }

    /// A car whose set-up has run; kinematic when asked, so it keeps the pose it was given.
    carController* StartedCar(const Vector3& position = {0.0f, 0.6f, 0.0f},
                              const Quaternion& rotation = Quaternion::identity, bool kinematic = false) {
        carController* car = MakeCar(position, rotation);
        // Has to happen before the first step, otherwise gravity would move the car within that
        // step and the expected positions would no longer hold.
        if (car && kinematic) car->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        Steps(1);
        return car;
    }

    static engine::GameObject* Part(const carBase* car, const std::string& name) {
        return GameUtil::FindChildByName(car->GetGameObject(), name);
    }
    // Also finds parts that are switched off, which the light tests need because a dark lamp is an
    // inactive object. Gives the first match, or null when there is none.
    static engine::GameObject* PartAnyState(const carBase* car, const std::string& name) {
        const auto found = GameUtil::FindChildrenByName(car->GetGameObject(), name, true);
        return found.empty() ? nullptr : found.front();
    }

    // World positions copied by value, so a snapshot taken before UpdateWheels stays unchanged
    // while the wheels move.
    static std::array<Vector3, 4> WheelPositions(const carBase* car) {
        std::array<Vector3, 4> at{};
        for (int i = 0; i < 4; ++i) at[i] = car->wheelT[i]->Position();
        return at;
    }

    /// The extra rear-wheel spin (in units of MySpeed) one UpdateWheels adds over the front.
    static float BurnoutSpin(carBase* car) {
        // The low speed keeps both turns readable by TurnAboutX. The front turns 1 / 0.6 * 0.02
        // rad, about 1.9 degrees, and a rear wheel with 10 extra turns 11 times that, about 21
        // degrees. At speed 12 the rear would pass 180 and be misread. A speed of 0 would divide
        // by zero. The car keeps speed 1 and the turned wheels afterwards.
        car->SetMySpeed(1.0f);
        const Quaternion front = car->wheelT[FL]->LocalRotation();
        const Quaternion rear = car->wheelT[RL]->LocalRotation();
        car->UpdateWheels();
        const float frontTurn = TurnAboutX(front, car->wheelT[FL]->LocalRotation());
        const float rearTurn = TurnAboutX(rear, car->wheelT[RL]->LocalRotation());
        // With speed 1 the ratio of the turns is (1 + extra) / 1, so taking away 1 leaves the
        // extra spin: 21 / 1.9 - 1 is about 10.
        return rearTurn / frontTurn - 1.0f;
    }

    /// Every operation of the wheels and lights, on a car that may lack parts or be unstarted.
    static void RunEveryOperation(carBase* car) {
        // Nothing is asserted in here. The point is that each call returns on an incomplete car;
        // callers check the log and the state themselves.
        car->SetMySpeed(12.0f);
        car->SetSteer(0.7f);
        car->DoBurnout();
        car->UpdateWheels();
        bool grounded = true;
        car->GetPositionFromGround({0.0f, 1.0f, 0.0f}, Vector3::up, grounded, 1.0f);
        // On comes before off, so both branches run and the lights are left off.
        for (bool on : {true, false}) {
            car->ActiveLightSystem(on);
            car->ActiveBeamLight(on);
            car->ActiveHeadLight(on);
            car->ActiveGroundLight(on);
            car->ActiveReverseLight(on);
            car->ActiveBrakeLight(on);
            car->ActivateHeadLightLensFlares(on);
            car->ActivateVolumetricLight(on);
        }
        car->SetLightSystemShader(engine::Shader::Find("Tolmek/Lights/Hood"));
        car->UpdateFlareFade();
        car->SetLensFlareColor(engine::Color::white);
        car->FrontWheelsAveragePosition();
        car->RearWheelsAveragePosition();
        car->AllWheelAveragePosition();
        car->FrontWheelCollidersAveragePosition();
        car->RearWheelCollidersAveragePosition();
        for (int i = 0; i < 4; ++i) car->GetWheelTransform(static_cast<eCarWheel>(i));
    }
};

// ---- Wheels on the ground ----

struct QualityCase {
    const char* name;
    eDeviceClassQvn deviceClass;
    SuspensionQuality quality;
};

// Each QualityCase runs as its own test with its own fixture, so no Restart is needed between
// device classes.
class SuspensionQualityTest : public CarPartsTest, public ::testing::WithParamInterface<QualityCase> {};

// The car stands rolled by 4 degrees, kinematic, so the left and right wheel colliders are at
// different heights above the ground: one ray per axle keeps the axle's shape, one per wheel
// puts each wheel on the ground.
TEST_P(SuspensionQualityTest, PlacesTheWheelsAndSetsGroundContact) {
    const QualityCase c = GetParam();
    // Set before the car is made, so that its set-up already sees this device class. The assertion
    // below stops the test if the class no longer maps to the quality whose branch is checked.
    CONST::DEVICE_CLASS = c.deviceClass;
    ASSERT_EQ(QUALITY_SPECS::GetSuspensionQuality(eCarDriver::player), c.quality);
    MakeGround(0.0f, kGroundHalfSize);
    carController* car = StartedCar({0.0f, 0.12f, 0.0f}, Quaternion::Euler(0.0f, 0.0f, 4.0f), true);
    ASSERT_NE(car, nullptr);
    const Vector3 up = car->GetTransform()->Up();

    // The same car goes from ground to air, so the second pass also shows that UpdateWheels clears
    // contact left by the first.
    for (bool onGround : {true, false}) {
        SCOPED_TRACE(onGround ? "on the ground" : "in the air");
        if (!onGround) {
            car->GetTransform()->SetPosition({0.0f, 5.0f, 0.0f});
            // Hands the new pose to the physics before the next rays are cast.
            engine::Physics::SyncTransforms();
        }
        std::array<Vector3, 4> colliders{};
        for (int i = 0; i < 4; ++i) colliders[i] = car->wheelColliders[i]->GetTransform()->Position();
        // Where a ray from `from` along -up meets the flat ground (y = 0), or hangs.
        const auto wheelAt = [&](const Vector3& from) {
            // The car is rolled, so the ray is not vertical. Its length to y = 0 is from.y / up.y,
            // a little more than the height: at 0.4 m and 4 degrees it is 0.4 / 0.9976, about
            // 0.401 m. The wheel centre then sits one radius back up the ray. Without a hit it
            // hangs a full suspension length below the collider.
            return onGround ? from - up * (from.y / up.y) + up * kRadius : from - up * kSuspension;
        };
        // Taken after the move into the air, so the comparison shows only what UpdateWheels
        // changes and not the move itself.
        const std::array<Vector3, 4> before = WheelPositions(car);

        car->UpdateWheels();
        const std::array<Vector3, 4> after = WheelPositions(car);
        switch (c.quality) {
        case SuspensionQuality::none:
            // Without suspension rays contact is simply reported, even at 5 m, and the wheels keep
            // their places on the car.
            EXPECT_TRUE(car->HasWheelOnGround());
            EXPECT_TRUE(car->HasRearWheelOnGround());
            for (int i = 0; i < 4; ++i) ExpectNear(after[i], before[i], "wheel " + std::to_string(i));
            break;
        case SuspensionQuality::front_rear:
            EXPECT_EQ(car->HasWheelOnGround(), onGround);
            EXPECT_EQ(car->HasRearWheelOnGround(), onGround);
            for (auto [left, right] : {std::pair{FL, FR}, std::pair{RL, RR}}) {
                // One ray from the middle between the colliders moves both wheels of the axle
                // alike. The vector from left to right therefore stays as it was, and only the
                // centre lands where the ray says.
                ExpectNear(after[right] - after[left], before[right] - before[left], "axle shape");
                ExpectNear((after[left] + after[right]) * 0.5f, wheelAt((colliders[left] + colliders[right]) * 0.5f),
                           "axle centre");
            }
            break;
        case SuspensionQuality::full:
            EXPECT_EQ(car->HasWheelOnGround(), onGround);
            EXPECT_EQ(car->HasRearWheelOnGround(), onGround);
            for (int i = 0; i < 4; ++i) ExpectNear(after[i], wheelAt(colliders[i]), "wheel " + std::to_string(i));
            break;
        }
    }
}

// The name of each case becomes part of the test name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(DeviceClasses, SuspensionQualityTest,
                         ::testing::Values(QualityCase{"none", eDeviceClassQvn::SlowDevice, SuspensionQuality::none},
                                           QualityCase{"front_rear", eDeviceClassQvn::MediumDevice_Large,
                                                       SuspensionQuality::front_rear},
                                           QualityCase{"full", eDeviceClassQvn::AndroidFastLargeDevice,
                                                       SuspensionQuality::full}),
                         [](const ::testing::TestParamInfo<QualityCase>& info) { return info.param.name; });

TEST_F(CarPartsTest, OnlyTheRearWheelsSetRearGroundContact) {
    // Full quality: a ground strip under the front axle only.
    // Before the race runs: a running race would put back a car with no ground under its centre.
    controller->gameCurrentState = GameState::GameCountDown;
    // The ground is created centred and then moved. With a half size of 1 and its centre at z 1.5,
    // the strip starts at z 0.5, ahead of the rear axle, and its top lies at y = 0.
    engine::GameObject* strip = MakeGround(0.0f, 1.0f);
    strip->GetTransform()->SetPosition({0.0f, -1.0f, 1.5f});
    engine::Physics::SyncTransforms();
    carController* car = StartedCar({0.0f, 0.12f, 0.0f}, Quaternion::identity, true);
    car->UpdateWheels();
    EXPECT_TRUE(car->HasWheelOnGround());
    EXPECT_FALSE(car->HasRearWheelOnGround());
    const Vector3 collider = car->wheelColliders[RL]->GetTransform()->Position();
    ExpectNear(car->wheelT[RL]->Position(), collider - Vector3::up * kSuspension, "the rear-left wheel hangs");
    // The strip remains the last collider although the rear wheels found nothing.
    EXPECT_EQ(car->lastCollider.Get(), strip->GetComponent<engine::Collider>());
}

struct RayCase {
    const char* name;
    eCarType carType;
    GameController::GameState state;
    float height;         ///< of the ray's start above the ground
    float suspensionMult;
    bool hits;
    float wheelHeight;    ///< of the returned position
};

// The rear-right collider measures every ray (car_vulture's rear wheels are larger); the
// replay lengthens the ray by half the suspension, but a wheel that misses still hangs at
// the plain suspension distance.
TEST_F(CarPartsTest, GetPositionFromGroundCastsOneRayWithTheRearRightCollider) {
    // A ray reaches the suspension distance times its multiplier plus the wheel radius. Plain that
    // is 0.3 + 0.33 = 0.63, so 0.60 hits and 0.70 misses. Doubled it is 0.6 + 0.33 = 0.93, between
    // 0.90 and 1.00. In the replay it is 0.63 + 0.15 = 0.78, between 0.75 and 0.85. A hit returns
    // the wheel radius as height.
    const RayCase cases[] = {
        {"within reach", eCarType::car_mizuchi_srz, GameState::GameRunning, 0.60f, 1.0f, true, 0.33f},
        {"out of reach", eCarType::car_mizuchi_srz, GameState::GameRunning, 0.70f, 1.0f, false, 0.40f},
        {"doubled suspension", eCarType::car_mizuchi_srz, GameState::GameRunning, 0.90f, 2.0f, true, 0.33f},
        {"doubled suspension misses", eCarType::car_mizuchi_srz, GameState::GameRunning, 1.00f, 2.0f, false, 0.40f},
        {"replay reaches further", eCarType::car_mizuchi_srz, GameState::GameReplay, 0.75f, 1.0f, true, 0.33f},
        {"replay miss hangs as usual", eCarType::car_mizuchi_srz, GameState::GameReplay, 0.85f, 1.0f, false, 0.55f},
        {"larger rear wheel", eCarType::car_vulture, GameState::GameRunning, 1.00f, 1.0f, true, 0.75f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.state);
        // Chosen after Restart and before the car is made, since the type decides which wheel
        // colliders the car gets.
        CONST::CAR_TYPE = c.carType;
        engine::GameObject* ground = MakeGround(0.0f, kGroundHalfSize);
        // At 5 m, and kinematic, the car's own wheel rays cannot touch the ground, so lastCollider
        // stays null until the ray under test hits something.
        carController* car = StartedCar({0.0f, 5.0f, 0.0f}, Quaternion::identity, true);
        ASSERT_NE(car, nullptr);
        const Vector3 from{2.0f, c.height, -3.0f};
        // Starts as the opposite of the expected answer, so a call that never writes the flag
        // fails.
        bool grounded = !c.hits;
        const Vector3 at = car->GetPositionFromGround(from, Vector3::up, grounded, c.suspensionMult);
        EXPECT_EQ(grounded, c.hits);
        // A miss is worked out from the start height: 0.70 - 0.3 * 1 = 0.40, and 1.00 - 0.3 * 2 =
        // 0.40 with doubled suspension.
        ExpectNear(at, {from.x, c.hits ? c.wheelHeight : c.height - kSuspension * c.suspensionMult, from.z}, "wheel");
        EXPECT_EQ(car->lastCollider.Get(), c.hits ? ground->GetComponent<engine::Collider>() : nullptr);
    }
}

// ---- Steering and spin ----

TEST_F(CarPartsTest, SteerColumnsAreMadeRearFirstUnderEachWheelsParent) {
    // Before the race runs: a running race would put back a car with no ground below.
    controller->gameCurrentState = GameState::GameCountDown;
    carController* car = MakeCar();
    ASSERT_NE(car, nullptr);
    std::array<engine::Transform*, 4> parents{};
    std::array<Vector3, 4> positions{};
    // Parents and positions are recorded before the step, because the set-up moves each wheel
    // under its new steer column.
    for (int i = 0; i < 4; ++i) {
        engine::Transform* wheel = Part(car, CAR_SPECS::GetWheelName(static_cast<eCarWheel>(i)))->GetTransform();
        parents[i] = wheel->GetParent();
        positions[i] = wheel->Position();
    }
    Steps(1);

    int lastIndex = -1;
    // Rear first, in the expected order of creation: later siblings have higher indices, so each
    // pivot must come after the previous one.
    for (int i : {RL, RR, FL, FR}) {
        const std::string name = CAR_SPECS::GetWheelName(static_cast<eCarWheel>(i));
        SCOPED_TRACE(name);
        engine::GameObject* pivot = Part(car, name + " Steer Column");
        ASSERT_NE(pivot, nullptr);
        EXPECT_EQ(pivot->GetTransform()->GetParent(), parents[i]);
        EXPECT_GT(pivot->GetTransform()->GetSiblingIndex(), lastIndex);
        lastIndex = pivot->GetTransform()->GetSiblingIndex();
        ExpectNear(pivot->GetTransform()->Position(), positions[i], "pivot");
        EXPECT_EQ(car->wheelT[i]->GetParent(), pivot->GetTransform());
        EXPECT_EQ(car->GetWheelTransform(static_cast<eCarWheel>(i)), car->wheelT[i].Get());
    }
    EXPECT_EQ(car->frontLeftSteer.Get(), Part(car, "wheel_FL_mesh Steer Column"));
    EXPECT_EQ(car->frontRightSteer.Get(), Part(car, "wheel_FR_mesh Steer Column"));

    const Quaternion rearLeft = car->wheelT[RL]->GetParent()->LocalRotation();
    for (float steer : {0.5f, -0.8f, 0.0f}) {
        car->SetSteer(steer);
        car->UpdateWheels();
        // The angle is absolute and not added to the last one: going from 0.5 to -0.8 must land on
        // the angle for -0.8, and 0 must bring the pivots back to straight. A Steer() of 0.5 with
        // an offset of 1 would be 20 degrees.
        const Quaternion expected = Quaternion::Euler(0.0f, car->steeringOffset * car->Steer() * 40.0f, 0.0f);
        EXPECT_LT(Quaternion::Angle(car->frontLeftSteer->GetTransform()->LocalRotation(), expected), 0.01f) << steer;
        EXPECT_LT(Quaternion::Angle(car->frontRightSteer->GetTransform()->LocalRotation(), expected), 0.01f) << steer;
        EXPECT_EQ(car->wheelT[RL]->GetParent()->LocalRotation(), rearLeft) << "the rear pivots never steer";
    }
}

TEST_F(CarPartsTest, WheelsSpinAboutTheirAxleWithTheSpeed) {
    carController* car = StartedCar();
    ASSERT_FLOAT_EQ(engine::Time::DeltaTime(), 0.02f);
    // The turn is speed / 0.6 * frame time, converted from radians: 12 gives about 22.9 degrees
    // and -6 about -11.5, both well within what TurnAboutX can read.
    const struct {
        float speed;
        float degrees; ///< per call at the 0.02 s frame
    } cases[] = {
        {12.0f, 12.0f / 0.6f * 0.02f * 57.29578f},
        {-6.0f, -6.0f / 0.6f * 0.02f * 57.29578f},
        {0.1f, 0.0f}, // too slow to turn
    };
    for (const auto& c : cases) {
        car->SetMySpeed(c.speed);
        std::array<Quaternion, 4> before{};
        for (int i = 0; i < 4; ++i) before[i] = car->wheelT[i]->LocalRotation();
        car->UpdateWheels();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(TurnAboutX(before[i], car->wheelT[i]->LocalRotation()), c.degrees, 0.05f)
                << "speed " << c.speed << ", wheel " << i;
            // The check above reads only the amount and direction. Comparing the whole rotation
            // also catches a turn that leaks into y or z.
            const Quaternion expected = before[i] * Quaternion::Euler(c.degrees, 0, 0);
            EXPECT_LT(Quaternion::Angle(car->wheelT[i]->LocalRotation(), expected), 0.01f)
                << "only about x: speed " << c.speed << ", wheel " << i;
        }
    }
}

// ---- Burnout ----

TEST_F(CarPartsTest, BurnoutLastsOneAndAQuarterRealSecondsAndSpinsTheRearWheels) {
    carController* car = StartedCar();
    EXPECT_NEAR(BurnoutSpin(car), 0.0f, 1e-3f) << "no burnout yet";

    car->DoBurnout();
    // The timer is an end mark on a clock running at twice game time. Its 5 units therefore last
    // 2.5 game seconds, which is 1.25 real seconds at time scale 2.
    EXPECT_FLOAT_EQ(car->burnoutTimer, engine::Time::GameTime() * 2.0f + 5.0f);
    EXPECT_NEAR(BurnoutSpin(car), 10.0f, 0.01f) << "a fresh burnout adds 10 to the rear spin";
    Steps(50); // 0.5 s real: 1 game second, 2 of the burnout's 5
    // The extra spin is twice what remains on the timer: 5 - 2 = 3 units are left, giving 6.
    EXPECT_NEAR(BurnoutSpin(car), 6.0f, 0.01f);

    // A burnout that runs is extended from now.
    car->DoBurnout();
    const float start = engine::Time::UnscaledTime();
    EXPECT_NEAR(BurnoutSpin(car), 10.0f, 0.01f);
    // At 0.01 s real per step this is 1.24 s, leaving 5 - 4.96 = 0.04 units and a spin of about
    // 0.08. The two further steps jump over the exact end at 1.25 s, where rounding could decide
    // the result either way.
    Steps(124);
    EXPECT_GT(BurnoutSpin(car), 0.0f) << "still running after " << engine::Time::UnscaledTime() - start << " s";
    Steps(2);
    EXPECT_NEAR(engine::Time::UnscaledTime() - start, 1.26f, 1e-3f);
    EXPECT_NEAR(BurnoutSpin(car), 0.0f, 1e-3f) << "over after 1.25 s of real time";
}

// ---- Lights ----

struct BrakeCase {
    eCarType carType;
    const char* lightsName;
};

TEST_F(CarPartsTest, BrakeLampsShareAPrivateMaterialWhoseAlphaShowsTheBrake) {
    const BrakeCase cases[] = {{eCarType::car_mizuchi_srz, "brakelights"},
                               {eCarType::car_vulture, "Brakelights"}};
    for (const BrakeCase& c : cases) {
        SCOPED_TRACE(c.lightsName);
        Restart();
        CONST::CAR_TYPE = c.carType;
        carController* car = MakeCar();
        ASSERT_NE(car, nullptr);
        auto* right = Part(car, "light_brake_RR")->GetComponent<engine::Renderer>();
        auto* left = Part(car, "light_brake_RL")->GetComponent<engine::Renderer>();
        // Read before the set-up runs, because the set-up replaces the material on both lamps.
        engine::Material* template_ = right->SharedMaterial();
        const engine::Color templateColor = template_->GetColor("_Color");
        Steps(1);

        ASSERT_NE(car->brakeLights.Get(), nullptr);
        EXPECT_EQ(car->brakeLights->GetName(), c.lightsName);
        engine::Material* lamps = car->brakeLightsMat.Get();
        ASSERT_NE(lamps, nullptr);
        EXPECT_NE(lamps, template_);
        EXPECT_EQ(right->SharedMaterial(), lamps);
        EXPECT_EQ(left->SharedMaterial(), lamps);
        EXPECT_EQ(lamps->GetColor("_Color"), engine::Color(1, 1, 1, 0.55f)) << "off after the set-up";
        car->ActiveBrakeLight(true);
        EXPECT_EQ(lamps->GetColor("_Color"), engine::Color(1, 1, 1, 1));
        car->ActiveBrakeLight(false);
        EXPECT_EQ(lamps->GetColor("_Color"), engine::Color(1, 1, 1, 0.55f));
        EXPECT_EQ(template_->GetColor("_Color"), templateColor) << "the template's material is left alone";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

        // The copy goes with the car.
        const engine::Handle<engine::Material> copy = lamps;
        engine::Object::Destroy(car->GetGameObject());
        Steps(1);
        EXPECT_EQ(copy.Get(), nullptr);
    }
}

struct LightCase {
    eDeviceClassQvn deviceClass;
    bool beams, groundLight, cone;
};

// The beams and the ground light follow the quality settings; the head lights come on; the
// reverse lights, lens-flare holders and the cone start dark until their operations show them.
TEST_F(CarPartsTest, LightsFollowTheQualitySettings) {
    const LightCase cases[] = {
        {eDeviceClassQvn::SlowDevice, false, true, false},
        {eDeviceClassQvn::MediumDevice_Large, true, true, false},
        {eDeviceClassQvn::AndroidFastLargeDevice, false, false, true},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.deviceClass));
        Restart();
        CONST::DEVICE_CLASS = c.deviceClass;
        carController* car = StartedCar();
        ASSERT_NE(car, nullptr);
        // False both for a part that is switched off and for one that does not exist. Reads the
        // part's own switch, not that of its parents.
        const auto shown = [&](const char* name) {
            engine::GameObject* part = PartAnyState(car, name);
            return part && part->ActiveSelf();
        };
        EXPECT_EQ(shown("headbeams"), c.beams);
        EXPECT_EQ(shown("light_ground"), c.groundLight);
        EXPECT_TRUE(shown("headlights"));
        EXPECT_TRUE(shown("brakelights"));
        for (const char* dark : {"reverselights", "headlight_L", "headlight_R", "lightcone"})
            EXPECT_FALSE(shown(dark)) << dark;
        EXPECT_EQ(car->m_volumetricLight.Get() != nullptr, c.cone);

        car->ActiveReverseLight(true);
        car->ActivateHeadLightLensFlares(true);
        car->ActivateVolumetricLight(true);
        EXPECT_TRUE(shown("reverselights"));
        EXPECT_TRUE(shown("headlight_L"));
        EXPECT_TRUE(shown("headlight_R"));
        // Without a volumetric light the operation does nothing, so the cone stays dark on the
        // first two device classes.
        EXPECT_EQ(shown("lightcone"), c.cone);
        car->ActiveBeamLight(false);
        car->ActiveGroundLight(false);
        car->ActiveHeadLight(false);
        for (const char* dark : {"headbeams", "light_ground", "headlights"}) EXPECT_FALSE(shown(dark)) << dark;
    }
}

TEST_F(CarPartsTest, LightShaderReachesTheShownGroundLightAndBeamsOnly) {
    for (bool hasLights : {true, false}) {
        SCOPED_TRACE(hasLights ? "ground light and beams" : "neither");
        Restart();
        // Looked up again after each Restart, since the runtime that held the previous one was
        // reset.
        engine::Shader* shader = engine::Shader::Find("Tolmek/Lights/Follow"); // a chase camera's
        ASSERT_NE(shader, nullptr);
        // The medium class shows both the ground light and the beams, the fast class neither, so
        // the hidden lamps must keep their own shader.
        CONST::DEVICE_CLASS =
            hasLights ? eDeviceClassQvn::MediumDevice_Large : eDeviceClassQvn::AndroidFastLargeDevice;
        carController* car = StartedCar();
        std::vector<engine::Renderer*> lamps;
        for (const char* name : {"light_ground", "light_headbeam_FL", "light_headbeam_FR"})
            lamps.push_back(PartAnyState(car, name)->GetComponent<engine::Renderer>());
        car->SetLightSystemShader(shader);
        for (engine::Renderer* lamp : lamps)
            EXPECT_EQ(lamp->SharedMaterial()->GetShader() == shader, hasLights) << lamp->GetName();
    }
    carController* car = StartedCar();
    car->SetLightSystemShader(nullptr);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "carBase.SetLightSystemShader: no shader given"));
}

TEST_F(CarPartsTest, LensFlaresOfTheHeadlightsTakeTheFadeAndTheColour) {
    carController* car = StartedCar({0.0f, 0.6f, 0.0f}, Quaternion::identity, true);
    car->ActivateHeadLightLensFlares(true); // the flares are found on shown headlights
    CAR_SPECS::AddLensFlares(*car->GetGameObject(), 1.0f, false, true);
    std::vector<engine::LensFlare*> flares;
    for (engine::GameObject* headlight : {car->m_headlightL.Get(), car->m_headlightR.Get()})
        flares.push_back(headlight->GetComponentInChildren<engine::LensFlare>());
    ASSERT_NE(flares[0], nullptr);
    ASSERT_NE(flares[1], nullptr);

    car->SetLensFlareColor(engine::Color(1, 0, 0, 1));
    // Red makes the next check meaningful: a fade that scaled the current colour would give (0.5,
    // 0, 0), whereas the expected grey replaces it.
    for (engine::LensFlare* flare : flares) EXPECT_EQ(flare->GetColor(), engine::Color(1, 0, 0, 1));

    // A main camera 20 m ahead of the headlights, looking back at them: grey 10 / 20.
    engine::GameObject* eye = engine::GameObject::Create("MainCamera");
    // The tag marks this camera as the main one, which the fade measures from.
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    const Vector3 lamp = car->m_headlightL->GetTransform()->Position();
    eye->GetTransform()->SetPositionAndRotation({0.0f, lamp.y, lamp.z + 20.0f},
                                                Quaternion::LookRotation(Vector3::back));
    car->UpdateFlareFade();
    for (engine::LensFlare* flare : flares) EXPECT_EQ(flare->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));
}

// ---- Partial cars ----

struct MissingCase {
    const char* part;
    std::function<void(carController&)> check;
};

// A part renamed before the set-up runs is missing: one error names the car and the part,
// the work that needs it is skipped and every operation stays safe.
TEST_F(CarPartsTest, AMissingPartIsReportedOnceAndSkipped) {
    const MissingCase cases[] = {
        {"light_brake_RR",
         [](carController& car) {
             EXPECT_EQ(car.brakeLightsMat.Get(), nullptr);
             EXPECT_NE(car.brakeLights.Get(), nullptr);
         }},
        {"brakelights",
         [](carController& car) {
             EXPECT_EQ(car.brakeLights.Get(), nullptr);
             EXPECT_EQ(car.brakeLightsMat.Get(), nullptr);
         }},
        {"wheel_RR_mesh_collision",
         [this](carController& car) {
             Steps(20);
             car.UpdateWheels();
             EXPECT_FALSE(car.HasWheelOnGround()) << "no rays without every wheel collider";
             EXPECT_FALSE(car.HasRearWheelOnGround());
         }},
        {"wheel_FL_mesh",
         [](carController& car) {
             // The front-left steer column depends on its wheel and is missing with it, while the
             // right side is still built.
             EXPECT_EQ(car.wheelT[FL].Get(), nullptr);
             EXPECT_EQ(car.frontLeftSteer.Get(), nullptr);
             EXPECT_NE(car.frontRightSteer.Get(), nullptr);
             car.UpdateWheels();
             EXPECT_TRUE(car.HasWheelOnGround()) << "the wheel colliders still cast";
         }},
        {"car_body",
         [](carController& car) {
             EXPECT_EQ(car.Body(), nullptr);
             // These parts are looked up through the body, so one missing body leaves them all
             // null without an error for each.
             EXPECT_EQ(car.headLights.Get(), nullptr);
             EXPECT_EQ(car.reverseLights.Get(), nullptr);
             EXPECT_EQ(car.m_headlightL.Get(), nullptr);
         }},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.part);
        Restart();
        MakeGround(0.0f, kGroundHalfSize);
        carController* car = MakeCar({0.0f, 0.12f, 0.0f}); // on its wheels
        ASSERT_NE(car, nullptr);
        engine::GameObject* part = Part(car, c.part);
        ASSERT_NE(part, nullptr);
        // Parts are found by their exact name, so the suffix is enough to hide one while the
        // object stays in the car.
        part->SetName(std::string(c.part) + "_removed");
        log.Clear();
        Steps(1);

        // Counted before the operations run, so only set-up errors matter. The search is by
        // substring: for wheel_FL_mesh, an extra error about its steer column would also be
        // counted and break the limit of one.
        int reports = 0;
        for (const engine::LogMessage& m : log.Messages())
            if (m.level == engine::LogLevel::Error && m.text.find(c.part) != std::string::npos) {
                ++reports;
                EXPECT_NE(m.text.find("Car_Player"), std::string::npos) << m.text;
            }
        EXPECT_EQ(reports, 1);
        c.check(*car);
        RunEveryOperation(car);
        Steps(5);
    }
}

TEST_F(CarPartsTest, OperationsAreSafeBeforeTheSetUp) {
    carController* car = MakeCar();
    ASSERT_NE(car, nullptr);
    RunEveryOperation(car);
    EXPECT_FALSE(car->HasWheelOnGround());
    EXPECT_EQ(car->GetWheelTransform(eCarWheel::wheel_fl), nullptr);
    // With no wheels known yet, the average falls back to the car's own position.
    EXPECT_EQ(car->FrontWheelsAveragePosition(), car->GetTransform()->Position());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    Steps(1);
    // Index 4 is one past the last wheel. It returns null like a wheel before the set-up, but also
    // logs a warning.
    EXPECT_EQ(car->GetWheelTransform(static_cast<eCarWheel>(4)), nullptr);
    EXPECT_TRUE(
        log.HasContaining(engine::LogLevel::Warning, "carBase.GetWheelTransform: wheel 4 is out of range 0..3"));
}

} // namespace carBase_Parts_test
