// Cost of laying out a screen text. Target: one VxTextController::UpdateText() of a
// 200-character text wrapped into a box 300 units wide takes under 50 µs. Every character is
// measured through the text mesh, as the layout does in the game.

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/SpriteText.h"
#include "foundation/text/VxTextController.h"

#include "bench/BenchDataFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Words of the game's help texts, 200 characters in all.
std::string TwoHundredCharacters() {
    const std::string words = "Hold the handbrake into the corner, steer against the slide and keep the throttle "
                              "open to link drifts into combos ";
    std::string text;
    while (text.size() < 200) text += words;
    text.resize(200);
    return text;
}

void BM_UpdateText200CharactersIn300Units(benchmark::State& state) {
    drift::bench::BenchDataFolder folder("drift-text-bench");
    engine::Runtime::Get().Reset();
    engine::GameObject* go = engine::GameObject::Create("HelpText");
    go->SetActive(false);
    auto* sprite = go->AddComponent<engine::SpriteText>();
    sprite->SetText(TwoHundredCharacters());
    sprite->SetMaxWidth(300.0f);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(renderer->AdoptMaterial(std::make_unique<engine::Material>("Custom/Text")));
    auto* mesh = go->AddComponent<engine::TextMesh>();
    mesh->SetCharacterSize(24.0f); // about ten lines in the box, as the screens' help texts
    auto* controller = go->AddComponent<VxTextController>();
    go->SetActive(true);
    for (auto _ : state) {
        controller->UpdateText();
        benchmark::DoNotOptimize(mesh->Text().data());
    }
    state.counters["lines"] = static_cast<double>(std::count(mesh->Text().begin(), mesh->Text().end(), '\n') + 1);
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_UpdateText200CharactersIn300Units)->Unit(benchmark::kMicrosecond);

} // namespace
