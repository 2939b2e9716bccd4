#pragma once
// Fixture of the replay camera and director tests: PlayerCarTest in the replay phase with the
// scene's main view ("Main Camera" with a camera), the player car built by CAR_SPECS, kinematic,
// standing level at the origin, and the game clock 2 s on (the director's first near check is
// then due at once, as in a race). Frames are the headless race's: 1/30 s real, 1/15 s of game
// time at time scale 2. Header only.
//

#include "race/camera/CameraFollow.h"
#include "race/track/CheckPoint.h"
#include "race/track/TrackLayers.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <string>

namespace drift::testing {

class ReplayCameraTest : public PlayerCarTest {
protected:
    static constexpr double kFrameReal = 1.0 / 30.0;
    static constexpr float kFrameGame = 1.0f / 15.0f;

    void SetUp() override {
        PlayerCarTest::SetUp();
        view = engine::GameObject::Create("Main Camera");
        camera = view->AddComponent<engine::Camera>();
        camera->SetFieldOfView(45.0f);
        car = MakeCar({0.0f, 0.6f, 0.0f});
        ASSERT_NE(car, nullptr);
        controller->SetPlayer(car);
        controller->gameCurrentState = GameState::GameReplay;
        car->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        Frames(30, kFrameReal); // the car's start, and the clock past the first near check
        log.Clear();
    }

    /// Whether a view behaviour made now takes the player car (the base's creation step).

    /// A replay camera point as the track builder leaves it: tagged "replayCam", layer 15.
    engine::GameObject* MakePoint(const std::string& name, const engine::Vector3& position,
                                  const engine::Quaternion& rotation = engine::Quaternion::identity) {
        engine::GameObject* point = engine::GameObject::Create(name);
        point->SetTag(TrackLayers::kTagReplayCamera);
        point->SetLayer(TrackLayers::kReplayCamera);
        point->GetTransform()->SetPositionAndRotation(position, rotation);
        return point;
    }

    /// The car's pose (its body is kinematic, so it stays there).
    void PlaceCar(const engine::Vector3& position, const engine::Quaternion& rotation = engine::Quaternion::identity) {
        car->GetTransform()->SetPositionAndRotation(position, rotation);
        engine::Physics::SyncTransforms();
    }

    /// The car's track progress as a whole percentage: a last checkpoint numbered 100 and the
    /// car's target numbered `percent`.
    void SetProgress(int percent) {
        if (!lastCheckpoint) {
            lastCheckpoint = engine::GameObject::Create("checkpoint_0100")->AddComponent<CheckPoint>();
            lastCheckpoint->number = 100;
            targetCheckpoint = engine::GameObject::Create("checkpoint_0001")->AddComponent<CheckPoint>();
            controller->checkPoints = {targetCheckpoint, lastCheckpoint};
        }
        targetCheckpoint->number = percent;
        car->targetCheckpoint = targetCheckpoint;
    }

    /// The chase camera on the main view, behind the car as the race's count-down leaves it:
    /// the camera node at (0, 9, -10) in the car's frame, turned toward the car.
    CameraFollow* MakeChaseCamera() {
        engine::GameObject* node = engine::GameObject::Create("cameraNode");
        node->SetTag("cameraNode");
        engine::Transform* nodeT = node->GetTransform();
        nodeT->SetParent(car->GetTransform(), false);
        nodeT->SetLocalPosition({0.0f, GameController::kCameraNodeHeight, GameController::kCameraNodeBack});
        nodeT->LookAt(car->GetTransform());
        auto* follow = view->AddComponent<CameraFollow>();
        follow->target = nodeT;
        follow->playerRef = car;
        follow->SetIsActive(true);
        return follow;
    }

    engine::Transform* View() const { return view->GetTransform(); }

    /// Seeds the engine's generator so that its next draw of Random::Range(0, count) is `value`.
    static void SeedNextDraw(int count, int value) {
        for (int seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, count) != value) continue;
            engine::Random::InitState(seed);
            return;
        }
    }

    engine::GameObject* view = nullptr;
    engine::Camera* camera = nullptr;
    carController* car = nullptr;
    CheckPoint* lastCheckpoint = nullptr;
    CheckPoint* targetCheckpoint = nullptr;
};

} // namespace drift::testing
