#include "devtools/GhostRunRecorder.h"

#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "devtools/CarContentGenerator.h"
#include "devtools/ContentWriter.h"
#include "devtools/FreshGame.h"
#include "devtools/ScriptedDriver.h"
#include "devtools/TrackContentGenerator.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "race/track/CheckPoint.h"
#include "race/flow/GameController.h"
#include "race/track/LevelParser.h"
#include "race/events/QvEvent.h"
#include "race/replay/REPLAYS.h"
#include "race/replay/Recorder.h"
#include "race/flow/Timer.h"
#include "race/testing/BareRace.h"
#include "screens_race/HUDController.h"
#include "vehicle/ghost/AIPathController.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/SceneFile.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/SpriteText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

namespace drift::content {

namespace {

using engine::Vector3;
using GameState = GameController::GameState;

/// Real seconds of one frame: exactly one physics step at time scale 2 and the 0.02 s step.
constexpr double kStepRealSeconds = 0.01;
constexpr float kTimeScale = 2.0f;
constexpr float kFixedStep = 0.02f;
/// Physics steps per real second, the race clock's unit.
constexpr int kStepsPerRaceSecond = 100;
/// Steps the car stands on its start before the signal, so that it rests on its wheels.
constexpr int kSettleSteps = 100;
/// Steps recorded past the finish line: three real seconds.
constexpr int kPastFinishSteps = 300;

// ---------------------------------------------------------------------------------------
// The race's world: statics, saved data, track, race controller, display and car.

/// The engine runtime emptied, the saved data pointed at `dataFolder`, and every static the
/// race reads back at its start-of-process value.
void ResetRaceState(const std::string& dataFolder) {
    engine::Runtime::Get().Reset(); // the cars go before the switches and data they read
    engine::Paths::SetPersistentDataPath(dataFolder);
    engine::PlayerPrefs::SetFilePathForTesting(dataFolder + "/prefs.json");
    ResetGameStatics();
}

/// Puts the caller's saved-data folder and a clean runtime back when a run ends, however it
/// ends.
class RaceStateScope {
public:
    RaceStateScope() : m_previousData(engine::Paths::PersistentDataPath()) {}
    ~RaceStateScope() { ResetRaceState(m_previousData); }
    RaceStateScope(const RaceStateScope&) = delete;
    RaceStateScope& operator=(const RaceStateScope&) = delete;

private:
    std::string m_previousData;
};

/// The built race of one run, as the race scene has it when the count-down ends. `error`
/// says why when it could not be built.
class GhostRace {
public:
    GhostRace(eTrack track, std::uint32_t seed, const std::string& dataFolder) {
        ResetRaceState(dataFolder);
        engine::Random::InitState(static_cast<int>(seed));
        CONST::DEVICE_CLASS = CarContent::kDesktopClass;
        CONST::TRACK_TYPE = track;
        GameManager::Instance().SetPlayMode(ePlayMode::playmode_tournament);
        GameManager::Instance().Initialize(); // a fresh player's profile and car
        TRACKS::InitTrackProperties(track, eGameDifficulty::medium);
        // With the on-screen wheel and no game controller, SetHorizontal is the steering.
        GAME_SETTINGS::SetSteeringType(eSteeringType::virtual_wheel);
        engine::Time::SetFixedDeltaTime(kFixedStep);
        engine::Time::SetTimeScale(kTimeScale);

        const std::string scene = TRACKS::GetSceneNameFromTrack(track);
        engine::InstallSceneFiles();
        // The run sets up a bare race of its own: the scene's race would start itself.
        if (!LoadBareTrackScene(scene)) {
            error = "the track scene \"" + scene + "\" did not load";
            return;
        }
        // The display and the race controller of the car fixture: the controller holds the
        // phase and the track's lists and never runs its own race set-up, because the display
        // never initialises (so it has no damage bar either).
        engine::GameObject* display = engine::GameObject::Create("HUD");
        auto* hud = display->AddComponent<HUDController>();
        hud->m_comboContoller = display->AddComponent<ComboController>();
        m_combo = hud->m_comboContoller;
        GameController* controller = drift::testing::MakeBareRaceController(GameState::GameCountDown);
        m_controller = controller;
        engine::GameObject* race = controller->GetGameObject();
        race->AddComponent<AIPathController>();
        auto* parser = race->AddComponent<LevelParser>();
        parser->setupLevel();
        parser->setupCheckpoints();
        engine::GameObject* time = engine::GameObject::Create("TEXT_TIME");
        time->AddComponent<engine::SpriteText>();
        Timer* clock = time->AddComponent<Timer>();
        engine::Physics::SyncTransforms();
        Step(); // the builder's markers go
        // The race clock, for the controller's scoring at the finish, joins after the display
        // has started, so the display still never initialises; nothing advances it.
        hud->timerRef = clock;

        const engine::GameObject* start = engine::GameObject::Find("start_01");
        if (!start) {
            error = "the track has no start point \"start_01\"";
            return;
        }
        m_start = start->GetTransform()->Position();
        engine::GameObject* car = CAR_SPECS::CreatePlayerCarObject();
        if (!car) {
            error = "the player car could not be built";
            return;
        }
        car->GetTransform()->SetPositionAndRotation(m_start + Vector3(0.0f, 0.5f, 0.0f), start->GetTransform()->Rotation());
        engine::Physics::SyncTransforms();
        m_car = car->GetComponent<carController>();
        m_body = car->GetComponent<engine::Rigidbody>();
        if (!m_car.Get() || !m_body.Get() || !m_car->recRef.Get()) {
            error = "the player car has no driving component, rigid body or recorder";
            return;
        }
        controller->SetPlayer(m_car.Get());
        // Headless, nothing looks on: without an enabled camera the render step skips its
        // pass over the track's renderers, most of a step's cost. No race rule reads what a
        // camera sees.
        for (engine::Camera* camera : engine::Camera::AllCameras()) camera->SetEnabled(false);
        for (int i = 0; i < kSettleSteps; ++i) Step();
    }

    /// One frame, one physics step.
    static void Step() { engine::Runtime::Get().Tick(kStepRealSeconds); }

    /// The start signal: the race runs, the car takes its first checkpoint as target and its
    /// recorder starts, the scorer takes the car.
    void StartRace() {
        Controller().gameCurrentState = GameState::GameRunning;
        GameEvent started(GameEvent::START_GAME);
        Car().GetGameObject()->SendMessage("OnGameStart", engine::Value(static_cast<engine::Reflected*>(&started)));
        Combo().SetCar(&Car());
    }

    /// The race's end for the car: its recorder stops.
    void EndRace() {
        GameEvent finished(GameEvent::GAME_FINISHED);
        Car().GetGameObject()->SendMessage("OnGameEnd", engine::Value(static_cast<engine::Reflected*>(&finished)));
    }

    GameController& Controller() const { return *m_controller.Get(); }
    carController& Car() const { return *m_car.Get(); }
    engine::Rigidbody& Body() const { return *m_body.Get(); }
    ComboController& Combo() const { return *m_combo.Get(); }
    const Vector3& StartPosition() const { return m_start; }

    std::string error;

private:
    engine::Handle<GameController> m_controller;
    engine::Handle<carController> m_car;
    engine::Handle<engine::Rigidbody> m_body;
    engine::Handle<ComboController> m_combo;
    Vector3 m_start;
};

/// Copies of the recorder's snapshots, in order.
ReplayXML RecordOf(const Replay& replay) {
    ReplayXML record;
    for (int i = 0; i < replay.m_nbSnaps; ++i) record.m_arSnapshots.push_back(std::make_unique<snapShot>(replay.At(i)));
    return record;
}

/// The difficulty that draws the record of rank `rank` (0: the lowest score) among `count`
/// records, by the reader's thirds.
eGameDifficulty DifficultyOfRank(int rank, int count) {
    const int third = (count + 2) / 3;
    return static_cast<eGameDifficulty>(std::min(rank / std::max(third, 1), static_cast<int>(eGameDifficulty::hard)));
}

} // namespace

// ---------------------------------------------------------------------------------------

const std::vector<GhostSkill>& GhostSkills() { return ScriptedDriver::Grades(); }

const std::vector<std::uint32_t>& GhostSeeds() {
    static const std::vector<std::uint32_t> seeds = {0, 1, 2, 3, 4, 5};
    return seeds;
}

const std::vector<eTrack>& GhostTracks() {
    // The quarter final, semi final and final pools together: every track but
    // sanfrancisco1 and the car park.
    static const std::vector<eTrack> tracks = {
        eTrack::canyon2, eTrack::sanfrancisco2, eTrack::japan2, eTrack::sanfrancisco3, eTrack::alps2, eTrack::alps1,
        eTrack::canyon3, eTrack::alps3,         eTrack::japan1, eTrack::japan3,        eTrack::canyon1,
    };
    return tracks;
}

GhostRun DriveGhostRun(eTrack track, int skill, std::uint32_t seed) {
    GhostRun run;
    run.track = track;
    run.skill = skill;
    run.seed = seed;
    if (skill < 0 || skill >= static_cast<int>(GhostSkills().size())) {
        run.failure = "skill " + std::to_string(skill) + " is out of range 0.." +
                      std::to_string(GhostSkills().size() - 1) + "; nothing driven";
        return run;
    }
    if (static_cast<int>(track) < 0 || static_cast<int>(track) >= TRACKS::kTrackCount) {
        run.failure = "track " + std::to_string(static_cast<int>(track)) + " is out of range 0.." +
                      std::to_string(TRACKS::kTrackCount - 1) + "; nothing driven";
        return run;
    }
    const ScratchDataFolder data("drift-ghosts");
    const RaceStateScope restore; // goes first: the runtime lets go of the folder before it is removed
    if (data.Path().empty()) {
        run.failure = "no temporary folder for the run's saved data could be made; nothing driven";
        return run;
    }
    GhostRace race(track, seed, data.Path());
    if (!race.error.empty()) {
        run.failure = race.error;
        return run;
    }
    carController& car = race.Car();
    auto* driver = car.GetGameObject()->AddComponent<ScriptedDriver>();
    driver->Configure(GhostSkills()[static_cast<std::size_t>(skill)], seed);
    if (!driver->FollowCourse(race.Controller(), race.StartPosition())) {
        run.failure = "the track has no checkpoint chain to follow";
        return run;
    }
    race.StartRace();

    // The driver sets the inputs of the first step now, and those of each next step at the
    // end of a frame, while the race runs and once it has finished.
    driver->Drive();
    const int raceTime = static_cast<int>(TRACKS::GetTrackSpec(track).m_raceTime);
    const int limit = raceTime * kStepsPerRaceSecond;
    int step = 0;
    for (; step < limit && race.Controller().gameCurrentState == GameState::GameRunning; ++step) GhostRace::Step();
    run.raceSeconds = static_cast<float>(step) / static_cast<float>(kStepsPerRaceSecond);
    if (race.Controller().gameCurrentState != GameState::GameFinished) {
        run.failure = "no finish within the race time of " + std::to_string(raceTime) + " s (" +
                      std::to_string(car.lapCheckCount) + " of " +
                      std::to_string(race.Controller().LapPointList().size()) + " lap triggers, " +
                      std::to_string(static_cast<int>(driver->Along())) + " of " +
                      std::to_string(static_cast<int>(driver->Course().Length())) + " m)";
        return run;
    }
    // What the display does when the race ends at the line: the pending drift is banked.
    race.Combo().OnGameFinished();
    for (int i = 0; i < kPastFinishSteps; ++i) GhostRace::Step();
    race.EndRace();
    run.record = RecordOf(car.recRef->CurrentReplay());
    if (run.record.m_arSnapshots.empty()) {
        run.failure = "the recorder kept no snapshot";
        return run;
    }
    run.score = run.record.m_arSnapshots.back()->score;
    return run;
}

GhostTrackRuns RecordGhostTrack(eTrack track, const GhostRunReport& report) {
    GhostTrackRuns result;
    result.track = track;
    std::set<std::int64_t> scores;
    for (int skill = 0; skill < static_cast<int>(GhostSkills().size()); ++skill) {
        bool kept = false;
        for (const std::uint32_t seed : GhostSeeds()) {
            GhostRun run = DriveGhostRun(track, skill, seed);
            if (run.Counts() && scores.contains(run.score))
                run.failure = "its score " + std::to_string(run.score) + " is a kept run's too";
            if (report) report(run);
            if (run.Counts()) {
                scores.insert(run.score);
                result.runs.push_back(std::move(run));
                kept = true;
                break;
            }
            result.failures.push_back(std::string(TrackTypeName(track)) + ", skill " +
                                      GhostSkills()[static_cast<std::size_t>(skill)].name + ", seed " +
                                      std::to_string(seed) + ": " + run.failure);
        }
        if (!kept) return result;
    }
    result.complete = true;
    return result;
}

std::optional<std::size_t> WriteGhostRecords(const std::string& assetsRoot, const GhostTrackRuns& runs) {
    const std::string folder = REPLAYS::ReplayFolder(runs.track, eReplayType::Leader);
    const std::filesystem::path absolute = std::filesystem::path(assetsRoot) / "Resources" / folder;
    std::error_code ec;
    // Old records carry other scores in their names: they go, so the folder holds this set.
    for (const auto& entry : std::filesystem::directory_iterator(absolute, ec)) {
        if (entry.path().extension() != REPLAYS::REPLAY_EXTENSION) continue;
        std::error_code removed;
        std::filesystem::remove(entry.path(), removed);
        if (removed) {
            engine::Log::Warning("WriteGhostRecords: the old record \"" + entry.path().string() +
                                 "\" cannot be removed (" + removed.message() + "); the track's records are not written.");
            return std::nullopt;
        }
    }
    const ContentWriter writer(assetsRoot);
    std::size_t bytes = 0;
    bool written = true;
    for (const GhostRun& run : runs.runs) {
        const std::string path = "Resources/" + folder + "/" + REPLAYS::ReplayName(run.score) + REPLAYS::REPLAY_EXTENSION;
        const std::string text = run.record.Write();
        written = writer.WriteText(path, text) && written;
        bytes += text.size();
    }
    if (!written) return std::nullopt;
    return bytes;
}

std::string GhostTableHeading() {
    char line[160];
    std::snprintf(line, sizeof line, "%-14s %-8s %-7s %10s %8s  %-6s %8s %8s %8s", "track", "scene", "skill", "score",
                  "seconds", "draws", "bronze", "silver", "gold");
    return line;
}

std::string GhostTableRows(const GhostTrackRuns& runs) {
    std::vector<const GhostRun*> ranked;
    for (const GhostRun& run : runs.runs) ranked.push_back(&run);
    std::sort(ranked.begin(), ranked.end(), [](const GhostRun* a, const GhostRun* b) { return a->score < b->score; });
    std::string rows;
    for (std::size_t rank = 0; rank < ranked.size(); ++rank) {
        const GhostRun& run = *ranked[rank];
        const eGameDifficulty difficulty = DifficultyOfRank(static_cast<int>(rank), static_cast<int>(ranked.size()));
        const sTrackDiffSpec cups = TRACKS::GetTrackDiffSpec(run.track, difficulty);
        char line[200];
        std::snprintf(line, sizeof line, "%-14s %-8s %-7s %10lld %8.2f  %-6s %8d %8d %8d\n",
                      std::string(TrackTypeName(run.track)).c_str(), TRACKS::GetSceneNameFromTrack(run.track).c_str(),
                      GhostSkills()[static_cast<std::size_t>(run.skill)].name, static_cast<long long>(run.score),
                      static_cast<double>(run.raceSeconds),
                      std::string(TRACKS::arDifficultyName[static_cast<std::size_t>(difficulty)]).c_str(),
                      cups.m_bronzeCupPts, cups.m_silverCupPts, cups.m_goldCupPts);
        rows += line;
    }
    return rows;
}

} // namespace drift::content
