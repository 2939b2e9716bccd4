// The game's start-up sequence: opens the window (unless --headless, or when there is no
// display), starts the engine, makes the platform-service registry as the first scene holds
// it, runs the one-time start-up (CONST::InitGlobal, which builds the player profile through
// GameManager::Initialize) and prints what it set up. In the window the player then drives a
// race (a practice race on the first career track with the profile's current car until the
// menu screens take this place): the race flow ends it, its result is printed, and Escape or
// closing the window quits (the game saves as on quit). Then it saves the store as the
// application does when it goes to the background, and exits; non-zero when nothing could be
// saved. Headless it exits right after the start-up. Each run counts as one launch of the
// installation in the saved-data folder.
//
// With --race it runs one whole race with the scripted driver instead (devtools/RaceRunner.h):
// the start-up, the track loaded as a launching screen loads it, the driver to the finish or
// time-up, the replay and the results scene's load, then prints what the race left in
// SESSION; in the window unless --headless, with its sound as in the player's race. With
// --data-dir it saves there afterwards, and a failed save ends it non-zero as it ends the plain
// start-up.
//
// --input-script FILE feeds key presses from a file into SDL's event queue
// (engine/desktop/SdlKeyScript.h), timed from the first frame, the race's start ("go") or the
// printed result ("results").

#include "apps/CommandLine.h"
#include "content/device/DEVICE.h"
#include "content/tracks/TRACKS.h"
#include "content/device/eDeviceClass.h"
#include "devtools/FreshGame.h"
#include "devtools/RaceRunner.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/text/Language.h"
#include "foundation/text/LanguageCode.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/store/PlayerProfile.h"
#include "race/flow/GameController.h"

#include "engine/audio/openal/OpenAlAudio.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/Application.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Screen.h"
#include "engine/desktop/DesktopDriver.h"
#include "engine/desktop/SdlKeyScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <unistd.h>

namespace {

using drift::cli::kUsageError;
using drift::content::RaceOptions;

const char* SpeedUnitName(eSpeedUnit unit) { return unit == eSpeedUnit::mph ? "mph" : "kph"; }

constexpr float kMaxRaceTime = 3600.0f;
/// Window sizes the game accepts, in pixels a side.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;
/// Exit status when this run's progress could not be saved.
constexpr int kNotSaved = 1;
/// Exit status when a display is there but gives no window the game can draw in.
constexpr int kNoWindow = 3;

void PrintUsage() {
    std::printf(
        "usage: drift_game [--track TRACK] [--car CAR] [--mode career|practice] [--difficulty D] [--race-time S]\n"
        "                  [--width W --height H --fullscreen] [--input-script FILE] [--data-dir FOLDER]\n"
        "       drift_game --headless [--data-dir FOLDER]\n"
        "       drift_game --race TRACK [--car CAR] [--mode career|practice] [--difficulty D] [--race-time S]\n"
        "                  [--skill 0..1] [--seed N] [--headless | window options] [--data-dir FOLDER]\n"
        "  Opens the game's window, runs the start-up, prints what it initialised and starts a race that the\n"
        "  player drives (keyboard, game pad or mouse; see README): a practice race on the first career track\n"
        "  with the profile's current car. The race flow ends it and its result is printed; then Escape (or\n"
        "  closing the window at any time) saves and exits. Without a display it says so and runs headless.\n"
        "  --track TRACK      the player's race on another track (japan3, or its scene track_3)\n"
        "  --headless         no window: runs the start-up, saves and exits\n"
        "  --width W          the window's width in pixels, 64..16384 (default 1280)\n"
        "  --height H         the window's height in pixels, 64..16384 (default 720)\n"
        "  --fullscreen       the window covers the whole screen\n"
        "  --input-script F   key presses pushed into the window's events from file F, one a line:\n"
        "                     [go+|results+]SECONDS press|release KEY (SDL's key names: Up, Space, Escape);\n"
        "                     seconds from the first frame, the race's start (go+) or the result (results+)\n"
        "  --data-dir FOLDER  where saved data goes (also: environment variable DRIFT_DATA_DIR);\n"
        "                     a relative folder or file is taken from the folder the command was run from\n"
        "  --race TRACK       runs one race instead, driven by the scripted driver, through the replay to\n"
        "                     the results scene, and prints the end reason, each race phase's game time\n"
        "                     and every SESSION field. TRACK is a track (japan3) or its scene (track_3).\n"
        "                     Without --data-dir the race keeps its saved data in a fresh temporary\n"
        "                     folder (DRIFT_DATA_DIR is not used), removed at the end.\n"
        "  --car CAR          the car (car_mizuchi_srz, ..., or its number 0..20); default the profile's\n"
        "  --mode MODE        career or practice; default practice for the player's race, career with --race\n"
        "  --difficulty D     easy, medium or hard (or 0..2) for this race; default the saved setting\n"
        "  --race-time S      seconds on the race clock, above 0 and at most 3600; default the track's (the\n"
        "                     clock runs in career races only)\n"
        "  --skill L          the scripted driver's skill, 0 (steady) .. 1 (bold); default 0.5\n"
        "  --seed N           the scripted driver's and the game's random seed, 0..2147483647; default 0\n"
        "  --headless         with --race: no window; each frame advances 1/15 s of game time (1/30 s real\n"
        "                     at scale 2), as fast as it can: one seed repeats exactly; without it the race\n"
        "                     shows in the window and frames follow the wall clock\n"
        "  -h, --help         this text\n"
        "Exit status: 0 when saved (with --race: when the results scene loaded and, with --data-dir, the\n"
        "race's saved data was written), 1 when the progress could not be saved (with --race also: no results\n"
        "within the race time plus ten simulated minutes, or the window closed first), 2 for a bad command\n"
        "line or input script, 3 when the display gives no window with OpenGL 3.3.\n");
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "drift_game: %s; not starting (try --help).\n", message.c_str());
    return kUsageError;
}

/// Says why this run's progress did not reach `folder`, after the store's own warnings.
void SayNothingWasSaved(const std::string& folder) {
    if (!engine::File::DirectoryExists(folder) || ::access(folder.c_str(), W_OK) != 0) {
        std::fprintf(stderr,
                     "drift_game: nothing could be saved: \"%s\" is not a folder the game can write (see the "
                     "warnings above); launch %d and the profile of this run are lost. Give --data-dir a "
                     "writable folder.\n",
                     folder.c_str(), CONST::APP_RUN_COUNT);
    } else {
        std::fprintf(stderr,
                     "drift_game: saving to \"%s\" failed (see the warnings above): the saved data there may "
                     "lack launch %d and the profile of this run.\n",
                     folder.c_str(), CONST::APP_RUN_COUNT);
    }
}

/// A finite decimal number within min..max, the whole text.
std::optional<float> ParseNumber(std::string_view text, float min, float max) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end || !std::isfinite(value) || value < min || value > max)
        return std::nullopt;
    return value;
}

/// The window's frames for a race and after it, with the key script's steps pushed into the
/// window's events as they fall due.
class WindowFrames {
public:
    WindowFrames(engine::DesktopDriver& driver, engine::SdlKeyScript* script) : m_driver(driver), m_script(script) {}

    /// One frame (RaceOptions::frame).
    std::optional<double> Next() {
        if (m_script) {
            const std::uint32_t window = SDL_GetWindowID(m_driver.Window());
            m_script->PushDue("", m_sinceStart, window);
            if (m_sinceGo) m_script->PushDue("go", *m_sinceGo, window);
            if (m_sinceResults) m_script->PushDue("results", *m_sinceResults, window);
        }
        const std::optional<double> seconds = m_driver.Step();
        if (!seconds) return seconds;
        m_sinceStart += *seconds;
        if (m_sinceGo) *m_sinceGo += *seconds;
        if (m_sinceResults) *m_sinceResults += *seconds;
        const GameController* race = GameController::instance.Get();
        if (!m_sinceGo && race && race->gameCurrentState == GameController::GameState::GameRunning) m_sinceGo = 0.0;
        return seconds;
    }
    /// The result is printed: the "results" steps count from here.
    void ResultShown() { m_sinceResults = 0.0; }
    void RunUntilQuit() {
        while (Next()) {
        }
    }

private:
    engine::DesktopDriver& m_driver;
    engine::SdlKeyScript* m_script;
    double m_sinceStart = 0.0;
    std::optional<double> m_sinceGo;
    std::optional<double> m_sinceResults;
};

/// Opens the window unless headless: the driver, or nullptr headless or without a display (said
/// in one line); nothing when the display gives no window the game can draw in (said too).
std::optional<std::unique_ptr<engine::DesktopDriver>> OpenWindow(bool headless, const engine::DesktopOptions& window) {
    if (headless) return std::unique_ptr<engine::DesktopDriver>();
    engine::DesktopDriver::Opening opening = engine::DesktopDriver::Open(window);
    if (opening.status == engine::DesktopDriver::OpenStatus::Failed) {
        std::fprintf(stderr, "drift_game: %s; the game cannot start (--headless runs without a window).\n",
                     opening.message.c_str());
        return std::nullopt;
    }
    if (opening.status == engine::DesktopDriver::OpenStatus::NoDisplay)
        std::fprintf(stderr, "drift_game: %s; running headless.\n", opening.message.c_str());
    return std::move(opening.driver);
}

/// The game's sound while its window is open: the desktop's sound device (without one, silent
/// after a warning). Headless, nothing: the race's sound keeps its time on the silent back-end.
std::unique_ptr<engine::OpenAlAudio> WindowSound(const engine::DesktopDriver* driver) {
    return driver ? engine::OpenAlAudio::Install() : nullptr;
}

int RunRaceCommand(RaceOptions options, bool dataDirGiven, const engine::DesktopOptions& window,
                   engine::SdlKeyScript* script) {
    std::optional<std::unique_ptr<engine::DesktopDriver>> driver = OpenWindow(options.headless, window);
    if (!driver) return kNoWindow;
    std::unique_ptr<engine::OpenAlAudio> sound = WindowSound(driver->get());
    std::optional<WindowFrames> frames;
    if (*driver) {
        frames.emplace(**driver, script);
        options.frame = [&frames] { return frames->Next(); };
    }
    std::optional<drift::content::ScratchDataFolder> scratch;
    if (!dataDirGiven) {
        scratch.emplace("drift-race");
        if (scratch->Path().empty()) {
            std::fprintf(stderr, "drift_game: no temporary folder for the race's saved data could be made; the "
                                 "race is not run. Give --data-dir a writable folder.\n");
            return 1;
        }
        engine::Paths::SetPersistentDataPath(scratch->Path());
    }
    const drift::content::RaceReport report = drift::content::RunRace(options);
    // The race's own difficulty and steering are back: the folder keeps the player's settings
    // and what the race added (the career total).
    const bool saved = !dataDirGiven || PlayerPrefsExt::Save();
    const std::string folder = engine::Paths::PersistentDataPath();
    std::fputs(drift::content::FormatRaceReport(report).c_str(), stdout);
    std::fflush(stdout);
    engine::Runtime::Get().Reset(); // lets go of the data folder before it is removed
    sound.reset();
    driver->reset();
    const int status = drift::content::RaceExitStatus(report);
    if (report.quit)
        std::fprintf(stderr, "drift_game: the race was stopped before its results: the game was told to quit (the "
                             "window closed, or Escape); exit status %d.\n",
                     status);
    else if (status != 0)
        std::fprintf(stderr,
                     "drift_game: the results scene did not load within the race time of %.3f s plus %.0f simulated "
                     "seconds (%s); exit status %d.\n",
                     static_cast<double>(report.raceTime), options.graceSeconds,
                     report.failure.empty() ? "the race did not reach its end" : report.failure.c_str(), status);
    if (!saved) {
        SayNothingWasSaved(folder);
        return kNotSaved;
    }
    return status;
}

/// The player's race in the window, after the start-up: to the race flow's end, the result
/// printed, then frames until Escape or the window's closing quits.
void RunPlayersRace(RaceOptions options, engine::DesktopDriver& driver, engine::SdlKeyScript* script) {
    options.playerDriven = true;
    options.headless = false;
    options.graceSeconds = std::numeric_limits<double>::infinity(); // the player takes the time it takes
    WindowFrames frames(driver, script);
    options.frame = [&frames] { return frames.Next(); };
    // Escape pauses the race; only once it is over does it quit.
    driver.SetEscapeQuits(false);
    const drift::content::RaceReport report = drift::content::RunRaceAfterStartUp(options);
    std::fputs(drift::content::FormatRaceReport(report).c_str(), stdout);
    if (report.quit) {
        std::fflush(stdout);
        return;
    }
    std::printf("Escape (or closing the window) quits.\n");
    std::fflush(stdout);
    driver.SetEscapeQuits(true);
    frames.ResultShown();
    frames.RunUntilQuit();
}

/// The script named by --input-script, resolved against the working folder; nothing (said) when
/// it cannot be read.
std::optional<engine::SdlKeyScript> LoadKeyScript(const std::string& given) {
    const std::string path = drift::cli::ResolveAgainstWorkingFolder(given);
    const std::optional<std::string> text = engine::File::ReadAllText(path);
    if (!text) {
        std::fprintf(stderr, "drift_game: --input-script: \"%s\" cannot be read; not starting (try --help).\n",
                     path.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<engine::SdlKeyScript> script = engine::SdlKeyScript::Parse(*text, {"go", "results"}, error);
    if (!script)
        std::fprintf(stderr, "drift_game: --input-script \"%s\": %s; not starting (try --help).\n", path.c_str(),
                     error.c_str());
    return script;
}

} // namespace

int main(int argc, char** argv) {
    drift::cli::UseDataFolderFromEnvironment();
    bool dataDirGiven = false;
    bool race = false;
    bool modeGiven = false;
    RaceOptions options;
    options.headless = false;
    std::optional<eTrack> playTrack;
    std::optional<std::string> scriptFile;
    std::string raceOnly;    // the first option of the scripted race alone
    std::string anyRace;     // the first option of a race, the player's or the scripted one
    std::string playOnly;    // the first option of the player's race alone
    std::string windowOnly;  // the first option that needs the window
    engine::DesktopOptions window;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (const std::optional<bool> taken = drift::cli::ReadDataDirOption("drift_game", argc, argv, i)) {
            if (!*taken) return kUsageError;
            dataDirGiven = true;
            continue;
        }
        if (drift::cli::IsHelp(arg)) {
            PrintUsage();
            return 0;
        }
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--fullscreen") {
            window.fullscreen = true;
            if (windowOnly.empty()) windowOnly = arg;
            continue;
        }
        const bool takesValue = arg == "--race" || arg == "--track" || arg == "--car" || arg == "--mode" ||
                                arg == "--difficulty" || arg == "--race-time" || arg == "--skill" || arg == "--seed" ||
                                arg == "--width" || arg == "--height" || arg == "--input-script";
        if (!takesValue) return Refuse("unknown argument \"" + arg + "\"");
        if (i + 1 >= argc) return Refuse(arg + " needs a value, got nothing after it");
        const std::string value = argv[++i];
        if (arg == "--width" || arg == "--height") {
            const std::optional<int> side = drift::cli::ParseWholeNumber(value, kMinWindowSide, kMaxWindowSide);
            if (!side) return Refuse(arg + ": \"" + value + "\" is no whole number of pixels in 64..16384");
            (arg == "--width" ? window.width : window.height) = *side;
            if (windowOnly.empty()) windowOnly = arg;
            continue;
        }
        if (arg == "--input-script") {
            scriptFile = value;
            if (windowOnly.empty()) windowOnly = arg;
            continue;
        }
        if (arg == "--race" || arg == "--track") {
            const std::optional<eTrack> track = drift::content::RaceTrackFromText(value);
            if (!track)
                return Refuse(arg + ": unknown track \"" + value + "\" (valid: " + drift::content::RaceTrackChoices() +
                              ")");
            if (arg == "--race") {
                options.track = *track;
                race = true;
            } else {
                playTrack = *track;
                if (playOnly.empty()) playOnly = arg;
            }
            continue;
        }
        if (arg == "--skill" || arg == "--seed") {
            if (raceOnly.empty()) raceOnly = arg;
        } else if (anyRace.empty()) {
            anyRace = arg;
        }
        if (arg == "--car") {
            options.car = drift::content::RaceCarFromText(value);
            if (!options.car)
                return Refuse("--car: unknown car \"" + value + "\" (valid: " + drift::content::RaceCarChoices() + ")");
        } else if (arg == "--mode") {
            const std::optional<ePlayMode> mode = drift::content::RaceModeFromText(value);
            if (!mode) return Refuse("--mode: unknown mode \"" + value + "\" (valid: career, practice)");
            options.mode = *mode;
            modeGiven = true;
        } else if (arg == "--difficulty") {
            options.difficulty = drift::content::RaceDifficultyFromText(value);
            if (!options.difficulty)
                return Refuse("--difficulty: unknown difficulty \"" + value + "\" (valid: easy, medium, hard or 0..2)");
        } else if (arg == "--race-time") {
            options.raceTime = ParseNumber(value, 0.0f, kMaxRaceTime);
            if (!options.raceTime || *options.raceTime <= 0.0f)
                return Refuse("--race-time: \"" + value + "\" is no number of seconds above 0 and at most 3600");
        } else if (arg == "--skill") {
            const std::optional<float> skill = ParseNumber(value, 0.0f, 1.0f);
            if (!skill) return Refuse("--skill: \"" + value + "\" is outside 0..1 (0 steady, 0.5 keen, 1 bold)");
            options.skill = *skill;
        } else {
            const std::optional<int> seed = drift::cli::ParseWholeNumber(value, 0, 2147483647);
            if (!seed) return Refuse("--seed: \"" + value + "\" is no whole number in 0..2147483647");
            options.seed = static_cast<std::uint32_t>(*seed);
        }
    }
    if (!race && !raceOnly.empty())
        return Refuse(raceOnly + " belongs to the scripted race: give --race TRACK too");
    if (race && !playOnly.empty()) return Refuse(playOnly + " chooses the player's track; --race names its own");
    if (options.headless && !windowOnly.empty())
        return Refuse(windowOnly + " needs the window, which --headless does not open");
    if (options.headless && !race && !(anyRace.empty() && playOnly.empty()))
        return Refuse((playOnly.empty() ? anyRace : playOnly) +
                      " belongs to a race, which --headless does not run without --race TRACK");

    std::optional<engine::SdlKeyScript> script;
    if (scriptFile) {
        script = LoadKeyScript(*scriptFile);
        if (!script) return kUsageError;
    }
    engine::SdlKeyScript* keys = script ? &*script : nullptr;
    if (race) return RunRaceCommand(options, dataDirGiven, window, keys);

    std::optional<std::unique_ptr<engine::DesktopDriver>> opened = OpenWindow(options.headless, window);
    if (!opened) return kNoWindow;
    std::unique_ptr<engine::DesktopDriver> driver = std::move(*opened);
    std::unique_ptr<engine::OpenAlAudio> sound = WindowSound(driver.get());

    drift::content::RunGameStartUp();

    PlayerProfile& profile = *GameManager::Instance().m_PlayerProfile;
    const LanguageCode language = GAME_SETTINGS::Language();
    if (driver)
        std::printf("Drift Racer start-up (window %d x %d, %s)\n", engine::Screen::Width(), engine::Screen::Height(),
                    driver->GlDescription().c_str());
    else
        std::printf("Drift Racer start-up (headless)\n");
    std::printf("saved data:     %s\n", engine::Paths::PersistentDataPath().c_str());
    std::printf("launch count:   %d%s\n", CONST::APP_RUN_COUNT,
                CONST::APP_RUN_COUNT == 1 ? " (first launch: fresh profile seeded)" : "");
    std::printf("language:       %s (%d), text language %s, speed unit %s\n",
                std::string(LanguageCodeName(language)).c_str(), static_cast<int>(language),
                std::string(LanguageCodeName(Language::CurrentLanguage())).c_str(),
                SpeedUnitName(GAME_SETTINGS::UnitType()));
    std::printf("device class:   %s (%d), profiled as %s (%d); UI layout %s\n",
                CONST::DeviceClassName(CONST::DEVICE_CLASS).c_str(), static_cast<int>(CONST::DEVICE_CLASS),
                DeviceClassName(DEVICE::DEVICE_CLASS).c_str(), static_cast<int>(DEVICE::DEVICE_CLASS),
                CONST::UITypeName(CONST::GAME_UI).c_str());
    std::printf("screen:         %d x %d, aspect %.7f\n", engine::Screen::Width(), engine::Screen::Height(),
                static_cast<double>(CONST::SCREEN_RESOLUTION_RATIO));
    std::printf("screen ratios:  WIDTH_RATIO %.7f, HEIGHT_RATIO %.7f, DELTA_RATIO %.7f\n",
                static_cast<double>(CONST::WIDTH_RATIO), static_cast<double>(CONST::HEIGHT_RATIO),
                static_cast<double>(CONST::DELTA_RATIO));
    std::printf("ui templates:   %s (resolution %s)\n", CONST::UI_TEMPLATE_BASE_RESOURCES_PATH().c_str(),
                CONST::GetResolutionText().c_str());
    std::printf("physics:        step %.3f s, FIXED_UPDATE_RATIO %.3f, target %d fps\n",
                static_cast<double>(engine::Time::FixedDeltaTime()), static_cast<double>(CONST::FIXED_UPDATE_RATIO),
                engine::Time::TargetFrameRate());
    std::printf("profile:        name \"%s\", cash %d\n", profile.Name().c_str(), profile.Money());

    if (driver) {
        std::fflush(stdout);
        options.track = playTrack.value_or(TRACKS::GetTrackUnlockOrder(0));
        if (!modeGiven) options.mode = ePlayMode::playmode_practice;
        RunPlayersRace(options, *driver, keys);
    }

    // The store saves as when the application goes to the background, but called directly:
    // its result says whether this run's progress reached the disk.
    const bool saved = PlayerPrefsExt::Save();
    const std::string folder = engine::Paths::PersistentDataPath();
    engine::Runtime::Get().Reset();
    sound.reset();
    driver.reset();
    if (!saved) {
        SayNothingWasSaved(folder);
        return kNotSaved;
    }
    return 0;
}
