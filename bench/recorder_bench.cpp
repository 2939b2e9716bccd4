// The player car's recorder over a race of three minutes of game time (9,000 physics steps of
// 0.02 s, run as frames of 0.01 s real time at time scale 2) on a flat ground box, at full
// throttle with a little steering.
//
// BM_RecorderMemoryPerSecondRecorded: the replay's memory per second of replay time, counting
// the replay itself with its slot array (allocated in full with the recorder) and each
// recorded snapshot. Target: at most 2 KB per second recorded (counter
// bytes_per_second_recorded <= 2048).
//
// BM_RecorderPlaybackFrame: one playback frame of that recording (pose, velocities from the
// three splines, motion values, gear, lights, bumpers, the wheels' ground rays), the work the
// recorder adds to every frame of the end-of-race replay. Target: under 5 µs.

#include "content/cars/CAR_SPECS.h"
#include "devtools/CarContentGenerator.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "race/flow/GameController.h"
#include "race/replay/Recorder.h"
#include "race/testing/BareRace.h"
#include "screens_race/HUDController.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include "bench/BenchDataFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRaceSteps = 9000;
constexpr double kStepRealSeconds = 0.01;

/// A running race on a flat ground box with the player car under way; `car` stays null
/// when the set-up logged an error.
class RecorderRace {
public:
    RecorderRace() {
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        CONST::DEVICE_CLASS = drift::content::CarContent::kDesktopClass;
        GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Time::SetTimeScale(2.0f);
        engine::LogCapture capture;
        engine::GameObject* display = engine::GameObject::Create("HUD");
        display->AddComponent<HUDController>()->m_comboContoller = display->AddComponent<ComboController>();
        m_race = drift::testing::MakeBareRaceController(GameController::GameState::GameRunning, &capture);
        engine::GameObject* ground = engine::GameObject::Create("ground_0001_col");
        ground->SetLayer(10);
        ground->AddComponent<engine::BoxCollider>()->SetSize({8000.0f, 2.0f, 8000.0f});
        ground->GetTransform()->SetPosition({0.0f, -1.0f, 0.0f});
        engine::GameObject* root = CAR_SPECS::CreatePlayerCarObject();
        if (!root) return;
        root->GetTransform()->SetPosition({0.0f, 0.6f, 0.0f});
        engine::Physics::SyncTransforms();
        carController* car = root->GetComponent<carController>();
        engine::Runtime::Get().TickFrames(100, kStepRealSeconds); // settles on its wheels
        if (!car || !car->recRef.Get() || capture.Count(engine::LogLevel::Error) != 0) return;
        car->UpdateMotor(1.0f, false);
        car->SetHorizontal(0.2f);
        m_car = car;
    }
    ~RecorderRace() {
        engine::Runtime::Get().Reset();
        CarData::ResetForTesting();
        engine::Resources::SetRoot("");
    }
    RecorderRace(const RecorderRace&) = delete;
    RecorderRace& operator=(const RecorderRace&) = delete;

    carController* Car() const { return m_car; }
    Recorder* Rec() const { return m_car ? m_car->recRef.Get() : nullptr; }
    void SetPhase(GameController::GameState phase) { m_race->gameCurrentState = phase; }

    /// Records one race of kRaceSteps physics steps.
    void RecordRace() {
        Recorder* recorder = Rec();
        recorder->startRecording();
        engine::Runtime::Get().TickFrames(kRaceSteps, kStepRealSeconds);
        recorder->stopRecording();
    }

private:
    drift::bench::BenchDataFolder m_folder{"drift-recorder-bench"};
    GameController* m_race = nullptr;
    carController* m_car = nullptr;
};

/// The replay's bytes: the replay, its slot array and each recorded snapshot.
double ReplayBytes(const Replay& replay) {
    return static_cast<double>(sizeof(Replay)) +
           static_cast<double>(replay.m_arSnapshots.capacity() * sizeof(std::unique_ptr<snapShot>)) +
           static_cast<double>(replay.m_nbSnaps) * static_cast<double>(sizeof(snapShot));
}

void BM_RecorderMemoryPerSecondRecorded(benchmark::State& state) {
    RecorderRace race;
    if (!race.Car()) {
        state.SkipWithError("the player car does not start cleanly on the ground box");
        return;
    }
    double bytes = 0.0;
    double seconds = 0.0;
    int snapshots = 0;
    for (auto _ : state) {
        race.RecordRace();
        const Replay& replay = race.Rec()->CurrentReplay();
        bytes = ReplayBytes(replay);
        seconds = race.Rec()->TotalRecordTime();
        snapshots = replay.m_nbSnaps;
    }
    state.counters["bytes_per_second_recorded"] = seconds > 0.0 ? bytes / seconds : 0.0;
    state.counters["seconds_recorded"] = seconds;
    state.counters["snapshots"] = snapshots;
    state.counters["replay_bytes"] = bytes;
}
BENCHMARK(BM_RecorderMemoryPerSecondRecorded)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RecorderPlaybackFrame(benchmark::State& state) {
    RecorderRace race;
    if (!race.Car()) {
        state.SkipWithError("the player car does not start cleanly on the ground box");
        return;
    }
    race.RecordRace();
    Recorder* recorder = race.Rec();
    const int snaps = recorder->CurrentReplay().m_nbSnaps;
    race.SetPhase(GameController::GameState::GameReplay);
    recorder->CanApplyVelocity(true);
    recorder->startPlayback();
    engine::Runtime::Get().Tick(kStepRealSeconds); // the frame's delta the playback advances by
    for (auto _ : state) {
        recorder->Update();
        // Round again before the end, which would clear the recording.
        if (recorder->GetCurrentSnapIndex() >= snaps - 3) recorder->startPlayAtIndex(0);
    }
    state.counters["snapshots"] = snaps;
}
BENCHMARK(BM_RecorderPlaybackFrame)->Unit(benchmark::kMicrosecond);

} // namespace
