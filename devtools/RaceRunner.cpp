/*
 * Plays one whole race through the game's own scene changes, from the launching screen to the
 * results scene, and gathers what happened into a report. RunRaceFrom prepares the settings and
 * the launcher, then runs frame after frame until the results load, the time limit passes or the
 * caller's frame function asks to quit. RaceWatch follows along: the scene-loaded event tells it
 * when the track and the results arrive, and a look after each frame records the phases and seats
 * the scripted driver. The race works on global state (CONST, SESSION, the settings and the engine
 * runtime), so the start-up must come before the race. FormatRaceReport and RaceExitStatus only
 * read the finished report.
 */
#include "devtools/RaceRunner.h"

#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/tracks/TRACKS.h"
#include "devtools/ScriptedDriver.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/store/PlayerProfile.h"
#include "race/flow/GameController.h"
#include "race/flow/LevelLoading.h"
#include "services/plugins/VxPlugins.h"
#include "ui/UIBase.h"
#include "vehicle/score/SESSION.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Application.h"
#include "engine/data/SceneFile.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <thread>

namespace drift::content {

/// The launching screen of a command-line race: on its first frame it does what the track
/// selection does when the player goes on to the race, then loads the track's scene through
/// the screens' scene change.
class RaceLauncher : public UIBase {
    ENGINE_CLASS(RaceLauncher, UIBase)
public:
    RaceLauncher() = default;

    // Both are filled in by RunRaceFrom after the component is added, which works because Start
    // runs only with the first frame.
    eTrack track = eTrack::japan3;
    eCarType car = eCarType::car_mizuchi_srz;

    void Start() override {
        CONST::TRACK_TYPE = track;
        CONST::CAR_TYPE = car;
        // The car's saved body kit doubles as its stage; a negative or too large kit falls back to
        // the default stage rather than becoming an invalid enum value.
        const int bodyKit = CAR_CUSTOMIZATION::GetCarCostume(car).bodyKit;
        CONST::CAR_STAGE = bodyKit >= 0 && bodyKit < static_cast<int>(eCarStage::stage_qty)
                               ? static_cast<eCarStage>(bodyKit)
                               : eCarStage::stage_default;
        SESSION::Reset();
        // Set after the reset so that the reset cannot undo it.
        SESSION::VALID = true;
        // Comes last: the track's scene must find the track, car and session globals already set.
        StartCoroutine(LoadLevelByName(TRACKS::GetSceneNameFromTrack(track)));
    }
};

namespace {

using GameState = GameController::GameState;

/// Game seconds of one headless frame, and the wall-clock frame rate otherwise.
constexpr double kHeadlessGameSeconds = 1.0 / 15.0;
// Headless frames at the race's time scale 2 keep the same pace: 1/15 game second is 1/30 real
// second.
constexpr double kWallFramesPerSecond = 30.0;
/// The race's time scale, which the game sets at start-up.
constexpr float kRaceTimeScale = 2.0f;
// RaceWatch takes the loading of this scene, once the track has loaded, as the end of the run.
constexpr const char* kResultsScene = "race_results";

// Indexed by the number of the GameState, so the order must follow that enum.
constexpr std::array<const char*, 11> kStateNames = {
    "GameInactive",    "GameIntro",     "GameIntroFade", "GameCountDownFade", "GameCountDownStart", "GameCountDown",
    "GameRunning",     "GamePaused",    "GameReplay",    "GameFinished",      "GameEnding",
};

// A number outside the table gives "?" instead of reading past its end.
const char* StateName(int state) {
    return state >= 0 && state < static_cast<int>(kStateNames.size()) ? kStateNames[static_cast<std::size_t>(state)]
                                                                       : "?";
}

const char* ModeName(ePlayMode mode) {
    switch (mode) {
    case ePlayMode::playmode_career: return "career";
    case ePlayMode::playmode_practice: return "practice";
    case ePlayMode::playmode_tournament: return "tournament";
    case ePlayMode::playmode_multiplayer: return "multiplayer";
    case ePlayMode::playmode_tutorial: return "tutorial";
    default: return "none";
    }
}

// Accepts the text only when all of it is a number from 0 to `max`. With a max of 5, "5" gives 5,
// while "6", "5a", "-1" and the empty text give nullopt, as does a number too large for an int.
std::optional<int> SmallNumber(std::string_view text, int max) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

/// Counts the warnings and errors logged while it lives.
class LogCounter final : public engine::LogSink {
public:
    // The log holds a pointer to this object until the destructor takes it out again, which is why
    // the counter cannot be copied.
    LogCounter() { engine::Log::AddSink(this); }
    ~LogCounter() override { engine::Log::RemoveSink(this); }
    LogCounter(const LogCounter&) = delete;
    LogCounter& operator=(const LogCounter&) = delete;
    void Write(const engine::LogMessage& message) override {
        if (message.level == engine::LogLevel::Warning) ++warnings;
        if (message.level == engine::LogLevel::Error) ++errors;
    }
    std::size_t warnings = 0;
    std::size_t errors = 0;
};

/// Puts back the settings a command-line race changes for itself alone.
class RaceSettingsScope {
public:
    // The old values are read in the initializer list, before the body changes anything. The two
    // flags remember which settings were overridden, so the destructor leaves the others as the
    // run left them: a player who changes the steering during a player-driven race keeps that
    // change.
    explicit RaceSettingsScope(const RaceOptions& options)
        : m_difficulty(GAME_SETTINGS::GameDifficulty()), m_steering(GAME_SETTINGS::SteeringType()),
          m_setDifficulty(options.difficulty.has_value()), m_setSteering(!options.playerDriven) {
        if (options.difficulty) GAME_SETTINGS::SetGameDifficulty(*options.difficulty);
        // The scripted driver works the on-screen wheel, with no game controller; the player
        // steers as the settings say.
        if (m_setSteering) GAME_SETTINGS::SetSteeringType(eSteeringType::virtual_wheel);
    }
    ~RaceSettingsScope() {
        if (m_setDifficulty) GAME_SETTINGS::SetGameDifficulty(m_difficulty);
        if (m_setSteering) GAME_SETTINGS::SetSteeringType(m_steering);
    }
    RaceSettingsScope(const RaceSettingsScope&) = delete;
    RaceSettingsScope& operator=(const RaceSettingsScope&) = delete;

private:
    eGameDifficulty m_difficulty;
    eSteeringType m_steering;
    bool m_setDifficulty;
    bool m_setSteering;
};

// SESSION is static and goes on changing with the game, so the report needs its own copy of the
// moment. It is taken when the results scene loads, or when the run stops without it.
RaceSession SessionNow() {
    RaceSession s;
    s.VALID = SESSION::VALID;
    s.IS_TIME_UP = SESSION::IS_TIME_UP;
    s.START_TIME = SESSION::START_TIME;
    s.END_TIME = SESSION::END_TIME;
    s.RECORDING_BEGIN_TIME = SESSION::RECORDING_BEGIN_TIME;
    s.RECORDING_END_TIME = SESSION::RECORDING_END_TIME;
    s.STAT = SESSION::STAT;
    s.RECORD = SESSION::RECORD;
    return s;
}

// Empty when no scene is active.
std::string ActiveSceneName() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->GetName() : std::string();
}

/// What the run watches from frame to frame.
class RaceWatch {
public:
    // Options and report are held by reference and must outlive the watch. The event is bound
    // before the first frame because the track's loading is noticed nowhere else; the destructor
    // unbinds it by the same owner pointer.
    RaceWatch(const RaceOptions& options, RaceReport& report) : m_options(options), m_report(report) {
        engine::SceneManager::SceneLoaded().BindCallable(this, [this](engine::Scene* scene) { OnSceneLoaded(scene); });
    }
    ~RaceWatch() { engine::SceneManager::SceneLoaded().UnbindOwner(this); }
    RaceWatch(const RaceWatch&) = delete;
    RaceWatch& operator=(const RaceWatch&) = delete;

    bool TrackLoaded() const { return m_trackLoadedAt.has_value(); }

    /// After each frame: the phase, the end reason, the driver and the replay's car.
    void AfterFrame() {
        // Phases are counted from the track's load to the results' load; frames outside that span
        // leave the report alone.
        if (!m_trackLoadedAt || m_report.resultsLoaded) return;
        GameController* race = GameController::instance.Get();
        if (!race) return;
        const int state = static_cast<int>(race->gameCurrentState);
        // A new entry is added only when the state differs from the last one, so a state entered
        // twice, such as running before and after a pause, gives two entries. A state that comes
        // and goes within one frame is not seen.
        if (m_report.phases.empty() || m_report.phases.back().state != state) {
            m_report.phases.push_back({state, engine::Time::GameTimeAsDouble() - *m_trackLoadedAt, 0.0, 0.0});
            // Kept in step with m_report.phases: Finish reads both lists with the same index.
            m_phaseWallStarts.push_back(WallClock::now());
        }
        // The last event name that was not empty stays, even if the controller clears it later.
        if (!race->lastEvt.name.empty()) m_report.endReason = race->lastEvt.name;
        carController* player = race->aPlayerRef.Get();
        if (!player) return;
        // Comparing with the driven car seats one driver per car; if the controller replaces the
        // player's car, the new one gets a driver as well.
        if (!m_options.playerDriven && m_drivenCar.Get() != player) {
            // The race controller has just made the player's car: the driver takes its seat.
            // The display's touch controls were made before the cars; the driver, made after
            // them and working in the late-frame pass, has the last word over the wheel's
            // steering and the e-brake's state of every frame.
            auto* driver = player->GetGameObject()->AddComponent<ScriptedDriver>();
            driver->Configure(ScriptedDriver::SkillAt(m_options.skill), m_options.seed);
            m_drivenCar = player;
        }
        const engine::Rigidbody* body = player->GetComponent<engine::Rigidbody>();
        // Must come before m_replayFrames is raised: the replay's first frame is then tested with
        // 0 and left out of the probe.
        if (MovesAfterEnd(race->gameCurrentState, body, m_replayFrames)) ProbeGround(*player);
        if (race->gameCurrentState == GameState::GameReplay) {
            // Starts afresh on the first replay frame and is then joined with each later one. A
            // single frame with a moving body, or with no body, makes it false for good:
            // kinematic, not kinematic, kinematic ends as false.
            m_replayKinematic = (m_replayFrames == 0 || m_replayKinematic) && body && body->IsKinematic();
            ++m_replayFrames;
        }
    }

    /// Once the run stops: the phases' lengths and the totals.
    void Finish() {
        // When the results loaded, their load time is the end, not the time at which this is
        // called, since the frame that loaded them may have run on.
        const double now = m_report.resultsLoaded ? m_resultsLoadedAt : engine::Time::GameTimeAsDouble();
        // Without a track load the start equals the end, so the totals come out as zero.
        const double start = m_trackLoadedAt.value_or(now);
        const WallClock::time_point wallNow = m_report.resultsLoaded ? m_resultsWall : WallClock::now();
        m_report.trackLoadedAt = start;
        m_report.trackToResultsGameSeconds = now - start;
        m_report.trackToResultsWallSeconds = Seconds(wallNow - m_trackWall.value_or(wallNow));
        for (std::size_t i = 0; i < m_report.phases.size(); ++i) {
            RacePhase& phase = m_report.phases[i];
            const bool last = i + 1 == m_report.phases.size();
            // A phase lasts until the next one is entered, the last one until the end. Phases
            // entered at 0, 4 and 64.5 with the results at 70 last 4, 60.5 and 5.5 seconds.
            phase.gameSeconds = (last ? now - start : m_report.phases[i + 1].enteredAt) - phase.enteredAt;
            phase.wallSeconds = Seconds((last ? wallNow : m_phaseWallStarts[i + 1]) - m_phaseWallStarts[i]);
            // Added up because the race can be in the running state more than once.
            if (phase.state == static_cast<int>(GameState::GameRunning)) {
                m_report.runningGameSeconds += phase.gameSeconds;
                m_report.runningWallSeconds += phase.wallSeconds;
            }
        }
        // Stays false when no replay frame was seen.
        m_report.playerKinematicInReplay = m_replayFrames > 0 && m_replayKinematic;
    }

private:
    // The car brakes past the line until the end sequence parks it, kinematic, on its start,
    // and the replay moves it again. The ground at the start, switched off with its section
    // while the car was away, is back in the physics world from the replay's second frame on.
    static bool MovesAfterEnd(GameState state, const engine::Rigidbody* body, int replayFramesBefore) {
        // A car without a body is not probed here, whereas in the replay the probe needs only its
        // position.
        if (state == GameState::GameFinished) return body && !body->IsKinematic();
        return state == GameState::GameReplay && replayFramesBefore > 0;
    }

    // The car's height above the track's ground under it, from well above the car down.
    void ProbeGround(const carController& player) {
        constexpr float kProbeAbove = 20.0f;
        constexpr float kProbeLength = 200.0f;
        const engine::Vector3 at = player.GetTransform()->Position();
        engine::RaycastHit hit;
        // The ray starts 20 m above the car so that it also finds ground the car has sunk below,
        // and reaches 180 m beneath it. A car at height 1.0 over ground at 1.5 gives -0.5.
        const bool ground = engine::Physics::Raycast(at + engine::Vector3(0.0f, kProbeAbove, 0.0f),
                                                     engine::Vector3(0.0f, -1.0f, 0.0f), hit, kProbeLength,
                                                     carBase::GROUND_LAYER_MASK);
        // No ground at all counts as minus infinity, which then remains the lowest value for the
        // rest of the run.
        const float height = ground ? at.y - hit.point.y : -std::numeric_limits<float>::infinity();
        std::optional<float>& lowest = m_report.lowestAboveGroundAfterEnd;
        lowest = lowest ? std::min(*lowest, height) : height;
    }

    void OnSceneLoaded(engine::Scene* scene) {
        const std::string& name = scene->GetName();
        // The scene list ends with the results scene itself, because the flag is set further down.
        if (!m_report.resultsLoaded) m_report.scenes.push_back(name);
        // The loaded scene carries the name with the quality suffix, so the plain track name has
        // to be extended before comparing. Only the first load counts as the origin of the times.
        if (!m_trackLoadedAt && name == LevelLoading::WithQualitySuffix(TRACKS::GetSceneNameFromTrack(m_options.track))) {
            m_trackLoadedAt = engine::Time::GameTimeAsDouble();
            m_trackWall = WallClock::now();
            // The race controller has set the track's race time as the scene came up; the
            // race clock takes it on its first frame.
            if (m_options.raceTime) CONST::RACE_TIME = *m_options.raceTime;
            // Read back after the override, so the report shows the time the race really uses.
            m_report.raceTime = CONST::RACE_TIME;
        } else if (m_trackLoadedAt && name == kResultsScene) {
            // This flag ends the loop in RunRaceFrom once the current frame is done.
            m_report.resultsLoaded = true;
            m_resultsLoadedAt = engine::Time::GameTimeAsDouble();
            m_resultsWall = WallClock::now();
            // Copied right at the load, before later frames can change the session.
            m_report.session = SessionNow();
        }
    }

    const RaceOptions& m_options;
    RaceReport& m_report;
    using WallClock = std::chrono::steady_clock;
    static double Seconds(WallClock::duration d) { return std::chrono::duration<double>(d).count(); }

    std::optional<double> m_trackLoadedAt;
    double m_resultsLoadedAt = 0.0;
    std::optional<WallClock::time_point> m_trackWall;
    WallClock::time_point m_resultsWall;
    /// Wall-clock start of each phase in m_report.phases.
    std::vector<WallClock::time_point> m_phaseWallStarts;
    // Empty until the first driver is seated; playerDriven runs leave it so.
    engine::Handle<carController> m_drivenCar;
    int m_replayFrames = 0;
    bool m_replayKinematic = false;
};

/// The real seconds of the next frame: fixed game time headless, else the wall clock's pace.
class FrameClock {
public:
    explicit FrameClock(bool headless) : m_headless(headless), m_last(std::chrono::steady_clock::now()) {}

    double Next() {
        if (m_headless) {
            // Read anew each frame because the game may change the scale while it runs.
            const float scale = engine::Time::TimeScale();
            // At time scale 0 no game time passes; the frame still moves the real clock.
            m_dueNs += 1e9 * (scale > 0.0f ? kHeadlessGameSeconds / static_cast<double>(scale) : 1.0 / kWallFramesPerSecond);
            // Whole nanoseconds (the engine clock's unit) that add up to the exact frame times,
            // so that 15 frames are exactly one game second and a delay of whole seconds ends
            // on a frame rather than one frame late.
            const std::int64_t due = std::llround(m_dueNs);
            // Rounding the running sum keeps the error from growing. At scale 2 the frames are
            // 33333333, 33333334 and 33333333 ns, together exactly 100 ms.
            const std::int64_t delta = due - m_emittedNs;
            m_emittedNs = due;
            return static_cast<double>(delta) * 1e-9;
        }
        const auto due = m_last + std::chrono::duration<double>(1.0 / kWallFramesPerSecond);
        // A frame that took longer than 1/30 s makes this return at once. The delay is not caught
        // up: the next due time counts from now, and the returned seconds are the measured ones,
        // so a 50 ms frame is passed on as at least 0.05.
        std::this_thread::sleep_until(due);
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        return seconds;
    }

private:
    bool m_headless;
    std::chrono::steady_clock::time_point m_last;
    double m_dueNs = 0.0;
    std::int64_t m_emittedNs = 0;
};

/// Appends one printf-formatted line; the compiler checks each call's format against its values.
__attribute__((format(printf, 2, 3))) void AppendLine(std::string& out, const char* format, ...) {
    std::va_list values;
    va_start(values, format);
    // The first formatting pass uses up its argument list, so the second pass needs a copy taken
    // beforehand.
    std::va_list again;
    va_copy(again, values);
    const int length = std::vsnprintf(nullptr, 0, format, values);
    va_end(values);
    if (length > 0) {
        const std::size_t at = out.size();
        // One byte more than the text, for the terminating zero vsnprintf writes; the second
        // resize cuts it off again.
        out.resize(at + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(out.data() + at, static_cast<std::size_t>(length) + 1, format, again);
        out.resize(at + static_cast<std::size_t>(length));
    }
    va_end(again);
    // Also reached for empty text or a formatting error, which then leave an empty line.
    out += '\n';
}

const char* YesNo(bool value) { return value ? "true" : "false"; }

} // namespace

// ---------------------------------------------------------------------------------------

std::optional<eTrack> RaceTrackFromText(std::string_view text) {
    for (int t = 0; t < TRACKS::kTrackCount; ++t) {
        const auto track = static_cast<eTrack>(t);
        // Either name is accepted, but it must match exactly, including upper and lower case.
        if (text == TrackTypeName(track) || text == TRACKS::GetSceneNameFromTrack(track)) return track;
    }
    return std::nullopt;
}

std::optional<eCarType> RaceCarFromText(std::string_view text) {
    constexpr int kCars = static_cast<int>(eCarType::car_qty);
    // A number is tried first; one out of range falls through to the names and so normally ends as
    // nullopt.
    if (const std::optional<int> number = SmallNumber(text, kCars - 1)) return static_cast<eCarType>(*number);
    for (int c = 0; c < kCars; ++c)
        if (text == CarTypeName(static_cast<eCarType>(c))) return static_cast<eCarType>(c);
    return std::nullopt;
}

// Only these two modes can be asked for by text; the others that ModeName can print give nullopt.
std::optional<ePlayMode> RaceModeFromText(std::string_view text) {
    if (text == "career") return ePlayMode::playmode_career;
    if (text == "practice") return ePlayMode::playmode_practice;
    return std::nullopt;
}

std::optional<eGameDifficulty> RaceDifficultyFromText(std::string_view text) {
    if (const std::optional<int> number = SmallNumber(text, static_cast<int>(eGameDifficulty::hard)))
        return static_cast<eGameDifficulty>(*number);
    // The position in the name table is taken as the enum value, so the table must keep the enum's
    // order.
    for (std::size_t d = 0; d < TRACKS::arDifficultyName.size(); ++d)
        if (text == TRACKS::arDifficultyName[d]) return static_cast<eGameDifficulty>(d);
    return std::nullopt;
}

// Lists each track with both names RaceTrackFromText understands.
std::string RaceTrackChoices() {
    std::string text;
    for (int t = 0; t < TRACKS::kTrackCount; ++t) {
        const auto track = static_cast<eTrack>(t);
        if (!text.empty()) text += ", ";
        text += std::string(TrackTypeName(track)) + " (" + TRACKS::GetSceneNameFromTrack(track) + ")";
    }
    return text;
}

std::string RaceCarChoices() {
    std::string text;
    for (int c = 0; c < static_cast<int>(eCarType::car_qty); ++c) {
        if (!text.empty()) text += ", ";
        text += CarTypeName(static_cast<eCarType>(c));
    }
    // The range matches the limit RaceCarFromText puts on numbers.
    return text + " (or their numbers 0.." + std::to_string(static_cast<int>(eCarType::car_qty) - 1) + ")";
}

// The application and physics come up before the first game object is made. RunRaceAfterStartUp
// expects this to have been done by its caller.
void RunGameStartUp() {
    engine::Application::Initialize();
    engine::Physics::Initialize();
    engine::GameObject::Create("VxPlugins")->AddComponent<VxPlugin::VxPlugins>();
    CONST::InitGlobal();
    engine::Time::SetTimeScale(kRaceTimeScale);
}

namespace {

RaceReport RunRaceFrom(const RaceOptions& options, bool startUp) {
    RaceReport report;
    report.options = options;
    // Created before the start-up so that its warnings and errors count too.
    const LogCounter logged;
    if (startUp) {
        // Seeded before the start-up: a fresh profile draws its first car.
        engine::Random::InitState(static_cast<int>(options.seed));
        RunGameStartUp();
    }
    engine::InstallSceneFiles();
    TRACKS::RegisterSceneVariants();
    // Lives until the function returns, so the old settings are back on each way out, including a
    // quit.
    const RaceSettingsScope settings(options);
    GameManager& manager = GameManager::Instance();
    manager.SetPlayMode(options.mode);
    // An explicit car wins, then the profile's current car, and the fixed default only when there
    // is no profile.
    report.car = options.car.value_or(manager.m_PlayerProfile ? manager.m_PlayerProfile->GetCurrentCar()
                                                              : eCarType::car_mizuchi_srz);

    // The first scene: the launching screen and the scene loader it hands the change to.
    engine::GameObject::Create("LevelLoading")->AddComponent<LevelLoading>();
    auto* launcher = engine::GameObject::Create("RaceLauncher")->AddComponent<RaceLauncher>();
    launcher->track = options.track;
    launcher->car = report.car;

    // Has to exist before the first frame, or the track's load could be missed.
    RaceWatch watch(options, report);
    FrameClock clock(options.headless);
    const double raceSeconds = options.raceTime.value_or(TRACKS::GetTrackSpec(options.track).m_raceTime);
    // Compared with real seconds counted from the first frame, not with the race clock. The grace
    // therefore has to cover loading, intro, count-down and the end sequence: 90 s of race with 60
    // s of grace stops after 150 s.
    const double limit = raceSeconds + options.graceSeconds;
    report.raceTime = static_cast<float>(raceSeconds); // until the track's scene says otherwise
    engine::Runtime& runtime = engine::Runtime::Get();
    while (!report.resultsLoaded && report.simulatedSeconds < limit) {
        double seconds = 0.0;
        if (options.frame) {
            // The caller's function runs the frame itself and returns its seconds, so the runtime
            // is not ticked here. Nullopt means quit, and that frame is not counted.
            const std::optional<double> ran = options.frame();
            if (!ran) {
                report.quit = true;
                break;
            }
            seconds = *ran;
        } else {
            seconds = clock.Next();
            runtime.Tick(seconds);
        }
        ++report.frames;
        report.simulatedSeconds += seconds;
        // After the frame, so that the watch sees the state the frame left behind.
        watch.AfterFrame();
    }
    // Closes the last phase, and so must come after the loop and before the report is handed out.
    watch.Finish();
    // A run that reached the track but ran out of time has no failure text; it shows only as
    // results that did not load.
    if (!watch.TrackLoaded() && !report.quit)
        report.failure = "the track scene \"" + TRACKS::GetSceneNameFromTrack(options.track) + "\" never loaded";
    // With the results loaded, the copy taken at that moment is kept.
    if (!report.resultsLoaded) report.session = SessionNow();
    report.activeScene = ActiveSceneName();
    report.warnings = logged.warnings;
    report.errors = logged.errors;
    return report;
}

} // namespace

RaceReport RunRace(const RaceOptions& options) { return RunRaceFrom(options, true); }

// Does not seed the engine's random generator, unlike RunRace; the seed still reaches the scripted
// driver.
RaceReport RunRaceAfterStartUp(const RaceOptions& options) { return RunRaceFrom(options, false); }

// Builds the text line by line through AppendLine; optional lines such as the failure appear only
// when there is something to say.
std::string FormatRaceReport(const RaceReport& report) {
    const RaceOptions& o = report.options;
    std::string out;
    char driver[64];
    if (o.playerDriven)
        std::snprintf(driver, sizeof driver, "driven by the player");
    else
        std::snprintf(driver, sizeof driver, "skill %.3f, seed %u", static_cast<double>(o.skill), o.seed);
    // The names are put into temporary strings to get the terminated text %s needs; they live
    // until the call has finished.
    AppendLine(out, "race:      %s (%s), %s, car %s, %s, %s", std::string(TrackTypeName(o.track)).c_str(),
               TRACKS::GetSceneNameFromTrack(o.track).c_str(), ModeName(o.mode),
               std::string(CarTypeName(report.car)).c_str(), driver,
               o.headless ? "headless (1/15 game s a frame)" : "wall clock");
    AppendLine(out, "race time: %.3f s", static_cast<double>(report.raceTime));
    if (!report.failure.empty()) AppendLine(out, "failure:   %s", report.failure.c_str());
    if (report.quit) AppendLine(out, "stopped:   the game was told to quit before the results");
    AppendLine(out, "end:       %s", report.endReason.empty() ? "(the race did not end)" : report.endReason.c_str());
    AppendLine(out, "results:   %s (scene \"%s\" active)",
               report.resultsLoaded ? "loaded" : "not loaded", report.activeScene.c_str());
    std::string scenes;
    for (const std::string& scene : report.scenes) scenes += (scenes.empty() ? "" : ", ") + scene;
    AppendLine(out, "scenes:    %s", scenes.c_str());
    AppendLine(out, "game time: %.3f s from the track load to the %s, %.3f s running; %lld frames, %.3f s simulated",
               report.trackToResultsGameSeconds, report.resultsLoaded ? "results load" : "stop",
               report.runningGameSeconds, static_cast<long long>(report.frames), report.simulatedSeconds);
    out += "phases (game seconds from the track load):\n";
    for (const RacePhase& phase : report.phases)
        AppendLine(out, "  %2d %-18s at %9.3f for %9.3f", phase.state, StateName(phase.state), phase.enteredAt,
                   phase.gameSeconds);
    AppendLine(out, "replay:    player car kinematic %s", YesNo(report.playerKinematicInReplay));
    // Empty when the car was never probed. A probe that found no ground prints as -inf.
    if (report.lowestAboveGroundAfterEnd)
        AppendLine(out, "after end: player car at least %.3f m above the ground",
                   static_cast<double>(*report.lowestAboveGroundAfterEnd));
    else
        AppendLine(out, "after end: (the race did not end)");
    // These are the values at the results' load, or at the stop when the results never came.
    const RaceSession& s = report.session;
    AppendLine(out, "SESSION.VALID = %s", YesNo(s.VALID));
    AppendLine(out, "SESSION.IS_TIME_UP = %s", YesNo(s.IS_TIME_UP));
    AppendLine(out, "SESSION.START_TIME = %.3f", static_cast<double>(s.START_TIME));
    AppendLine(out, "SESSION.END_TIME = %.3f", static_cast<double>(s.END_TIME));
    AppendLine(out, "SESSION.RECORDING_BEGIN_TIME = %.3f", static_cast<double>(s.RECORDING_BEGIN_TIME));
    AppendLine(out, "SESSION.RECORDING_END_TIME = %.3f", static_cast<double>(s.RECORDING_END_TIME));
    AppendLine(out, "SESSION.STAT.PLAYER_WON = %s", YesNo(s.STAT.PLAYER_WON));
    // The casts make each value fit its format whatever integer type the field has.
    AppendLine(out, "SESSION.STAT.OPPONENT_SCORE = %lld", static_cast<long long>(s.STAT.OPPONENT_SCORE));
    AppendLine(out, "SESSION.STAT.TIME_LEFT = %.3f", static_cast<double>(s.STAT.TIME_LEFT));
    AppendLine(out, "SESSION.STAT.VEHCLE_DMG = %d", s.STAT.VEHCLE_DMG);
    AppendLine(out, "SESSION.STAT.BEST_COMBO = %lld", static_cast<long long>(s.STAT.BEST_COMBO));
    AppendLine(out, "SESSION.STAT.TOP_SPEED = %d", s.STAT.TOP_SPEED);
    AppendLine(out, "SESSION.STAT.LONGEST_DRIFT = %d", s.STAT.LONGEST_DRIFT);
    AppendLine(out, "SESSION.STAT.OFF_TRACK = %d", s.STAT.OFF_TRACK);
    AppendLine(out, "SESSION.STAT.TOTAL_DRIFT_LEN = %.3f", static_cast<double>(s.STAT.TOTAL_DRIFT_LEN));
    AppendLine(out, "SESSION.STAT.PLAY_TIME = %.3f", static_cast<double>(s.STAT.PLAY_TIME));
    AppendLine(out, "SESSION.STAT.RACE_TIME = %.3f", static_cast<double>(s.STAT.RACE_TIME));
    AppendLine(out, "SESSION.STAT.TIMES_LOST = %d", s.STAT.TIMES_LOST);
    AppendLine(out, "SESSION.RECORD.RACE_RESULT = %lld", static_cast<long long>(s.RECORD.RACE_RESULT));
    AppendLine(out, "SESSION.RECORD.TIME_BONUS = %d", s.RECORD.TIME_BONUS);
    AppendLine(out, "SESSION.RECORD.DMG_PENALTY = %d", s.RECORD.DMG_PENALTY);
    AppendLine(out, "SESSION.RECORD.TOTAL_SCORE = %lld", static_cast<long long>(s.RECORD.TOTAL_SCORE));
    AppendLine(out, "SESSION.RECORD.GAIN = %d", s.RECORD.GAIN);
    AppendLine(out, "log:       %zu errors, %zu warnings", report.errors, report.warnings);
    return out;
}

// Only loaded results count as success. A quit, a timeout or a track that never loaded gives 1,
// while logged errors and warnings do not matter.
int RaceExitStatus(const RaceReport& report) { return report.resultsLoaded ? 0 : 1; }

} // namespace drift::content
