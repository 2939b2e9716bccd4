// BM_GhostFrame: what the ghost opponent adds to one frame of a running tournament race at
// time scale 2 with the 0.02 s physics step, one frame being two physics steps: the ghost's two
// physics steps (drag, wheel rays, bumpers), its replayer's playback frame (pose, velocities,
// motion values, gear, lights, wheels), its frame (score display, state step) and its late
// frame (direction, playback-rate rule against a player close behind, effects with skid
// marks). The run is synthetic: straight along +z at 20 m/s, drifting, its score rising every
// snapshot, so the label is rewritten whenever the snapshot changes. The physics world's own
// step is not counted. Target: under 10 µs.

#include "content/cars/CAR_SPECS.h"
#include "devtools/CarContentGenerator.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "race/flow/GameController.h"
#include "race/events/QvEvent.h"
#include "race/replay/Recorder.h"
#include "race/testing/BareRace.h"
#include "screens_race/HUDController.h"
#include "vehicle/ghost/AICar.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/driving/carController.h"
#include "vehicle/ghost/snapShot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/SpriteText.h"

#include "bench/BenchDataFolder.h"
#include "bench/BenchTrackRace.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSnapshots = 2000;
constexpr float kSpeed = 20.0f;

AICar* MakeGhostRace() {
    engine::LogCapture capture;
    GameController* race = drift::testing::MakeBareRaceController(GameController::GameState::GameCountDown, &capture);
    HUDController* hud = HUDController::instance.Get();
    hud->m_comboContoller = hud->GetGameObject()->AddComponent<ComboController>();
    hud->opponentTotalScoreText = engine::GameObject::Create("TEXT_TOTAL_SCORE_OPPONENT")->AddComponent<engine::SpriteText>();
    engine::GameObject* ground = engine::GameObject::Create("ground_0001_col");
    ground->SetLayer(10);
    ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 2.0f, 4000.0f});
    ground->GetTransform()->SetPosition({0.0f, -1.0f, 1900.0f});
    engine::GameObject* stand = engine::GameObject::Create("player");
    auto* player = stand->AddComponent<carController>();
    player->SetEnabled(false);
    race->SetPlayer(player);

    engine::GameObject* root = CAR_SPECS::CreateAICarObject();
    if (!root) return nullptr;
    auto* ghost = root->GetComponent<AICar>();
    race->aAICarRef = ghost;
    Recorder* replayer = ghost->m_replayer.Get();
    Replay& replay = replayer->CurrentReplay();
    for (int k = 0; k < kSnapshots; ++k) {
        auto s = std::make_unique<snapShot>();
        s->pos({0.0f, 0.6f, 0.4f * kSpeed * static_cast<float>(k)});
        s->rot(engine::Quaternion::identity);
        s->vel({0.0f, 0.0f, kSpeed});
        s->carSpeed = kSpeed;
        s->motorSpeed = 0.8f;
        s->slideSpeed = 8.0f;
        s->gear = 2 + k % 2;
        s->score = 100 * static_cast<std::int64_t>(k);
        replay.m_arSnapshots[static_cast<std::size_t>(replay.m_nbSnaps++)] = std::move(s);
    }
    replayer->pause();
    replayer->UseFixedUpdateMultiplier(true);
    engine::Physics::SyncTransforms();
    engine::Runtime::Get().TickFrames(20, 0.01); // set-up and the pre-start pose
    race->gameCurrentState = GameController::GameState::GameRunning;
    GameEvent start(GameEvent::START_GAME);
    root->SendMessage("OnGameStart", engine::Value(static_cast<engine::Reflected*>(&start)));
    engine::Runtime::Get().TickFrames(250, 0.01); // past the rule's first 3 s of playback
    if (capture.Count(engine::LogLevel::Error) != 0) return nullptr;
    return ghost;
}

void BM_GhostFrame(benchmark::State& state) {
    drift::bench::BenchDataFolder folder{"drift-ghost-bench"};
    drift::bench::UseRaceSettings(eTrack::japan1);
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tournament);
    AICar* ghost = MakeGhostRace();
    if (!ghost) {
        state.SkipWithError("the ghost's race does not set up cleanly");
    } else {
        Recorder* replayer = ghost->m_replayer.Get();
        carBase* player = GameController::instance->GetPlayer();
        const int restart = replayer->GetCurrentSnapIndex();
        for (auto _ : state) {
            // The player 10 m behind: the rule aims for 1.5.
            player->GetTransform()->SetPosition(ghost->GetTransform()->Position() - engine::Vector3(0.0f, 0.0f, 10.0f));
            ghost->FixedUpdate();
            ghost->FixedUpdate();
            replayer->Update();
            ghost->Update();
            ghost->LateUpdate();
            if (replayer->GetCurrentSnapIndex() > kSnapshots - 10) {
                replayer->startPlayAtIndex(restart);
                replayer->m_timeMult = 1.0f;
            }
            ghost->lastSkidTime = -100.0f;
        }
        state.counters["rate"] = replayer->m_timeMult;
    }
    engine::Runtime::Get().Reset();
    CarData::ResetForTesting();
    engine::Resources::SetRoot("");
}
BENCHMARK(BM_GhostFrame)->Unit(benchmark::kMicrosecond);

} // namespace
