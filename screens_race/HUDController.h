#pragma once
// The heads-up display of a race scene, one per race scene. The cars send it the speed, the
// angle to the track, the wrong-way state, the progress and their collisions; it holds the
// race's drift combo controller and damage bar. Main thread only.

#include "race/QvEvent.h"
#include "ui/UIBase.h"

#include "engine/core/Handle.h"

#include <string>

class ComboController;
class DamageController;
class MusicBarController;
class Timer;
namespace engine {
class GameObject;
class SpriteText;
} // namespace engine

class HUDController : public UIBase {
    ENGINE_CLASS(HUDController, UIBase)
public:
    HUDController() = default;

    /// The display of the current race scene: set when the display is created (the first
    /// one of a scene keeps it); reads as none once that display is destroyed, and none
    /// before any race scene was loaded.
    static inline engine::Handle<HUDController> instance;

    static void Describe(engine::ClassBuilder<HUDController>& c);

    /// Registers this display as `instance` unless a live one is already registered.
    void Awake() override;
    /// Advances the race clock in the race states that run it.
    void Update() override;

    /// The display has finished its initialisation (the race controller waits for it).
    bool isInit = false;

    // ---- What the race controller drives; each operation keeps what it last showed ----
    void ShowHUDMusicBar(const std::string& text);
    /// Letterbox (true) or driving controls (false).
    void ChangeCinematicView(bool cinematic);
    void ShowHUD();
    void HideHUD();
    void ChangeReplayView(bool replay);
    /// Removes the letterbox and counts down 3, 2, 1, GO, one step every 2 game seconds, then
    /// sends "OnGameStart" with "Start Game" to the race controller.
    void StartCountDown();
    /// One count-down step (delayed call by name).
    void CountDownGame();
    /// The combo controller drops (time up) or banks (finish) its running combo.
    void OnTimeUp();
    void OnGameFinished();
    /// Messages: hides the achievement layer and the pause menu / nothing.
    void OnGameResume(const QvEvent& evt);
    void OnGameEnd(const QvEvent& evt);

    bool IsCinematicView() const { return m_cinematic; }
    bool IsHUDShown() const { return m_hudShown; }
    bool IsReplayView() const { return m_replayView; }
    int CountDownIndex() const { return countDownIndex; }

    /// Shows the speed in the unit the car chose (mph or km/h).
    void SetSpeedo(int speed);
    /// Turns the angle indicator to `angle` degrees.
    void UpdateAngleMeter(float angle);
    /// Shows the progress value followed by "%".
    void SetProgressPercent(int percent);
    int ProgressPercent() const { return m_progressPercent; }
    /// Forwards the wrong-way state to the combo controller.
    void OnWrongWay(bool isActive);
    /// Forwards a car collision to the combo controller, which drops a running combo.
    void OnCollision();

    /// The values shown last.
    int ShownSpeed() const { return m_speed; }
    float ShownAngle() const { return m_angle; }
    bool IsWrongWayShown() const { return m_wrongWay; }

    /// The race's drift combo controller and damage bar; none until the display has them.
    engine::Handle<ComboController> m_comboContoller;
    engine::Handle<DamageController> damageController;
    /// The race clock on the display's time text.
    engine::Handle<Timer> timerRef;
    engine::Handle<MusicBarController> m_prevMusicBar;
    /// The letterbox object that answers "DoWideOut".
    engine::Handle<engine::GameObject> cinematicGO;
    /// The label "TEXT_TOTAL_SCORE_OPPONENT".
    engine::Handle<engine::SpriteText> opponentTotalScoreText;

private:
    int m_speed = 0;
    float m_angle = 0.0f;
    bool m_wrongWay = false;
    int m_progressPercent = 0;
    int countDownIndex = 3;
    bool m_cinematic = true;
    bool m_hudShown = false;
    bool m_replayView = false;
};
