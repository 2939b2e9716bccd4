#pragma once
// The race clock on the display's time text: counts the race time down in real seconds (the
// game clock at time scale 2 times 0.5), shows minutes and seconds, plays ten warning beeps
// in the last ten seconds and ends the race as "Game Time Up" after the last one.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class AudioSource;
class GameObject;
class SpriteText;
} // namespace engine

class Timer : public engine::MonoBehaviour {
    ENGINE_CLASS(Timer, engine::MonoBehaviour)
public:
    Timer() = default;
    static void Describe(engine::ClassBuilder<Timer>& c);

    void Start() override;

    /// The warning sound's screen template (an object with an audio source).
    static constexpr const char* kWarningTemplate = "Prefabs/UI/RuningOutOfTime";

    /// Start value of the down counter, seconds.
    float downTime = 120.0f;

    /// Advances the clock by the frame time x 0.5; the display calls it every frame it runs.
    void doUpdate();
    /// Sets the clock to a value received from the other player, seconds; a value that is not
    /// finite is refused with a warning.
    void doUpdate(float value);
    /// Counter back to its start, shown value 0, running; logs "resetTime".
    void resetTime();
    /// resetTime without the log.
    void setupTimer();
    void startTime() { isTimerRunning = true; }
    void stopTime() { isTimerRunning = false; }
    /// Cancels the pending warning beep.
    void cleanupTimer();
    /// One step of the warning chain (called again 2 game seconds later while beeps are left);
    /// after the last beep the tutorial is told, or a running race ends as "Game Time Up".
    void PlayTimeOut();
    void StopCountDown();
    void extendTime() { timeCounter -= 3.0f; }
    /// Seconds left (down counter).
    float getTime() const { return timeCounter; }
    /// The race time used so far: downTime - counter.
    float raceTime() const { return downTime - timeCounter; }
    void UpdateFormattedTime();
    void OnLoadScene();

    bool IsTimerRunning() const { return isTimerRunning; }
    int TimeOutCount() const { return timeOutCount; }
    /// The text shown last ("" before the first refresh).
    const std::string& ShownText() const { return m_shownText; }
    /// A warning chain has started and not yet ended.
    bool IsWarningOn() const { return m_warningOn; }

private:
    /// Starts the warning when it is due, then refreshes the text.
    void WarnAndRefresh();
    /// Ten beeps on a new instance of the warning template.
    void StartWarning();
    /// Removes the warning instance; a new chain may start.
    void EndWarning();
    void Show(std::string text);

    int timerUpdateFreq = 20;
    int currentTimerUpdate = 0;
    float timeCounter = 0.0f;
    bool isTimerRunning = false;
    float timeScaleFactor = 0.5f;
    float currentTime = 0.0f;
    bool isDownCounter = true;
    int lastSeconds = -1;
    engine::Handle<engine::AudioSource> timeOut;
    int timeOutCount = 0;
    engine::Handle<engine::SpriteText> timeText;
    std::string m_shownText;
    bool m_warningOn = false;
    engine::Handle<engine::GameObject> m_warningObject;
};
