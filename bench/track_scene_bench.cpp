// Cost of loading the longest track scene (alps3, "track_12") from the committed assets with
// every mesh, material and texture it names read from disk, as the race does on a scene change.
// Target: under 30 ms.
// Cost of building that track once it is loaded: the track builder's walk, the checkpoint
// linking and the start of the section system, as the race controller runs them (the section
// system once the player car exists). Target: under 20 ms.

#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "devtools/TrackContentGenerator.h"
#include "foundation/game/CONST.h"
#include "race/track/CheckPoint.h"
#include "race/track/EnvironmentOcclusionSystem.h"
#include "race/flow/GameController.h"
#include "race/track/LevelParser.h"
#include "race/testing/BareRace.h"
#include "vehicle/ghost/AIPathController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"

#include "bench/BenchDataFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void LoadLongestTrackScene(benchmark::State& state) {
    // The scene's race controller reads the settings: from a folder of the benchmark's own.
    drift::bench::BenchDataFolder folder{"drift-track-scene-bench"};
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    // A started-up game loads the track: the scene's race controller runs no start-up.
    CONST::isGlobalInit = true;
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
    drift::bench::BenchDataFolder folder{"drift-track-scene-bench"};
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    const std::string file =
        std::string(DRIFT_ASSETS_DIR) + "/Scenes/" + TRACKS::GetSceneNameFromTrack(eTrack::alps3) + ".scene";
    // The race object as the race controller sets it up; the build registers with it.
    const auto loadTrack = [&file](engine::LogCapture* capture) {
        engine::Runtime::Get().Reset();
        const bool loaded = drift::content::LoadBareTrackSceneFile(file); // built by a bare race object
        engine::GameObject* race =
            drift::testing::MakeBareRaceController(GameController::GameState::GameInactive, capture)->GetGameObject();
        race->AddComponent<AIPathController>();
        engine::GameObject::Create(CAR_SPECS::CARNAME_PLAYER); // the section system looks for the car
        return loaded ? race->AddComponent<LevelParser>() : nullptr;
    };
    bool clean = false;
    {
        engine::LogCapture capture;
        LevelParser* parser = loadTrack(&capture);
        if (parser) {
            parser->setupLevel();
            parser->setupCheckpoints();
            auto* sections = engine::GameObject::Find("environment")->AddComponent<EnvironmentOcclusionSystem>();
            sections->Initialize();
            clean = capture.Messages().empty() && !GameController::GetInstance()->Checkpoints().empty() &&
                    sections->m_isInit;
        }
    }
    if (!clean) {
        state.SkipWithError("the longest track scene does not build cleanly");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        LevelParser* parser = loadTrack(nullptr); // assets stay cached: only the build is measured
        state.ResumeTiming();
        parser->setupLevel();
        parser->setupCheckpoints();
        engine::GameObject::Find("environment")->AddComponent<EnvironmentOcclusionSystem>()->Initialize();
    }
    engine::Runtime::Get().Reset();
    engine::Resources::SetRoot("");
}
BENCHMARK(BuildLongestTrack)->Unit(benchmark::kMillisecond);

// One frame of the section system on the longest track while the race runs, with a car on the
// road of section 2: the frame counter, the look-up every few frames and the gradual switches.
// Target: under 5 µs.
void SectionSystemFrame(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-track-scene-bench"};
    engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    const std::string file =
        std::string(DRIFT_ASSETS_DIR) + "/Scenes/" + TRACKS::GetSceneNameFromTrack(eTrack::alps3) + ".scene";
    EnvironmentOcclusionSystem* sections = nullptr;
    engine::GameObject* car = nullptr;
    {
        engine::LogCapture capture;
        engine::Runtime::Get().Reset();
        if (drift::content::LoadBareTrackSceneFile(file)) {
            GameController* bare =
                drift::testing::MakeBareRaceController(GameController::GameState::GameRunning, &capture);
            engine::GameObject* race = bare->GetGameObject();
            race->AddComponent<AIPathController>();
            LevelParser* parser = race->AddComponent<LevelParser>();
            parser->setupLevel();
            parser->setupCheckpoints();
            car = engine::GameObject::Create(CAR_SPECS::CARNAME_PLAYER);
            sections = engine::GameObject::Find("environment")->AddComponent<EnvironmentOcclusionSystem>();
            sections->Initialize();
            sections->SetSectionVisible(0, true);
        }
        const GameController* controller = GameController::GetInstance();
        if (!sections || !sections->m_isInit || !capture.Messages().empty() || controller->Checkpoints().size() < 2)
            sections = nullptr;
        else // on the road where the checkpoints of section 2 run
            car->GetTransform()->SetPosition(controller->Checkpoints()[controller->Checkpoints().size() / 3]->GetTransform()->Position() +
                                             engine::Vector3(0.0f, 0.5f, 0.0f));
    }
    if (!sections) {
        state.SkipWithError("the longest track's section system does not start cleanly");
        return;
    }
    for (auto _ : state) sections->Update();
    engine::Runtime::Get().Reset();
    engine::Resources::SetRoot("");
}
BENCHMARK(SectionSystemFrame)->Unit(benchmark::kMicrosecond);

} // namespace
