// Cost of the race start's track texture swap on the largest generated track (alps3,
// "track_12", the most renderers) for a class whose roads load extra large textures: the
// material copies and the texture loads, with the textures the scene itself did not use read
// from disk, as at a race start. Target: under 5 ms.

#include "content/tracks/TRACKS.h"
#include "content/tracks/TRACKS_QUALITY.h"
#include "devtools/TrackContentGenerator.h"
#include "foundation/game/CONST.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"

#include "bench/BenchDataFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr eDeviceClassQvn kClass = eDeviceClassQvn::AndroidFastLargeDevice;

void ApplyTrackQualityOnTheLargestTrack(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-track-quality-bench"};
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    const std::string file =
        std::string(DRIFT_ASSETS_DIR) + "/Scenes/" + TRACKS::GetSceneNameFromTrack(eTrack::alps3) + ".scene";
    constexpr int trackIdx = 11; // scene 12
    // A fresh scene each time: its own materials, and an asset cache without the swap's textures.
    // The scene's own race controller swaps nothing while it loads (a low-resolution class);
    // the swap then runs for the class measured, whose road shader it reads.
    const auto loadTrack = [&file] {
        engine::Runtime::Get().Reset();
        engine::Resources::ClearCache();
        CONST::DEVICE_CLASS = eDeviceClassQvn::SlowDevice;
        const bool loaded = drift::content::LoadBareTrackSceneFile(file);
        CONST::DEVICE_CLASS = kClass;
        return loaded ? engine::GameObject::Find("rootenv") : nullptr;
    };
    std::string problem = "the largest track has no \"rootenv\"";
    {
        engine::LogCapture capture;
        if (engine::GameObject* root = loadTrack()) {
            TRACKS_QUALITY::ApplyTrackQuality(kClass, root, trackIdx);
            problem = capture.Messages().empty() ? "" : capture.Messages().front().text;
        }
    }
    if (!problem.empty()) {
        state.SkipWithError(("the swap on the largest track does not run cleanly: " + problem).c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* root = loadTrack();
        state.ResumeTiming();
        TRACKS_QUALITY::ApplyTrackQuality(kClass, root, trackIdx);
    }
    engine::Runtime::Get().Reset();
    engine::Resources::SetRoot("");
}
BENCHMARK(ApplyTrackQualityOnTheLargestTrack)->Unit(benchmark::kMillisecond);

} // namespace
