#pragma once
// A whole race from the command line: the game's start-up, a launching screen that sets up
// the race as the track selection does (track, car and its body kit, play mode, SESSION reset
// and marked valid) and loads the track through UIBase::LoadLevelByName, the track scene's own
// race controller and display, the scripted driver on the player car, the replay, and the load
// of the results scene, where the run stops. What it saw comes back as a report: the end
// reason, the game time of each race phase and every SESSION field.
//
// Frames: headless, each frame advances the virtual clock by a fixed 1/15 s of game time (1/30
// s of real time at the race's time scale 2), so one seed repeats exactly; otherwise frames
// follow the wall clock at 30 a second, or a window's frames when the options bring them.
// The player may drive instead of the scripted driver. Main thread only; uses the engine
// runtime.

#include "content/cars/eCarType.h"
#include "content/tracks/eTrack.h"
#include "foundation/settings/eGameDifficulty.h"
#include "foundation/game/ePlayMode.h"
#include "vehicle/score/sRecords.h"
#include "vehicle/score/sStat.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drift::content {

/// One race to run: a definition record, filled by the caller.
struct RaceOptions {
    eTrack track = eTrack::japan3;
    /// The profile's current car when empty.
    std::optional<eCarType> car;
    /// career or practice.
    ePlayMode mode = ePlayMode::playmode_career;
    /// The saved difficulty setting when empty; a given one holds for this race only.
    std::optional<eGameDifficulty> difficulty;
    /// Seconds on the race clock (real seconds); the track's race time when empty.
    std::optional<float> raceTime;
    /// The scripted driver's skill, 0..1 (ScriptedDriver::SkillAt).
    float skill = 0.5f;
    /// The driver's seed, also the engine's random seed.
    std::uint32_t seed = 0;
    /// Fixed frames on the virtual clock instead of the wall clock.
    bool headless = true;
    /// Simulated real seconds the run may take beyond the race time before it gives up.
    double graceSeconds = 600.0;
    /// The player drives with the devices (keyboard, pad, mouse, touches) and the saved
    /// steering setting; no scripted driver takes the seat.
    bool playerDriven = false;
    /// Runs each frame in place of the run's own clock and Runtime::Tick (a window's frame on
    /// the real clock: events, tick, present) and gives the real seconds it ran; nothing once
    /// the application is quitting, which stops the run.
    std::function<std::optional<double>()> frame;
};

// ---- Reading the command line's values; each gives nullopt for a text it does not know ----
/// A track name ("japan3") or its scene ("track_3").
std::optional<eTrack> RaceTrackFromText(std::string_view text);
/// A car name ("car_mizuchi_srz") or its number 0..20.
std::optional<eCarType> RaceCarFromText(std::string_view text);
/// "career" or "practice".
std::optional<ePlayMode> RaceModeFromText(std::string_view text);
/// "easy", "medium" or "hard", or 0..2.
std::optional<eGameDifficulty> RaceDifficultyFromText(std::string_view text);
/// The valid values, for messages: "japan3 (track_3), ..." and so on.
std::string RaceTrackChoices();
std::string RaceCarChoices();

/// A race phase the run saw, in order.
struct RacePhase {
    /// GameController::GameState as its number.
    int state = 0;
    /// Game seconds since the track scene loaded, when the first frame that ended in this
    /// phase began, and the game seconds the run stayed in it. A phase entered and left
    /// within one call (state 4 outside a multiplayer race) is not seen.
    double enteredAt = 0.0;
    double gameSeconds = 0.0;
    /// Wall-clock seconds the run spent in it (differs from run to run; not printed).
    double wallSeconds = 0.0;
};

/// Every SESSION field, as the results scene found them.
struct RaceSession {
    bool VALID = false;
    bool IS_TIME_UP = false;
    float START_TIME = 0.0f;
    float END_TIME = 0.0f;
    float RECORDING_BEGIN_TIME = 0.0f;
    float RECORDING_END_TIME = 0.0f;
    sStat STAT;
    sRecords RECORD;
};

/// What one run saw.
struct RaceReport {
    RaceOptions options;
    /// The car raced.
    eCarType car = eCarType::car_mizuchi_srz;
    /// Why nothing ran (a scene that does not load, no race controller); empty otherwise.
    std::string failure;
    /// The results scene loaded: the run's success.
    bool resultsLoaded = false;
    /// The application was told to quit (the window closed) before the results.
    bool quit = false;
    /// The name of the event that ended the race ("" when it did not end).
    std::string endReason;
    std::vector<RacePhase> phases;
    /// The game clock when the track scene loaded (phases count from it).
    double trackLoadedAt = 0.0;
    /// Game seconds from the track scene's load to the results scene's load (or to the stop).
    double trackToResultsGameSeconds = 0.0;
    /// Game seconds of the running phase.
    double runningGameSeconds = 0.0;
    /// Wall-clock seconds from the track scene's load to the results scene's load (or to the
    /// stop), and of the running phase (not printed).
    double trackToResultsWallSeconds = 0.0;
    double runningWallSeconds = 0.0;
    /// Frames run, and the real seconds the virtual clock advanced over them.
    std::int64_t frames = 0;
    double simulatedSeconds = 0.0;
    /// The race clock's start value (CONST::RACE_TIME once the track had loaded).
    float raceTime = 0.0f;
    /// In every frame of the replay, the player car's body was kinematic (false when no
    /// frame of the replay was seen).
    bool playerKinematicInReplay = false;
    /// After the end of the race, in every frame the player car moves (braking past the line
    /// until the end sequence parks it, then the replay): the least height, in metres, of the
    /// car above the track's ground straight below it; minus infinity once a frame found no
    /// ground below it (the car left the world). Nullopt when no such frame was seen.
    std::optional<float> lowestAboveGroundAfterEnd;
    /// The scenes loaded, in order (the loader's intermediate scene included).
    std::vector<std::string> scenes;
    /// The scene active when the run stopped.
    std::string activeScene;
    RaceSession session;
    /// Warnings and errors logged during the run.
    std::size_t warnings = 0;
    std::size_t errors = 0;
};

/// The game's start-up, headless: the engine's services, the platform-service registry as
/// the first scene holds it, CONST::InitGlobal, and the race's time scale 2.
void RunGameStartUp();

/// Runs the start-up and the race of `options` to the results scene, or until the race time
/// plus options.graceSeconds of simulated real time have passed, or until the application
/// quits. Saved data goes where the engine's persistent data path points. Leaves the runtime
/// as the run left it.
RaceReport RunRace(const RaceOptions& options);
/// The same race after the caller ran RunGameStartUp itself (the game's window, which prints
/// what the start-up set up first); the report counts what was logged from this call on.
RaceReport RunRaceAfterStartUp(const RaceOptions& options);

/// The report as printed: end reason, phases with their game times, every SESSION field.
/// Holds nothing that differs between two runs of one seed.
std::string FormatRaceReport(const RaceReport& report);

/// The program's exit status for a report: 0 when the results scene loaded, else 1.
int RaceExitStatus(const RaceReport& report);

} // namespace drift::content
