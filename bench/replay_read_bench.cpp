// Cost of reading a ghost record into a replay (REPLAYS::ReadReplay: listing the folder,
// reading the file, parsing the XML and copying the snapshots), on the largest record: the
// largest one the game ships under Resources/_SHARED/Replays, else a generated full record of
// 4096 snapshots. The asset cache is dropped before every read, as a race starts with it cold.
// Target: under 20 ms.

#include "race/replay/REPLAYS.h"
#include "race/replay/ReplayXML.h"

#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"

#include "bench/BenchDataFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

// The largest shipped record's bytes, if the game ships any.
std::optional<std::string> LargestShippedRecord() {
    namespace fs = std::filesystem;
    const fs::path replays = fs::path(DRIFT_ASSETS_DIR) / "Resources/_SHARED/Replays";
    std::error_code ec;
    std::optional<fs::path> largest;
    std::uintmax_t largestSize = 0;
    for (fs::recursive_directory_iterator it(replays, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != REPLAYS::REPLAY_EXTENSION) continue;
        const std::uintmax_t size = it->file_size(ec);
        if (!ec && (!largest || size > largestSize)) {
            largest = it->path();
            largestSize = size;
        }
    }
    if (!largest) return std::nullopt;
    return engine::File::ReadAllText(largest->string());
}

// A full record with values of every magnitude a run produces.
std::string GeneratedRecord() {
    engine::Random::InitState(20);
    ReplayXML record;
    for (int i = 0; i < Replay::MAXSNAP; ++i) {
        auto s = std::make_unique<snapShot>();
        s->pos(engine::Random::InsideUnitSphere() * 800.0f);
        s->rot(engine::Random::RotationUniform());
        s->vel(engine::Random::InsideUnitSphere() * 60.0f);
        s->avel(engine::Random::InsideUnitSphere() * 3.0f);
        s->motorSpeed = engine::Random::Range(0.0f, 90.0f);
        s->carSpeed = engine::Random::Range(0.0f, 70.0f);
        s->slideSpeed = engine::Random::Range(0.0f, 30.0f);
        s->steer = engine::Random::Range(-1.0f, 1.0f);
        s->score = static_cast<std::int64_t>(i) * 137;
        s->gear = engine::Random::Range(-1, 7);
        record.m_arSnapshots.push_back(std::move(s));
    }
    return record.Write();
}

void BM_ReadLargestReplay(benchmark::State& state) {
    drift::bench::BenchDataFolder folder("drift-replay-bench");
    const std::optional<std::string> shipped = LargestShippedRecord();
    const std::string bytes = shipped ? *shipped : GeneratedRecord();
    const std::string dir = folder.Dir() + "/Resources/" + REPLAYS::ReplayFolder(eTrack::canyon2, eReplayType::Leader);
    engine::File::CreateDirectory(dir);
    engine::File::WriteAllText(dir + "/" + REPLAYS::ReplayName(99'999) + REPLAYS::REPLAY_EXTENSION, bytes);
    engine::Resources::SetRoot(folder.Dir());

    Replay replay;
    bool ok = true;
    for (auto _ : state) {
        ok = REPLAYS::ReadReplay(replay, eGameDifficulty::hard, eReplayType::Leader, eTrack::canyon2) && ok;
        benchmark::DoNotOptimize(replay.m_nbSnaps);
        state.PauseTiming();
        engine::Resources::ClearCache();
        state.ResumeTiming();
    }
    if (!ok) state.SkipWithError("the record did not read");
    state.SetLabel(shipped ? "largest shipped record" : "generated record");
    state.counters["record_bytes"] = static_cast<double>(bytes.size());
    state.counters["snapshots"] = replay.m_nbSnaps;
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_ReadLargestReplay)->Unit(benchmark::kMillisecond);

} // namespace
