#pragma once
// Fixture of the race view tests: a bare running race at time scale 2 whose player car is a
// stand-in (a switched-off carController whose speeds the test sets, on a kinematic body whose
// velocity CarMotion pins every late frame before the views run), the "Main Camera" view, and
// box obstacles on the camera collision layer. A frame is 1/30 s real, 1/15 s of game time:
// the headless race's rate. The device class shows volumetric lights; the platform is put
// back after each test.

#include "content/device/eDeviceClassQvn.h"
#include "foundation/game/CONST.h"
#include "foundation/testing/GameTest.h"
#include "race/camera/CameraBase.h"
#include "race/flow/GameController.h"
#include "race/testing/BareRace.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace race_camera_test {

/// Keeps the stand-in car's body at `velocity` for the views of the same late pass.
class CarMotion : public engine::MonoBehaviour {
    ENGINE_CLASS(CarMotion, engine::MonoBehaviour)
public:
    void LateUpdate() override {
        if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
    }
    engine::Vector3 velocity;
};

class CameraTest : public drift::testing::GameTest {
protected:
    /// One frame: 1/30 s real, 1/15 s of game time at time scale 2.
    static constexpr double kFrameReal = 1.0 / 30.0;
    static constexpr float kFrameGame = 1.0f / 15.0f;

    void SetUp() override {
        GameTest::SetUp();
        m_platform = engine::Application::Platform();
        CONST::DEVICE_CLASS = eDeviceClassQvn::AndroidFastLargeDevice;
        engine::Time::SetTimeScale(2.0f);
        race = drift::testing::MakeBareRaceController(GameController::GameState::GameRunning, &log);
        race->SetEnabled(false); // only its phase and player are read
        engine::GameObject* carObject = engine::GameObject::Create("PlayerCar");
        car = carObject->AddComponent<carController>();
        car->SetEnabled(false); // the test sets its speeds and steer
        auto* body = carObject->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        motion = carObject->AddComponent<CarMotion>();
        race->SetPlayer(car);
        view = engine::GameObject::Create(CameraBase::kMainCameraName);
        view->SetTag("MainCamera");
        camera = view->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::Application::SetPlatform(m_platform);
        GameTest::TearDown();
    }

    void Step(int count = 1) { Frames(count, kFrameReal); }

    /// A box obstacle on the camera collision layer, `center` and `size` in world space.
    static engine::GameObject* Obstacle(const engine::Vector3& center, const engine::Vector3& size,
                                        int layer = CameraBase::kCameraCollisionLayer) {
        engine::GameObject* box = engine::GameObject::Create("camblock");
        box->SetLayer(layer);
        box->AddComponent<engine::BoxCollider>()->SetSize(size);
        box->GetTransform()->SetPosition(center);
        engine::Physics::SyncTransforms();
        return box;
    }
    static void Remove(engine::GameObject* object) {
        engine::Object::DestroyImmediate(object);
        engine::Physics::SyncTransforms();
    }

    /// Messages of `level` whose text contains `part`.
    std::size_t CountContaining(engine::LogLevel level, std::string_view part) const {
        std::size_t count = 0;
        for (const engine::LogMessage& m : log.Messages())
            if (m.level == level && m.text.find(part) != std::string::npos) ++count;
        return count;
    }

    engine::Transform* CarTransform() const { return car->GetTransform(); }
    engine::Transform* ViewTransform() const { return view->GetTransform(); }
    /// A point of the world in the car's frame.
    engine::Vector3 InCarFrame(const engine::Vector3& world) const { return CarTransform()->InverseTransformPoint(world); }

    GameController* race = nullptr;
    carController* car = nullptr;
    CarMotion* motion = nullptr;
    engine::GameObject* view = nullptr;
    engine::Camera* camera = nullptr;

private:
    engine::RuntimePlatform m_platform = engine::RuntimePlatform::LinuxPlayer;
};

/// Close enough for poses computed in floats.
inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 0.001f) {
    if ((actual - expected).Magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

} // namespace race_camera_test
