// Cost of the car effects that run every frame:
// - rebuilding a full ring of 256 skid marks into the next mesh (at most once a frame, after
//   new marks). Target: under 20 µs.
// - one car's UpdateEffects while it drifts on the road: smoke on, spray off, a skid sample for
//   both rear wheels every call (the worst case; a real frame samples at most once). Target:
//   under 2 µs.

#include "content/cars/CAR_SPECS.h"
#include "devtools/CarContentGenerator.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "race/flow/GameController.h"
#include "race/testing/BareRace.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/effects/Skidmarks.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include "bench/BenchDataFolder.h"
#include "bench/BenchTrackRace.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SkidmarksRebuildFullRing(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-skidmarks-bench"};
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    Skidmarks* marks = nullptr;
    if (const auto* marker = engine::Resources::Load<engine::GameObject>("Prefabs/InGame/Skidmarker"))
        marks = engine::Object::Instantiate(marker)->GetComponent<Skidmarks>();
    if (!marks) {
        state.SkipWithError("the skid-mark template has no Skidmarks");
    } else {
        marks->SetMaxMarks(256);
        // Two strips side by side, as the rear wheels lay them, past a full ring.
        int left = -1, right = -1;
        for (int i = 0; i < 160; ++i) {
            const float z = 0.5f * static_cast<float>(i);
            left = marks->AddSkidMark({-0.8f, 0.0f, z}, engine::Vector3::up, 0.6f, left);
            right = marks->AddSkidMark({0.8f, 0.0f, z}, engine::Vector3::up, 0.6f, right);
        }
        for (auto _ : state) {
            marks->Rebuild();
            benchmark::DoNotOptimize(marks->MeshA());
        }
        state.counters["segments"] = marks->SegmentsInA();
    }
    engine::Runtime::Get().Reset();
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_SkidmarksRebuildFullRing)->Unit(benchmark::kMicrosecond);

void BM_CarUpdateEffects(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-car-effects-bench"};
    drift::bench::UseRaceSettings(eTrack::alps1); // with the snow emitters

    carController* car = nullptr;
    {
        engine::LogCapture capture;
        drift::testing::MakeBareRaceController(GameController::GameState::GameEnding, &capture);
        engine::GameObject* ground = engine::GameObject::Create("ground_0001_col");
        ground->SetLayer(10);
        ground->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 2.0f, 200.0f});
        ground->GetTransform()->SetPosition({0.0f, -1.0f, 0.0f});
        engine::Physics::SyncTransforms();
        if (engine::GameObject* root = CAR_SPECS::CreatePlayerCarObject()) {
            root->GetTransform()->SetPosition({0.0f, 0.12f, 0.0f});
            car = root->GetComponent<carController>();
            engine::Runtime::Get().TickFrames(20, 0.01); // on its wheels
            root->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        }
        if (!car || !car->skid.Get() || capture.Count(engine::LogLevel::Error) != 0) car = nullptr;
    }
    if (!car) {
        state.SkipWithError("the player car does not set up its effects cleanly");
    } else {
        car->SetMySpeed(20.0f);
        car->SetSlideSpeed(12.0f);
        car->forcedTrackType = carBase::eTrackType::track_road;
        for (auto _ : state) {
            car->lastSkidTime = -100.0f;
            car->UpdateEffects();
        }
        state.counters["marks"] = car->skid->NumMarks();
    }
    engine::Runtime::Get().Reset();
    CarData::ResetForTesting();
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_CarUpdateEffects)->Unit(benchmark::kMicrosecond);

} // namespace
