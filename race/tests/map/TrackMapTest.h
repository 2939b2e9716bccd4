#pragma once
// Fixture of the track-map tests: the car fixture's race on an empty scene named like a track
// scene (the maps read its number), the map corners "locator_nw" at (-500, 0, 1000) and
// "locator_se" at (500, 0, -1000) (1000 x 2000 world units), and the player car handed to the
// race controller. After Race() the clock stands still (time scale 0), so the cars keep the
// poses and speeds the test gives them while frames run the maps' late pass. Header only.

#include "content/cars/CAR_SPECS.h"
#include "vehicle/ghost/AICar.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <string>

namespace drift::testing {

class TrackMapTest : public PlayerCarTest {
protected:
    /// The race on scene "track_<scene>", with the locators unless `withLocators` is false.
    void Race(int scene, bool withLocators = true) {
        const std::string name = "track_" + std::to_string(scene);
        engine::SceneManager::RegisterScene(name, [] {});
        engine::SceneManager::LoadScene(name);
        MakeRace();
        if (withLocators) {
            Locator("locator_nw", {-500.0f, 0.0f, 1000.0f});
            Locator("locator_se", {500.0f, 0.0f, -1000.0f});
        }
        player = MakeCar({0.0f, 50.0f, 0.0f});
        controller->aPlayerRef = player;
    }
    static engine::GameObject* Locator(const char* name, const engine::Vector3& at) {
        engine::GameObject* locator = engine::GameObject::Create(name);
        locator->GetTransform()->SetPosition(at);
        return locator;
    }
    /// The ghost opponent, handed to the race controller.
    AICar* MakeOpponent() {
        engine::GameObject* ghost = CAR_SPECS::CreateAICarObject();
        AICar* car = ghost ? ghost->GetComponent<AICar>() : nullptr;
        controller->aAICarRef = car;
        return car;
    }
    /// Runs the cars' start-up, then stops the clock.
    void StartAndStopClock() {
        Frame();
        engine::Time::SetTimeScale(0.0f);
    }
    /// Puts `car` at `position` heading `yaw` degrees, moving forward at `speed` m/s.
    static void Pose(carBase* car, const engine::Vector3& position, float yaw, float speed = 0.0f) {
        car->GetTransform()->SetPositionAndRotation(position, engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        if (auto* body = car->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(car->GetTransform()->Forward() * speed);
            body->SetAngularVelocity(engine::Vector3::zero);
        }
    }

    carController* player = nullptr;
};

} // namespace drift::testing
