// Cost of one replay director step with the active replay view on the longest committed track
// (alps3, "track_12", 31 replay camera points): the director's late step with its near check
// over every point (made due on every call, the heaviest frame) and the nearest track camera's
// own late step (the nearest point again, the jump and the look at the car). The car stands by
// each point in turn. The headless race's 30 frames a real second at 2,000 times real time
// leave 0.5 ms per frame for everything; the cameras may take a fifth of it.
// Target: under 3 µs.

#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "devtools/CarContentGenerator.h"
#include "devtools/TrackContentGenerator.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "race/camera/CameraClosest.h"
#include "race/camera/CameraFollow.h"
#include "race/flow/GameController.h"
#include "race/track/LevelParser.h"
#include "race/camera/ReplayCameraController.h"
#include "race/testing/BareRace.h"
#include "screens_race/HUDController.h"
#include "vehicle/ghost/AIPathController.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include "bench/BenchDataFolder.h"
#include "bench/BenchTrackRace.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

/// The replay of a bare race on alps3 with its chase camera and director, started; none when
/// the set-up logged an error.
ReplayCameraController* MakeReplay(carController*& car) {
    engine::LogCapture capture;
    engine::InstallSceneFiles();
    drift::content::LoadBareTrackScene(TRACKS::GetSceneNameFromTrack(eTrack::alps3));
    engine::GameObject* display = engine::GameObject::Create("HUD");
    display->AddComponent<HUDController>()->m_comboContoller = display->AddComponent<ComboController>();
    auto* race = drift::testing::MakeBareRaceController(GameController::GameState::GameReplay, &capture);
    engine::GameObject* raceObject = race->GetGameObject();
    raceObject->AddComponent<AIPathController>();
    LevelParser* parser = raceObject->AddComponent<LevelParser>();
    parser->setupLevel(); // tags the replay camera points
    parser->setupCheckpoints();
    const engine::GameObject* start = engine::GameObject::Find("start_01");
    engine::GameObject* view = engine::GameObject::Find("Main Camera");
    engine::GameObject* root = start && view ? CAR_SPECS::CreatePlayerCarObject() : nullptr;
    car = root ? root->GetComponent<carController>() : nullptr;
    if (!car) return nullptr;
    root->GetTransform()->SetPositionAndRotation(start->GetTransform()->Position(), start->GetTransform()->Rotation());
    root->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    race->SetPlayer(car);
    engine::Runtime::Get().TickFrames(2, 1.0 / 30.0);

    // The chase camera as the count-down leaves it, then the director as the replay adds it.
    engine::GameObject* node = engine::GameObject::Create("cameraNode");
    node->SetTag("cameraNode");
    node->GetTransform()->SetParent(car->GetTransform(), false);
    node->GetTransform()->SetLocalPosition({0.0f, GameController::kCameraNodeHeight, GameController::kCameraNodeBack});
    node->GetTransform()->LookAt(car->GetTransform());
    auto* follow = view->AddComponent<CameraFollow>();
    follow->target = node->GetTransform();
    follow->playerRef = car;
    follow->SetIsActive(true);
    engine::Runtime::Get().TickFrames(2, 1.0 / 30.0);
    auto* director = raceObject->AddComponent<ReplayCameraController>();
    engine::Runtime::Get().TickFrames(2, 1.0 / 30.0);
    if (capture.Count(engine::LogLevel::Error) != 0) return nullptr;
    return director;
}

void BM_ReplayDirectorStepWithTheNearestTrackCamera(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-replay-camera-bench"};
    drift::bench::UseRaceSettings(eTrack::alps3);

    carController* car = nullptr;
    ReplayCameraController* director = MakeReplay(car);
    CameraClosest* closest = director ? director->m_camClosest.Get() : nullptr;
    if (!closest) {
        state.SkipWithError("the replay of the longest track does not set up cleanly");
    } else if (!closest->Car()) {
        state.SkipWithError("the view behaviour base (CameraBase) does not take the player car yet");
    } else if (closest->m_cameras.empty()) {
        state.SkipWithError("the longest track has no replay camera points");
    } else {
        // Beside each point, 40 m off and on the ground: near, and not below it.
        std::vector<engine::Vector3> spots;
        for (const auto& point : closest->m_cameras) {
            const engine::Vector3 p = point->GetTransform()->Position();
            spots.push_back({p.x + 40.0f, p.y - 6.0f, p.z});
        }
        engine::Transform* carT = car->GetTransform();
        std::size_t spot = 0;
        std::int64_t steps = 0, closestSteps = 0;
        carT->SetPosition(spots[0]);
        for (auto _ : state) {
            director->m_closestCameraCheckTime = -1.0e9f; // the near check is due
            director->LateUpdate();
            closest->LateUpdate();
            if (director->m_replayType == eReplayCamType::ClosestToTarget) ++closestSteps;
            if (++steps % 1000 == 0) {
                state.PauseTiming();
                spot = (spot + 1) % spots.size();
                carT->SetPosition(spots[spot]);
                director->m_replayType = eReplayCamType::ClosestToTarget;
                director->UpdateDelegates(eReplayCamType::ClosestToTarget);
                state.ResumeTiming();
            }
        }
        state.counters["points"] = static_cast<double>(spots.size());
        state.counters["closest_share"] = steps ? static_cast<double>(closestSteps) / static_cast<double>(steps) : 0.0;
    }
    engine::Runtime::Get().Reset();
    CarData::ResetForTesting();
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_ReplayDirectorStepWithTheNearestTrackCamera)->Unit(benchmark::kMicrosecond);

} // namespace
