// Cost of one chase camera frame (its late-frame step with the chase probe and the look-ahead
// probe, two sphere casts against the camera obstacles) on the longest generated track (alps3,
// "track_12"), behind a fast car: once on open road, once beside the track's camera obstacle
// so that both probes hit it. The headless race runs 30 frames a real second at 2,000 times
// real time, 0.5 ms of wall time for a real second; the chase camera may take a fifth of that.
// Target: under 3 µs a frame.

#include "devtools/CarContentGenerator.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "race/camera/CameraBase.h"
#include "race/camera/CameraFollow.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include "bench/BenchDataFolder.h"
#include "bench/BenchTrackRace.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using engine::Vector3;

/// The car's speed in m/s: above the look-ahead probe's 10 and its 15 m reach.
constexpr float kCarSpeed = 30.0f;

struct ChaseScene {
    carController* car = nullptr;
    CameraFollow* chase = nullptr;
    const engine::Transform* obstacle = nullptr;
    std::string error;
};

/// The longest track built as the race does, a stand-in player car (its speeds set, no driving)
/// on a kinematic body, its camera node, and the chase camera started on "Main Camera".
ChaseScene BuildScene() {
    ChaseScene scene;
    engine::LogCapture capture;
    GameController* race = drift::bench::LoadLongestTrackRace(capture);
    race->SetEnabled(false);

    engine::GameObject* carObject = engine::GameObject::Create("PlayerCar");
    scene.car = carObject->AddComponent<carController>();
    scene.car->SetEnabled(false);
    auto* body = carObject->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    race->SetPlayer(scene.car);
    engine::GameObject* node = engine::GameObject::Create("cameraNode");
    node->SetTag("cameraNode");
    node->GetTransform()->SetParent(carObject->GetTransform(), false);
    node->GetTransform()->SetLocalPosition({0.0f, GameController::kCameraNodeHeight, GameController::kCameraNodeBack});

    engine::GameObject* view = engine::GameObject::Find(CameraBase::kMainCameraName);
    const engine::GameObject* obstacle = engine::GameObject::Find("camblock_01");
    if (!view || !obstacle) {
        scene.error = "the track has no \"Main Camera\" or no \"camblock_01\"";
        return scene;
    }
    scene.obstacle = obstacle->GetTransform();
    GAME_SETTINGS::SetCameraMode(eCameraMode::Normal);
    scene.chase = view->AddComponent<CameraFollow>();
    scene.chase->target = node->GetTransform();
    scene.chase->playerRef = scene.car;
    scene.chase->SetIsActive(true);
    scene.car->SetMySpeed(kCarSpeed);
    engine::Runtime::Get().TickFrames(2, 1.0 / 30.0); // it starts; the frame time is 1/15 s
    if (capture.Count(engine::LogLevel::Error) != 0) scene.error = "building the scene logged an error";
    return scene;
}

/// The car on the road beside the obstacle (`beside`) or at the start, heading away from the
/// obstacle with its velocity along it, so that the line to the goal and the one from ahead
/// both cross it; then the view is snapped behind the car.
bool PlaceCar(const ChaseScene& scene, bool beside) {
    engine::Transform* car = scene.car->GetTransform();
    const engine::Transform* block = scene.obstacle;
    const Vector3 along = block->Forward();
    if (beside) {
        car->SetPositionAndRotation(block->Position() - along * 7.0f + block->Right() * 4.0f + Vector3::up,
                                    engine::Quaternion::LookRotation(block->Right()));
    } else {
        const engine::Transform* start = engine::GameObject::Find("start_01")->GetTransform();
        car->SetPositionAndRotation(start->Position() + Vector3::up, start->Rotation());
    }
    car->GetGameObject()->GetComponent<engine::Rigidbody>()->SetVelocity((beside ? along : car->Forward()) * kCarSpeed);
    engine::Physics::SyncTransforms();
    scene.chase->ForceUpdate();

    // Whether the chase probe's line meets a camera obstacle.
    const Vector3 d = car->Position() - scene.chase->GetGoalPosition();
    engine::RaycastHit hit;
    return engine::Physics::SphereCast(car->Position(), scene.chase->CapsuleRadius(), -d, hit, d.Magnitude(),
                                       CameraBase::kCameraCollisionMask);
}

void BM_ChaseCameraFrame(benchmark::State& state) {
    const bool beside = state.range(0) != 0;
    drift::bench::BenchDataFolder folder{"drift-chase-camera-bench"};
    drift::bench::UseRaceSettings(eTrack::alps3);

    const ChaseScene scene = BuildScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
    } else if (PlaceCar(scene, beside) != beside) {
        state.SkipWithError(beside ? "the probe misses the obstacle beside the car" : "the probe hits at the start");
    } else {
        for (auto _ : state) scene.chase->LateUpdate();
        state.counters["rate"] = scene.chase->RealSmooth();
        state.counters["offset_m"] = scene.chase->PositionOffset().Magnitude();
    }
    engine::Runtime::Get().Reset();
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_ChaseCameraFrame)->ArgName("obstacle")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
