// Cost of building cars from a full body template (every child of the template contract,
// spoiler, wheel colliders, particles, shadow, flares) on the device class with every effect.
// Target: CreatePlayerCarObject and CreateShowRoomCar each under 5 ms, so that a garage
// preload fits in one frame.

#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "content/testing/CarKit.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/store/PlayerPrefsExt.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"

#include "bench/BenchDataFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The car kit in a folder of its own (also the saved-data folder), removed when the run ends.
class KitFolder {
public:
    KitFolder() {
        const std::string& dir = m_folder.Dir();
        drift::testing::CarKit kit(dir);
        kit.Install();
        kit.WriteBody(eCarType::car_mizuchi_srz, eCarStage::stage_default);
        engine::Resources::SetRoot(dir);
        CONST::DEVICE_CLASS = eDeviceClassQvn::FastDevice;
        CONST::CAR_TYPE = eCarType::car_mizuchi_srz;
        GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
        CAR_CUSTOMIZATION::SetCarCostume(eCarType::car_mizuchi_srz, CarCostume{0, 3, 8, 4, 2, 2});
    }
    ~KitFolder() {
        engine::Runtime::Get().Reset();
        engine::Resources::SetRoot("");
    }

private:
    drift::bench::BenchDataFolder m_folder{"drift-car-bench"};
};

void BM_CreatePlayerCarObject(benchmark::State& state) {
    KitFolder folder;
    engine::Object::DestroyImmediate(CAR_SPECS::CreatePlayerCarObject()); // loads and caches the assets
    for (auto _ : state) {
        engine::GameObject* car = CAR_SPECS::CreatePlayerCarObject();
        benchmark::DoNotOptimize(car);
        state.PauseTiming();
        engine::Object::DestroyImmediate(car);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreatePlayerCarObject)->Unit(benchmark::kMillisecond);

void BM_CreateShowRoomCar(benchmark::State& state) {
    KitFolder folder;
    const CarCostume costume{0, 3, 8, 4, 2, 2};
    engine::Object::DestroyImmediate(CAR_SPECS::CreateShowRoomCar(eCarType::car_mizuchi_srz, costume, false, -1));
    for (auto _ : state) {
        engine::GameObject* car = CAR_SPECS::CreateShowRoomCar(eCarType::car_mizuchi_srz, costume, false, -1);
        benchmark::DoNotOptimize(car);
        state.PauseTiming();
        engine::Object::DestroyImmediate(car);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateShowRoomCar)->Unit(benchmark::kMillisecond);

} // namespace
