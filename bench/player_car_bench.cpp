// Cost of one physics step of the player car at full throttle on the longest committed track
// (alps3, "track_12"): the car's script, its four wheel rays and the physics world's step, run as
// one frame of 0.01 s real time at time scale 2 (one physics step per frame). The whole-race goal
// of 2,000 times real time leaves about 5 µs per physics step for everything.
// Target: under 5 µs.

#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "devtools/CarContentGenerator.h"
#include "devtools/TrackContentGenerator.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "race/flow/GameController.h"
#include "race/track/LevelParser.h"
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
#include "engine/render/Camera.h"

#include "bench/BenchDataFolder.h"
#include "bench/BenchTrackRace.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void BM_PlayerCarPhysicsStep(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-player-car-bench"};
    drift::bench::UseRaceSettings(eTrack::alps3);
    GAME_SETTINGS::SetSteeringType(eSteeringType::virtual_wheel);

    carController* car = nullptr;
    {
        engine::LogCapture capture;
        // A bare race of its own, as the car tests have.
        drift::bench::LoadLongestTrackRace(capture);
        // A race run faster than real time draws nothing: the step is measured without a camera.
        for (engine::Camera* camera : engine::Camera::AllCameras()) camera->SetEnabled(false);
        const engine::GameObject* start = engine::GameObject::Find("start_01");
        engine::GameObject* root = start ? CAR_SPECS::CreatePlayerCarObject() : nullptr;
        if (root) {
            root->GetTransform()->SetPositionAndRotation(start->GetTransform()->Position() + engine::Vector3(0, 0.5f, 0),
                                                         start->GetTransform()->Rotation());
            car = root->GetComponent<carController>();
        }
        if (car) {
            engine::Runtime::Get().TickFrames(200, 0.01); // settles on its wheels
            car->UpdateMotor(1.0f, false);
            engine::Runtime::Get().TickFrames(100, 0.01); // under way
        }
        if (!car || capture.Count(engine::LogLevel::Error) != 0) car = nullptr;
    }
    if (!car) {
        state.SkipWithError("the player car does not drive cleanly on the longest track");
    } else {
        const engine::Transform* start = engine::GameObject::Find("start_01")->GetTransform();
        auto* body = car->GetComponent<engine::Rigidbody>();
        double speedSum = 0.0;
        std::int64_t steps = 0;
        for (auto _ : state) {
            engine::Runtime::Get().Tick(0.01);
            speedSum += car->MySpeed();
            if (++steps % 300 == 0) {
                // Back to the start at speed before the first bend: the step is measured under way.
                state.PauseTiming();
                car->GetTransform()->SetPositionAndRotation(start->Position() + engine::Vector3(0, 0.5f, 0),
                                                            start->Rotation());
                body->SetVelocity(start->Forward() * 20.0f);
                body->SetAngularVelocity(engine::Vector3::zero);
                state.ResumeTiming();
            }
        }
        state.counters["mean_speed_m_per_s"] = steps ? speedSum / static_cast<double>(steps) : 0.0;
    }
    engine::Runtime::Get().Reset();
    CarData::ResetForTesting();
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_PlayerCarPhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace
