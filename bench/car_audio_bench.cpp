// Cost of the car audio:
// - one car's per-frame update while it drifts at speed on dirt: engine bands, rumble,
//   resonance, tyre skid and the off-road loops. Target: under 5 µs.
// - Init of V6TwinTurbo (the most clips) from a cold resource cache: every clip read and its
//   sources made anew. Target: under 30 ms.

#include "content/cars/CAR_SPECS.h"
#include "foundation/game/CONST.h"
#include "race/flow/GameController.h"
#include "race/testing/BareRace.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include "bench/BenchDataFolder.h"
#include "bench/BenchTrackRace.h"

#include <benchmark/benchmark.h>

namespace {

// The player car on flat ground in a running race, set up and unmuted, its own driving off so
// that the benchmark sets what the audio reads; none when the set-up logged an error.
carController* SoundingCar() {
    drift::bench::UseRaceSettings(eTrack::alps1); // a snow and dirt track: both off-road pairs
    engine::LogCapture capture;
    drift::testing::MakeBareRaceController(GameController::GameState::GameRunning, &capture);
    engine::GameObject* ground = engine::GameObject::Create("ground_0001_col");
    ground->SetLayer(10);
    ground->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 2.0f, 200.0f});
    ground->GetTransform()->SetPosition({0.0f, -1.0f, 0.0f});
    engine::Physics::SyncTransforms();
    engine::GameObject* root = CAR_SPECS::CreatePlayerCarObject();
    if (!root) return nullptr;
    root->GetTransform()->SetPosition({0.0f, 0.6f, 0.0f});
    engine::Runtime::Get().TickFrames(4, 0.01);
    auto* car = root->GetComponent<carController>();
    if (!car || !car->carSounds.Get() || capture.Count(engine::LogLevel::Error) != 0) return nullptr;
    car->SetEnabled(false);
    return car;
}

void TearDown() {
    engine::Runtime::Get().Reset();
    CarData::ResetForTesting();
    engine::Resources::SetRoot("");
}

void BM_CarSoundUpdate(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-car-audio-bench"};
    carController* car = SoundingCar();
    if (!car) {
        state.SkipWithError("the player car does not set up its audio cleanly");
    } else {
        CarSoundController* sound = car->carSounds.Get();
        sound->Init(eCarSoundType::V6TwinTurbo, false);
        sound->SetMute(false);
        car->forcedTrackType = carBase::eTrackType::track_dirt;
        car->areRearWheelsGrounded = true;
        car->SetSlideSpeed(12.0f);
        car->SetMySpeed(25.0f);
        car->gearCurrent = 2;
        float motor = 0.3f;
        for (auto _ : state) {
            // A motor sweeping up and down through the bands.
            car->SetSpeedLast(motor);
            motor = motor > 0.95f ? 0.3f : motor + 0.002f;
            car->SetSpeedCurrent(motor);
            sound->Update();
        }
        benchmark::DoNotOptimize(sound->LastMotorInput());
    }
    TearDown();
}
BENCHMARK(BM_CarSoundUpdate)->Unit(benchmark::kMicrosecond);

void BM_CarSoundInitV6TwinTurboCold(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-car-audio-init-bench"};
    carController* car = SoundingCar();
    if (!car) {
        state.SkipWithError("the player car does not set up its audio cleanly");
    } else {
        CarSoundController* sound = car->carSounds.Get();
        for (auto _ : state) {
            state.PauseTiming();
            engine::Resources::ClearCache();
            state.ResumeTiming();
            sound->Init(eCarSoundType::V6TwinTurbo, false);
        }
        benchmark::DoNotOptimize(sound->IsInit());
    }
    TearDown();
}
BENCHMARK(BM_CarSoundInitV6TwinTurboCold)->Unit(benchmark::kMillisecond);

} // namespace
