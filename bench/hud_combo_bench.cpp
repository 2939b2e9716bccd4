// Cost of the race display's combo labels and track map in one frame:
// - the ten combo sliders all sliding in on a device class with the sliding effect (each
//   label moved and stretched, the multiplier values re-aligned after their captions: the
//   worst case), and
// - the mask map's refresh (zoom, turn, texture offset and the opponent's marker) with a
//   ghost opponent in a tournament race.
// Part of the display's dressing frame, whose target (with the light map and the shadow) is
// under 20 µs.

#include "content/CAR_SPECS.h"
#include "foundation/GameManager.h"
#include "race/GameController.h"
#include "race/maskMapController.h"
#include "race/testing/BareRace.h"
#include "screens_race/HUDComboLayout.h"
#include "screens_race/HUDController.h"
#include "vehicle/AICar.h"
#include "vehicle/ComboController.h"
#include "vehicle/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiManager.h"

#include "bench/BenchDataFolder.h"
#include "bench/BenchTrackRace.h"

#include <benchmark/benchmark.h>

namespace {

void BM_HudComboFrame(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-hud-combo-bench"};
    drift::bench::UseRaceSettings(eTrack::japan1);
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tournament);
    engine::SceneManager::RegisterScene("track_1", [] {});
    engine::SceneManager::LoadScene("track_1");

    ComboController* combo = nullptr;
    maskMapController* map = nullptr;
    {
        engine::LogCapture capture;
        GameController* race = drift::testing::MakeBareRaceController(GameController::GameState::GameRunning, &capture);
        engine::GameObject* display = HUDController::instance.Get()->GetGameObject();
        combo = display->AddComponent<ComboController>();
        HUDComboLayout::Build(*display, *engine::UiManager::EnsureUICamera(), combo);
        map = display->GetComponent<maskMapController>();
        engine::GameObject::Create("locator_nw")->GetTransform()->SetPosition({-500.0f, 0.0f, 1000.0f});
        engine::GameObject::Create("locator_se")->GetTransform()->SetPosition({500.0f, 0.0f, -1000.0f});
        engine::GameObject* player = CAR_SPECS::CreatePlayerCarObject();
        engine::GameObject* ghost = CAR_SPECS::CreateAICarObject();
        if (player && ghost) {
            race->aPlayerRef = player->GetComponent<carController>();
            race->aAICarRef = ghost->GetComponent<AICar>();
            player->GetTransform()->SetPosition({0.0f, 50.0f, 0.0f});
            ghost->GetTransform()->SetPosition({120.0f, 50.0f, 80.0f});
        }
        engine::Runtime::Get().TickFrames(2, 0.01); // set-ups and the cars found
        if (player) player->GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 40.0f});
        // A frame this short leaves the slides far from their end for the whole run.
        engine::Runtime::Get().Tick(1e-7);
    }
    if (!combo->m_csMultiplier[0] || !map || !map->IsReady()) {
        state.SkipWithError("the display's layout or the cars are missing");
    } else {
        for (auto& side : combo->m_arComboSliders)
            for (auto& slider : side) slider->SetState(ComboSlider::eState::SlidingIn);
        for (auto* pair : {&combo->m_csMultiplier, &combo->m_csMultiplierString})
            for (auto& slider : *pair) slider->SetState(ComboSlider::eState::SlidingIn);
        for (auto _ : state) {
            for (auto& side : combo->m_arComboSliders)
                for (auto& slider : side) slider->Update();
            for (std::size_t s = 0; s < 2; ++s) {
                combo->m_csMultiplier[s]->Update();
                combo->m_csMultiplierString[s]->Update();
            }
            map->LateUpdate();
            benchmark::DoNotOptimize(map->m_mapScale);
        }
        state.counters["sliding"] = combo->m_arComboSliders[0][0]->State() == ComboSlider::eState::SlidingIn ? 1 : 0;
    }
    engine::Runtime::Get().Reset();
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_HudComboFrame)->Unit(benchmark::kMicrosecond);

} // namespace
