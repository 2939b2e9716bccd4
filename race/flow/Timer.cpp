/*
 * Runs the race clock and the warning chain that ends the race. The doUpdate overloads change
 * timeCounter, copy it to currentTime for display, and go through WarnAndRefresh, which may start
 * the chain before it refreshes the text. From then on PlayTimeOut reschedules itself by name, so
 * time-up comes from the chain's last call and not from the counter reaching zero. Start only
 * prepares downTime and the first text; setupTimer must follow to load the counter and set the
 * clock running.
 */
#include "race/flow/Timer.h"

#include "content/tracks/TRACKS.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "race/flow/GameController.h"
#include "race/events/QvEvent.h"
#include "screens_race/TutorialController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h" // the tutorial controller holds a collider handle
#include "engine/text/StringFormat.h"
#include "engine/ui/SpriteText.h"

#include <algorithm>
#include <cmath>

namespace {

/// Beeps of the warning chain and the game seconds between them (1 real second at scale 2).
constexpr int kWarningBeeps = 10;
constexpr float kBeepIntervalGameSeconds = 2.0f;
/// The warning starts once the counter is at most this many seconds.
constexpr float kWarningSeconds = 10.0f;
/// The race time of a forced multiplayer race.
constexpr float kForcedMultiplayerRaceTime = 100.0f;
/// Shown values are clamped below this before their whole seconds are taken, so a huge
/// start value from a template cannot overflow the conversion.
constexpr float kMaxShownSeconds = 1.0e9f;

ePlayMode PlayMode() { return GameManager::Instance().PlayMode(); }

} // namespace

void Timer::Describe(engine::ClassBuilder<Timer>& c) {
    c.Field("downTime", &Timer::downTime);
    // The casts choose between the two doUpdate overloads, whose bare name would be ambiguous
    // here.
    c.Method("doUpdate", static_cast<void (Timer::*)()>(&Timer::doUpdate));
    c.Method("doUpdate", static_cast<void (Timer::*)(float)>(&Timer::doUpdate));
    c.Method("resetTime", &Timer::resetTime);
    c.Method("setupTimer", &Timer::setupTimer);
    c.Method("startTime", &Timer::startTime);
    c.Method("stopTime", &Timer::stopTime);
    c.Method("cleanupTimer", &Timer::cleanupTimer);
    c.Method("PlayTimeOut", &Timer::PlayTimeOut);
    c.Method("StopCountDown", &Timer::StopCountDown);
    c.Method("extendTime", &Timer::extendTime);
    c.Method("UpdateFormattedTime", &Timer::UpdateFormattedTime);
    c.Method("OnLoadScene", &Timer::OnLoadScene);
}

void Timer::Start() {
    timeText = GetComponent<engine::SpriteText>();
    if (!timeText.Get())
        engine::Log::Warning("Timer.Start: the object \"" + GetGameObject()->GetName() +
                                 "\" has no text; the clock runs without showing its time.",
                             this);

    switch (PlayMode()) {
    case ePlayMode::playmode_practice:
        // Practice keeps downTime as it is: the display never advances the clock there.
        if (engine::SpriteText* text = timeText.Get()) text->Hide(true);
        return;
    case ePlayMode::playmode_tutorial:
        // The tutorial leaves before the race time is applied, so downTime keeps its own value.
        stopTime();
        return;
    case ePlayMode::playmode_multiplayer:
        // The connection log of a multiplayer race writes only in its debug mode, which is off.
        CONST::RACE_TIME = CHEATS::s_forcePlayMode == ePlayMode::playmode_multiplayer
                               ? kForcedMultiplayerRaceTime
                               : TRACKS::GetTrackSpec(CONST::TRACK_TYPE).m_raceTime;
        break;
    default:
        break;
    }
    // Replaces whatever downTime held. Outside multiplayer, RACE_TIME is used as it was set before
    // this call.
    downTime = CONST::RACE_TIME;

    if (engine::PlayerPrefs::GetString(CONST::KEY_DRIFT_TYPE, CONST::DEFAULT_DRIFT_TYPE) == CONST::DRIFT_TYPE2) {
        // A fixed text that leaves lastSeconds at -1, so the first real refresh always replaces
        // it.
        Show("00:00");
    } else {
        // Only the shown value is set; timeCounter stays untouched until setupTimer loads it.
        currentTime = downTime;
        UpdateFormattedTime();
    }
}

void Timer::doUpdate() {
    if (!isTimerRunning) return;
    // Fixed factor, not 1 / scale: at the race's scale of 2 the counter moves by real seconds.
    const float step = engine::Time::DeltaTime() * timeScaleFactor;
    // A frame of 0.04 game seconds moves the counter by 0.02.
    timeCounter += isDownCounter ? -step : step;
    currentTime = timeCounter;
    ++currentTimerUpdate;
    // Below zero the text keeps its last value and no warning can start.
    if (currentTimerUpdate < timerUpdateFreq || timeCounter < 0.0f) return;
    WarnAndRefresh();
}

// Applies even while the clock is stopped, and skips the update count that holds back the other
// overload's first refreshes.
void Timer::doUpdate(float value) {
    // A NaN would survive every later subtraction, and since comparisons with it are false, the
    // warning would never become due.
    if (!std::isfinite(value)) {
        engine::Log::Warning(engine::Format("Timer.doUpdate: value {0} is not a finite number of seconds; the clock "
                                            "keeps {1}.",
                                            value, timeCounter),
                             this);
        return;
    }
    timeCounter = value;
    currentTime = value;
    if (timeCounter < 0.0f) return;
    WarnAndRefresh();
}

void Timer::WarnAndRefresh() {
    // m_warningOn keeps a second chain from starting on the following frames, while the counter is
    // still at or below ten. A started chain keeps its own schedule, whatever the counter does
    // afterwards.
    if (timeCounter <= kWarningSeconds && !m_warningOn && CurrentGameState() == GameController::GameState::GameRunning)
        StartWarning();
    UpdateFormattedTime();
}

void Timer::resetTime() {
    setupTimer();
    engine::Log::Info("resetTime", this);
}

// Touches neither the shown text, which waits for the next refresh, nor a warning chain already
// under way.
void Timer::setupTimer() {
    timeCounter = isDownCounter ? downTime : 0.0f;
    currentTime = 0.0f;
    isTimerRunning = true;
}

// Drops only the scheduled call. m_warningOn stays set, so no new chain starts until EndWarning
// has run.
void Timer::cleanupTimer() { CancelInvoke("PlayTimeOut"); }

void Timer::StartWarning() {
    m_warningOn = true;
    timeOutCount = kWarningBeeps;
    timeOut = nullptr;
    // A missing template or source must not hold up the end of the race: the beeps then
    // count silently and time-up follows as usual.
    const auto* warningTemplate = engine::Resources::Load<engine::GameObject>(kWarningTemplate);
    if (!warningTemplate) {
        engine::Log::Error(std::string("Timer.PlayTimeOut: no template \"") + kWarningTemplate +
                               "\"; the last ten seconds count without beeps.",
                           this);
    } else {
        engine::GameObject* warning = engine::Object::Instantiate(warningTemplate);
        // Kept so that EndWarning can destroy the instance; the handle yields null if the object
        // has already gone.
        m_warningObject = warning;
        timeOut = warning->GetComponentInChildren<engine::AudioSource>(true);
        if (!timeOut.Get())
            engine::Log::Error(std::string("Timer.PlayTimeOut: the template \"") + kWarningTemplate +
                                   "\" has no audio source; the last ten seconds count without beeps.",
                               this);
    }
    // The first beep sounds at once, not after an interval.
    PlayTimeOut();
}

// With ten beeps, calls at 0, 2, up to 18 game seconds each use one up. The eleventh, at 20, finds
// none left and ends the chain: 10 real seconds at time scale 2.
void Timer::PlayTimeOut() {
    if (timeOutCount > 0) {
        --timeOutCount;
        if (engine::AudioSource* source = timeOut.Get()) {
            // Read for each beep, so a changed sound setting is heard from the next one.
            source->SetVolume(GAME_SETTINGS::SoundFxVolume());
            source->Play();
        }
        Invoke("PlayTimeOut", kBeepIntervalGameSeconds);
        return;
    }
    if (PlayMode() == ePlayMode::playmode_tutorial) {
        if (TutorialController* tutorial = TutorialController::INSTANCE.Get())
            tutorial->OnTimesUp();
        else
            engine::Log::Warning("Timer.PlayTimeOut: the tutorial's time is up but no tutorial controller exists; "
                                 "nobody is told.",
                                 this);
    } else if (CurrentGameState() == GameController::GameState::GameRunning) {
        // The event lives on this stack frame and is passed by pointer, so a receiver may use it
        // only during the message.
        GameEvent timeUp(GameEvent::GAME_TIME_UP);
        GameController::GetInstance()->GetGameObject()->SendMessage(
            "OnGameEnd", engine::Value(static_cast<engine::Reflected*>(&timeUp)));
    }
    EndWarning();
}

void Timer::EndWarning() {
    if (engine::GameObject* warning = m_warningObject.Get()) engine::Object::Destroy(warning);
    m_warningObject = nullptr;
    timeOut = nullptr;
    m_warningOn = false;
}

void Timer::StopCountDown() {
    // With no beeps left, PlayTimeOut goes straight to its ending: the tutorial is told, or a race
    // still running ends as time-up, even if no chain had started.
    timeOutCount = 0;
    PlayTimeOut();
    stopTime();
}

void Timer::UpdateFormattedTime() {
    const float shown = std::isfinite(currentTime) ? std::clamp(currentTime, 0.0f, kMaxShownSeconds) : 0.0f;
    // Fractions are cut off, not rounded: 75.9 becomes 75 and shows as "01:15", and the last
    // second reads "00:00".
    const int wholeSeconds = static_cast<int>(shown);
    const int seconds = wholeSeconds % 60;
    // Skips building and setting a text when the seconds figure has not changed since the last
    // refresh.
    if (seconds == lastSeconds) return;
    Show(engine::Format("{0:00}:{1:00}", wholeSeconds / 60, seconds));
    lastSeconds = seconds;
}

void Timer::OnLoadScene() {
    GameController* race = GameController::GetInstance();
    if (!race) {
        engine::Log::Warning("Timer.OnLoadScene: there is no race controller to close the tutorial; nothing is done.",
                             this);
        return;
    }
    race->GetGameObject()->SendMessage("CloseTutorial");
}

void Timer::Show(std::string text) {
    // Kept even without a text component, so ShownText still reports what would be on display.
    m_shownText = std::move(text);
    if (engine::SpriteText* shown = timeText.Get()) shown->SetText(m_shownText);
}
