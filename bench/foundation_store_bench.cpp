// Cost of saving the game's persistent store. Target: Save() after one change to a store
// holding 2,000 keys (engine store flush, serialising, encrypting and atomically rewriting
// the backup file) takes under 2 ms of CPU.

#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "foundation/game/GameKeys.h"
#include "foundation/game/KEYS.h"
#include "foundation/store/PlayerPrefsExt.h"

#include "bench/BenchDataFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kKeys = 2000;

// A persistent data folder of its own, filled with keys shaped like the game's (unlock
// flags, guards, upgrade masks, costume parts, settings), removed when the run ends.
class StoreFolder {
public:
    StoreFolder() {
        KEYS::SetSettingsForTesting(GameKeys{});
        for (int i = 0; i < kKeys; ++i) {
            const std::string n = std::to_string(i);
            switch (i % 4) {
            case 0: PlayerPrefsExt::SetBool("UNCLOK_Item" + n, true); break;
            case 1: PlayerPrefsExt::SetString("Qvt_UNLOCK_STUFFItem" + n, "d41d8cd98f00b204e9800998ecf8427e"); break;
            case 2: PlayerPrefsExt::SetFloat("GAME_SETTINGS_slider" + n, 0.3333333f * static_cast<float>(i)); break;
            default: PlayerPrefsExt::SetInt("CAR_CUSTOMIZATION_KEY" + n, i * 37); break;
            }
        }
        PlayerPrefsExt::Save();
    }
private:
    drift::bench::BenchDataFolder m_folder{"drift-store-bench"};
};

StoreFolder& Folder() {
    static StoreFolder folder;
    return folder;
}

// A save point after a change, as when a screen starts a scene change: both files are rewritten.
void BM_SaveAfterOneChange(benchmark::State& state) {
    Folder();
    int progress = 0;
    for (auto _ : state) {
        PlayerPrefsExt::SetInt("KEY_GAME_PROGRESS", ++progress % 100);
        benchmark::DoNotOptimize(PlayerPrefsExt::Save());
    }
}
BENCHMARK(BM_SaveAfterOneChange)->Unit(benchmark::kMillisecond);

// A save with nothing changed: the engine's store is up to date, the backup is rewritten.
void BM_SaveUnchanged(benchmark::State& state) {
    Folder();
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefsExt::Save());
}
BENCHMARK(BM_SaveUnchanged)->Unit(benchmark::kMillisecond);

} // namespace
