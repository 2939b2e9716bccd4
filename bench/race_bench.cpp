// A whole career race on the longest generated track (alps3, "track_12"), as the command line
// runs it headless: the start-up, the track loaded through the launching screen, the intro,
// the count-down, the scripted driver to the finish, the replay and the results scene's load.
// Simulated time is the game time from the track load to the results load divided by 2 (the
// race's time scale), over the wall time of the same stretch.
// Target: at least 2,000 times real time (a 2-minute race in under 60 ms). The running phase
// alone is reported too (running_x).

#include "devtools/FreshGame.h"
#include "devtools/RaceRunner.h"

#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"

#include "bench/BenchDataFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

/// The runtime emptied and every static a race reads back at its start-of-process value, as a
/// fresh process has them.
void ResetGame() {
    engine::Runtime::Get().Reset();
    drift::content::ResetGameStatics();
}

void BM_WholeCareerRaceOnTheLongestTrack(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-race-bench"};
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    drift::content::RaceOptions options;
    options.track = eTrack::alps3;
    options.mode = ePlayMode::playmode_career;

    double simulated = 0.0, wall = 0.0, runningSimulated = 0.0, runningWall = 0.0, raceSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetGame();
        state.ResumeTiming();
        const drift::content::RaceReport report = drift::content::RunRace(options);
        state.PauseTiming();
        if (!report.resultsLoaded || report.endReason != "Game Finished" || report.errors != 0) {
            state.SkipWithError(("the race did not finish cleanly:\n" + drift::content::FormatRaceReport(report)).c_str());
            break;
        }
        simulated += report.trackToResultsGameSeconds / 2.0;
        wall += report.trackToResultsWallSeconds;
        runningSimulated += report.runningGameSeconds / 2.0;
        runningWall += report.runningWallSeconds;
        raceSeconds = report.session.STAT.RACE_TIME;
        state.ResumeTiming();
    }
    if (wall > 0.0 && runningWall > 0.0) {
        state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
        state.counters["race_s"] = raceSeconds;
        state.counters["times_real_time"] = simulated / wall;
        state.counters["running_x"] = runningSimulated / runningWall;
    }
    ResetGame();
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_WholeCareerRaceOnTheLongestTrack)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
