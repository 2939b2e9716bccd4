// Cost of loading the longest track scene (alps3, "track_12") from the committed assets with
// every mesh, material and texture it names read from disk, as the race does on a scene change.
// Target: under 30 ms.

#include "content/TRACKS.h"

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

} // namespace
