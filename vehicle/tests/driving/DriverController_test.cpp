/*
 * Checks that the steering wheel model turns about its local X axis by -60 degrees per unit of
 * steering, limited to one unit each way. The first fixture builds a bare hierarchy with a stub
 * car whose steering is set directly, while the second uses the full player car, where the input
 * is scaled first. Both record the wheel's rest rotation before steering and measure every case
 * from it, because the angle is absolute and does not add up over frames.
 */
#include "vehicle/driving/DriverController.h"

#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameUtil.h"
#include "foundation/testing/GameTest.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace DriverController_test {

// A car whose steering the test sets.
class SteeringCar : public carBase {
    ENGINE_CLASS(SteeringCar, carBase)
public:
    // Writes the steering value directly, so it reaches the controller without any sensitivity
    // scaling.
    void SetSteerInput(float steer) { horizontal = steer; }
    eCarDriver GetDriver() const override { return eCarDriver::player; }
    // No car assembly: this object has no car parts.
    void Start() override {}
};

class DriverControllerTest : public drift::testing::GameTest {
protected:
    // root (car) -> car_col -> car_body (driver controller) -> driver_driver -> steeringwheel_rotation
    engine::GameObject* Build(bool withCar, bool withWheel) {
        engine::GameObject* root = engine::GameObject::Create("Car_Player");
        // The car sits two levels above the object that gets the controller, as the controller has
        // to cope with a car that is not on its own object.
        if (withCar) car = root->AddComponent<SteeringCar>();
        engine::GameObject* col = engine::GameObject::Create("car_col");
        col->GetTransform()->SetParent(root->GetTransform());
        body = engine::GameObject::Create("car_body");
        body->GetTransform()->SetParent(col->GetTransform());
        engine::GameObject* figure = engine::GameObject::Create("driver_driver");
        figure->GetTransform()->SetParent(body->GetTransform());
        if (withWheel) {
            wheel = engine::GameObject::Create("steeringwheel_rotation")->GetTransform();
            wheel->SetParent(figure->GetTransform());
            // The tilted rest pose exposes a controller that overwrites the wheel's rotation
            // instead of turning it from where it stood: the result would be 20 degrees off.
            wheel->SetLocalRotation(engine::Quaternion::Euler(20, 0, 0));
        }
        // Added last, when the car and the wheel are already in place to be found.
        return body->AddComponent<DriverController>()->GetGameObject();
    }
    // Build sets `car` and `wheel` only when their flag is true; otherwise they keep their earlier
    // value.
    SteeringCar* car = nullptr;
    engine::GameObject* body = nullptr;
    engine::Transform* wheel = nullptr;
};

TEST_F(DriverControllerTest, TheWheelTurnsWithTheClampedSteering) {
    Build(true, true);
    const engine::Quaternion start = wheel->LocalRotation();
    struct SteerCase {
        float steer, angle;
    };
    // The angle is -60 times the steering clamped to -1..1: 0.5 gives -30, -1 gives 60, and 2.5
    // counts as 1 and gives -60.
    for (const SteerCase& c :
         {SteerCase{0.0f, 0.0f}, SteerCase{0.5f, -30.0f}, SteerCase{-1.0f, 60.0f}, SteerCase{2.5f, -60.0f}}) {
        SCOPED_TRACE(c.steer);
        car->SetSteerInput(c.steer);
        Frame();
        const engine::Quaternion expected = start * engine::Quaternion::AngleAxis(c.angle, engine::Vector3::right);
        EXPECT_NEAR(engine::Quaternion::Angle(wheel->LocalRotation(), expected), 0.0f, 0.01f);
    }
}

TEST_F(DriverControllerTest, WithoutCarOrSteeringWheelItRemovesItself) {
    for (const bool withCar : {false, true}) {
        SCOPED_TRACE(withCar);
        // Drops the first round's error, so that the second round cannot pass on it.
        log.Clear();
        // Each round lacks exactly one part: first the car, then the wheel.
        Build(withCar, !withCar);
        Frame();
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Cannot find car or steer."));
        EXPECT_EQ(body->GetComponent<DriverController>(), nullptr);
    }
}

// The driver of the player car built from the committed templates.
class CarDriverTest : public drift::testing::PlayerCarTest {};

TEST_F(CarDriverTest, TheDriversWheelFollowsThatFramesSteeringUpToSixtyDegrees) {
    GAME_SETTINGS::SetSteeringType(eSteeringType::virtual_wheel); // the input is kept as set
    MakeGround();
    carController* car = MakeCar();
    ASSERT_NE(car, nullptr);
    Steps(1);
    ASSERT_NE(car->Body()->GetGameObject()->GetComponent<DriverController>(), nullptr);
    engine::Transform* wheel = GameUtil::FindChildByName(car->GetGameObject(), "steeringwheel_rotation")->GetTransform();
    const engine::Quaternion start = wheel->LocalRotation();
    // An input of 2.0 becomes 2.6, is clamped to 1 and gives -60; -0.5 becomes -0.65 and gives 39.
    struct SteerCase {
        float input, angle;
    };
    // Steer is the input times the sensitivity factor (1.3 at the default setting).
    for (const SteerCase c : {SteerCase{2.0f, -60.0f}, SteerCase{-0.5f, 39.0f}, SteerCase{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.input);
        car->SetHorizontal(c.input);
        // A single step must be enough. Neighbouring cases expect different angles, so a wheel
        // lagging one frame behind the steering would fail.
        Steps(1);
        const engine::Quaternion expected = start * engine::Quaternion::AngleAxis(c.angle, engine::Vector3::right);
        EXPECT_NEAR(engine::Quaternion::Angle(wheel->LocalRotation(), expected), 0.0f, 0.01f);
    }
}

} // namespace DriverController_test
