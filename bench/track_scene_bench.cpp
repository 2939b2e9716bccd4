// Cost of loading the longest track scene (alps3, "track_12") from the committed assets with
// every mesh, material and texture it names read from disk, as the race does on a scene change.
// Target: under 30 ms.
// Cost of building that track once it is loaded: the track builder's walk and the checkpoint
// linking, as the race controller runs them before the cars exist. Target: under 20 ms.

#include "content/TRACKS.h"
#include "race/GameController.h"
#include "race/LevelParser.h"
#include "vehicle/AIPathController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void LoadLongestTrackScene(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    const std::string file =
        std::string(DRIFT_ASSETS_DIR) + "/Scenes/" + TRACKS::GetSceneNameFromTrack(eTrack::alps3) + ".scene";
    bool clean = false;
    {
        engine::LogCapture capture;
        clean = engine::File::Exists(file) && engine::LoadSceneFile(file) && capture.Messages().empty();
        engine::Runtime::Get().Reset();
    }
    if (!clean) {
        state.SkipWithError("the longest track scene does not load cleanly");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::LoadSceneFile(file));
        state.PauseTiming();
        // The next load reads every asset from disk again.
        engine::Runtime::Get().Reset();
        engine::Resources::ClearCache();
        state.ResumeTiming();
    }
    engine::Resources::SetRoot("");
}
BENCHMARK(LoadLongestTrackScene)->Unit(benchmark::kMillisecond);

void BuildLongestTrack(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    const std::string file =
        std::string(DRIFT_ASSETS_DIR) + "/Scenes/" + TRACKS::GetSceneNameFromTrack(eTrack::alps3) + ".scene";
    // The race object as the race controller sets it up; the build registers with it.
    const auto loadTrack = [&file] {
        engine::Runtime::Get().Reset();
        const bool loaded = engine::LoadSceneFile(file);
        engine::GameObject* race = engine::GameObject::Create("GameController");
        race->AddComponent<GameController>();
        race->AddComponent<AIPathController>();
        return loaded ? race->AddComponent<LevelParser>() : nullptr;
    };
    bool clean = false;
    {
        engine::LogCapture capture;
        LevelParser* parser = loadTrack();
        if (parser) {
            parser->setupLevel();
            parser->setupCheckpoints();
            clean = capture.Messages().empty() && !GameController::GetInstance()->Checkpoints().empty();
        }
    }
    if (!clean) {
        state.SkipWithError("the longest track scene does not build cleanly");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        LevelParser* parser = loadTrack(); // assets stay cached: only the build is measured
        state.ResumeTiming();
        parser->setupLevel();
        parser->setupCheckpoints();
    }
    engine::Runtime::Get().Reset();
    engine::Resources::SetRoot("");
}
BENCHMARK(BuildLongestTrack)->Unit(benchmark::kMillisecond);

} // namespace
