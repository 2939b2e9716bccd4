// The player car driven whole (force model, motor, wheels) with the engine's physics at the
// 0.02 s step and time scale 2: on the committed tracks and on a long flat ground.

#include "vehicle/testing/PlayerCarTest.h"

#include "foundation/settings/GAME_SETTINGS.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace carDriving_test {

using engine::Vector3;

class CarDrivingTest : public drift::testing::PlayerCarTest {
protected:
    void SetUp() override {
        PlayerCarTest::SetUp();
        // SetHorizontal steers only with the on-screen wheel chosen.
        GAME_SETTINGS::SetSteeringType(eSteeringType::virtual_wheel);
    }

    // A committed track with the player car dropped 0.5 m above its first start position.
    carController* OnTrack(const std::string& scene) {
        engine::Runtime::Get().Reset();
        CarData::ResetForTesting(); // its wheel-collider templates went with the reset
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Time::SetTimeScale(2.0f);
        if (!LoadTrack(scene)) {
            ADD_FAILURE() << scene << " does not load cleanly";
            return nullptr;
        }
        const engine::GameObject* start = engine::GameObject::Find("start_01");
        if (!start) {
            ADD_FAILURE() << scene << " has no start_01";
            return nullptr;
        }
        return MakeCar(start->GetTransform()->Position() + Vector3(0.0f, 0.5f, 0.0f), start->GetTransform()->Rotation());
    }

    static float Speed(const carController* car) { return car->GetComponent<engine::Rigidbody>()->Velocity().Magnitude(); }
};

TEST_F(CarDrivingTest, OnEveryCommittedTrackTheCarSettlesOnItsWheelsAndStaysOnItsStart) {
    for (int n = 1; n <= 13; ++n) {
        const std::string scene = "track_" + std::to_string(n);
        SCOPED_TRACE(scene);
        log.Clear();
        carController* car = OnTrack(scene);
        if (!car) continue;
        const Vector3 dropped = car->GetTransform()->Position();
        Steps(200); // four seconds of game time
        EXPECT_TRUE(car->HasWheelOnGround());
        EXPECT_TRUE(car->HasRearWheelOnGround());
        EXPECT_LT(Speed(car), 0.1f);
        const Vector3 now = car->GetTransform()->Position();
        EXPECT_LT(std::hypot(now.x - dropped.x, now.z - dropped.z), 0.5f) << "the low-speed hold keeps it in place";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    }
}

TEST_F(CarDrivingTest, OnTheFirstStraightFullThrottleAcceleratesByTheEngineForceLessTheDrag) {
    carController* car = OnTrack("track_1");
    ASSERT_NE(car, nullptr);
    Steps(200);
    car->UpdateMotor(1.0f, false);
    const float mass = car->GetComponent<engine::Rigidbody>()->Mass();
    // Over windows of 50 steps the speed gain follows F / m - 0.3 v (the step's drag) summed
    // step by step; the track's slope and the wheel suspension account for the slack.
    for (int window = 0; window < 8; ++window) {
        float expected = 0.0f;
        const float before = car->MySpeed();
        for (int k = 0; k < 50; ++k) {
            const float v = car->MySpeed();
            Steps(1);
            const float force = car->speedCurrent * car->speedMax;
            expected += (car->motorState == carController::eMotorState::GearUp ? 0.0f : force / mass - 0.3f * v) * 0.02f;
        }
        const float gained = car->MySpeed() - before;
        EXPECT_NEAR(gained, expected, 0.05f * std::fabs(expected) + 0.3f) << "window " << window << " at " << before;
    }
    EXPECT_GT(car->MySpeed(), 25.0f);
    EXPECT_EQ(car->gearCurrent, 2) << "the gearbox shifted up twice";
}

TEST_F(CarDrivingTest, SteeredHardAtSpeedTheCarSlidesAboveNineMetresPerSecond) {
    carController* car = OnTrack("track_1");
    ASSERT_NE(car, nullptr);
    Steps(200);
    car->UpdateMotor(1.0f, false);
    Steps(350); // about 27 m/s, before the first bend
    ASSERT_GT(car->MySpeed(), 20.0f);
    car->SetHorizontal(1.0f);
    float slide = 0.0f;
    for (int k = 0; k < 60; ++k) {
        Steps(1);
        slide = std::max(slide, car->SlideSpeed());
    }
    EXPECT_GT(slide, 9.0f);
    EXPECT_EQ(car->SlideSign(), -1.0f) << "steering right slides the car to its left";
    EXPECT_TRUE(car->HasRearWheelOnGround());
}

TEST_F(CarDrivingTest, AtFullThrottleOnALongFlatGroundTheSpeedLevelsOffAtTheEngineForceOverTheDrag) {
    MakeGround(0.0f, 3000.0f);
    carController* car = MakeCar({0.0f, 0.6f, -2800.0f});
    ASSERT_NE(car, nullptr);
    Steps(100);
    car->UpdateMotor(1.0f, false);
    Steps(1500); // 30 s of game time, nine drag time constants
    const float mass = car->GetComponent<engine::Rigidbody>()->Mass();
    const float terminal = car->speedMax / (mass * 0.3f);
    const float settled = car->MySpeed();
    EXPECT_NEAR(settled, terminal, 0.03f * terminal);
    Steps(100);
    EXPECT_NEAR(car->MySpeed(), settled, 0.005f * terminal) << "it no longer gains";
    EXPECT_EQ(car->gearCurrent, car->gearCount - 1);
    EXPECT_NEAR(car->speedCurrent, 1.0f, 0.01f);
}

// ---- Ground under the wheels ----

// The car reads the ground its wheel colliders' rays found in the step just run, rather than
// casting its own: each wheel's flag, place and ground are those of its collider's hit of
// the same step. Coasting up a slope and over the edge of the ground, every step's hits
// differ from the step's before, so a reading a step late shows; and the ground rises a
// little before each step, which the colliders' rays see (the step brings the move into the
// world first) and a ray of the car's own, cast before the step, would not.
TEST_F(CarDrivingTest, EachStepTheCarSeesTheGroundItsWheelCollidersFoundInThatStep) {
    engine::GameObject* ground = MakeGround(0.0f, 6.0f);
    ground->GetTransform()->SetRotation(engine::Quaternion::Euler(-3.0f, 0.0f, 0.0f));
    engine::Physics::SyncTransforms();
    carController* car = MakeCar({0.0f, 0.6f, -3.0f});
    ASSERT_NE(car, nullptr);
    Steps(100);
    car->GetComponent<engine::Rigidbody>()->SetVelocity(car->GetTransform()->Forward() * 7.0f);
    const engine::Collider* groundCollider = ground->GetComponent<engine::Collider>();
    const engine::WheelCollider* rearRight = car->wheelColliders[3].Get();
    const float reach = rearRight->Radius() + rearRight->SuspensionDistance();
    bool sawPartly = false;
    bool sawNone = false;
    for (int step = 0; step < 90; ++step) {
        engine::Transform* lift = ground->GetTransform();
        lift->SetPosition(lift->Position() + Vector3(0.0f, 0.002f, 0.0f));
        Steps(1);
        SCOPED_TRACE("step " + std::to_string(step));
        std::array<bool, 4> grounded{};
        std::optional<engine::WheelHit> last;
        for (int i = 0; i < 4; ++i) {
            const engine::WheelCollider* wheel = car->wheelColliders[i].Get();
            engine::WheelHit hit;
            grounded[i] = wheel->GetGroundHit(hit) && hit.distance <= reach;
            const engine::Transform* collider = wheel->GetTransform();
            const float drop = grounded[i] ? hit.distance - rearRight->Radius() : rearRight->SuspensionDistance();
            const Vector3 expected = collider->Position() - collider->Up() * drop;
            EXPECT_LT((car->wheelT[i]->Position() - expected).Magnitude(), 1e-4f) << "wheel " << i;
            if (grounded[i]) {
                EXPECT_EQ(hit.collider.Get(), groundCollider);
                last = hit;
            }
        }
        const bool any = grounded[0] || grounded[1] || grounded[2] || grounded[3];
        EXPECT_EQ(car->HasWheelOnGround(), any);
        EXPECT_EQ(car->HasRearWheelOnGround(), grounded[2] || grounded[3]);
        if (last) {
            // Read, not cast again: the very point and normal of the collider's ray.
            EXPECT_EQ(car->lastGroundHitInfo.point, last->point);
            EXPECT_EQ(car->lastGroundHitInfo.normal, last->normal);
            EXPECT_EQ(car->lastCollider.Get(), groundCollider);
        }
        sawPartly = sawPartly || (any && !(grounded[0] && grounded[1] && grounded[2] && grounded[3]));
        sawNone = sawNone || !any;
    }
    EXPECT_TRUE(sawPartly) << "the front wheels went over the edge before the rear ones";
    EXPECT_TRUE(sawNone) << "the car left the ground";
}

// With no wheel on the ground and no ground below, the running race puts the car back; a car
// in the air above the ground is left to land.
TEST_F(CarDrivingTest, ACarDrivenOffTheWorldIsPutBackAndOneBrieflyInTheAirIsNot) {
    struct FallCase {
        const char* name;
        float groundHalfSize;
        float dropHeight; ///< above the ground, before driving off at 8 m/s
        bool reset;
    };
    const FallCase cases[] = {
        {"driven off the edge of the world", 6.0f, 0.0f, true},
        {"dropped 1.5 m onto a wide ground", 200.0f, 1.5f, false},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        CarData::ResetForTesting();
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Time::SetTimeScale(2.0f);
        MakeRace();
        log.Clear();
        MakeGround(0.0f, c.groundHalfSize);
        carController* car = MakeCar({0.0f, 0.6f, 0.0f});
        ASSERT_NE(car, nullptr);
        Steps(100);
        auto* body = car->GetComponent<engine::Rigidbody>();
        car->GetTransform()->SetPosition(car->GetTransform()->Position() + Vector3(0.0f, c.dropHeight, 0.0f));
        body->SetVelocity(car->GetTransform()->Forward() * 8.0f);
        bool airborne = false;
        for (int step = 0; step < 100 && !log.HasContaining(engine::LogLevel::Info, "ResetCarTo"); ++step) {
            Steps(1);
            airborne = airborne || !car->HasWheelOnGround();
        }
        EXPECT_TRUE(airborne);
        EXPECT_EQ(log.HasContaining(engine::LogLevel::Info, "ResetCarTo"), c.reset);
        if (!c.reset) {
            EXPECT_TRUE(car->HasWheelOnGround()) << "it landed";
        }
    }
}

} // namespace carDriving_test
