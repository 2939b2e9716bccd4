#pragma once
// The heads-up display of a race scene, one per race scene. The cars send it the speed, the
// angle to the track, the wrong-way state, the progress and their collisions; it holds the
// race's drift combo controller and damage bar, the touch driving controls and the pause menu,
// turns game-controller keys into throttle, reverse, pause and camera commands and owns every
// way of pausing and resuming the race. Main thread only.

#include "race/events/QvEvent.h"
#include "screens_race/HUDComboLayout.h"
#include "ui/UIBase.h"

#include "engine/core/Handle.h"

#include <string>

class ComboController;
class carController;
class DamageController;
class MusicBarController;
class PauseMenuController;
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
    /// Finishes the initialisation (Initialize) when the display already has its combo
    /// controller, race clock and damage bar (a display authored in its scene); a display
    /// built by code calls Initialize itself once it has them.
    void Start() override;
    /// The screen's initialisation: releases the scene-change flag, gives the display a UI
    /// camera when it has none, builds the touch controls' layout objects (the layout editor
    /// places them, UIEditModeHandler::AddToDisplay) and the damage bar
    /// "HUD_DAMAGEBAR" below the display's object and adds the e-brake, wheel, throttle and
    /// pedal controls to it in that order, then the damage bar's controller when the display
    /// has none, the combo labels and the track map (HUDComboLayout, handing the layout root
    /// to the combo controller), takes the scene's pause menu (making one, "HUD_PAUSE_MENU",
    /// below the display when the scene has none) and sets isInit. A second call is logged
    /// and changes nothing.
    void Initialize() override;
    /// Once initialised, each frame: hands the race controller's player car to itself and
    /// the combo controller (that frame does nothing else); then by race state the controller
    /// driving (CheckXperiaInput; from the count-down fade to the finish), the race clock
    /// (running, except in practice; in multiplayer also the count-down states and finished)
    /// and, while paused, a release of the pause key (Action4) as a pause request; then the
    /// pause touch area's set-up (once) and a pending pause request (PauseGame).
    void Update() override;
    /// Binds VxCore's onScreenResize to OnScreenResize (and catches up with a view width
    /// changed while the display was off), and the input hub's Select event to OnCameraChange
    /// and its device-back event to DoPause; without a hub (tools, tests) those two are not
    /// bound.
    void OnEnable() override;
    /// Unbinds all three.
    void OnDisable() override;
    /// The screen size changed: once initialised, the width ratio is refreshed and the
    /// display's layout follows the UI camera's view (HUDComboLayout::FollowView): what is
    /// placed against the left or right edge keeps its distance to it, the combo labels slide
    /// to their groups' new places.
    void OnScreenResize();
    /// Losing the focus while the race runs asks for a pause.
    void OnApplicationFocus(bool focused) override;

    // ---- Controller driving (game-controller keys through the input hub) ----
    /// While a game controller is active: a release of Action4 asks for a pause; Action0 held
    /// accelerates (and from its first press on, every frame without it lifts off); Action2
    /// held reverses, and its release stops reversing once. In the first frame without an
    /// active controller after one drove, the throttle lifts off and a held reverse stops. With
    /// or without a controller: a release of Action3 while the race runs changes the camera mode.
    void CheckXperiaInput();
    /// The player car's motor: full throttle / lift off / reverse at half / stop reversing.
    void HandleThrottleAccelaration();
    void HandleThrottleDecelaration();
    void HandleReverse();
    void HandleStopReverse();
    /// The input hub's Select event: the pause menu's ChangeCameraMode while the race runs.
    void OnCameraChange();

    // ---- Pausing ----
    /// A pause (or resume) request, carried out by the next frame (bDoPause); a multiplayer
    /// race cannot be paused from this device, so there it does nothing.
    void DoPause();
    /// Acts on the race state and clears bDoPause: running, it pauses the race (the pause
    /// menu shown and armed, or the tutorial's quit question) through the race controller's
    /// OnGamePause; paused, a shown popup is closed (the back key's answer), else the pause
    /// menu resumes or steps back a page, and in the tutorial a pending quit question is
    /// answered no. Called by name too.
    void PauseGame();
    /// The tutorial's quit question answered no: the race resumes ("OnGameResume" with
    /// "Resume Game" to the race controller).
    void OnTutorialNotQuit();
    /// The tutorial's quit question is pending (it stands in for its yes/no popup).
    bool IsTutorialQuitAsked() const { return m_tutorialQuitAsked; }

    // ---- Touch areas ----
    /// The controls in use rebuild their hit rectangles (the e-brake always, the pedals or
    /// the throttle by control type, the wheel with the virtual-wheel steering), then
    /// UpdatePauseRect. After a layout or control-setting change.
    void UpdateUIControllers();
    /// Sets up the pause touch area for the play mode (pauseTouchAreaInit).
    void UpdatePauseRect();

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
    /// sends "OnGameStart" with "Start Game" to the race controller (8 game seconds after the
    /// call; at once under CHEATS::s_skipCountDown). The count-down runs once per display; a
    /// second call is logged and ignored.
    void StartCountDown();
    /// One count-down step (delayed call by name): the template "Prefabs/InGame/countDownPrefab"
    /// (3, 2, 1) or "Prefabs/InGame/goPrefab" (0) and the caption "count_down" + n; after the
    /// step for 0 the race start.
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
    /// The text the music bar was given last ("" before the first).
    const std::string& ShownMusicText() const { return m_musicText; }
    /// The next count-down step (3 before the count-down, -1 once it has ended).
    int CountDownIndex() const { return countDownIndex; }
    /// The count-down step shown last (3, 2, 1, 0 for GO), -1 before the first.
    int ShownCountDownStep() const { return m_shownCountDownStep; }
    /// Frames in which the display advanced the race clock.
    int ClockAdvanceCount() const { return m_clockAdvances; }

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
    /// The hand layout setting changed: the combo labels move to the side left free. Called
    /// by name too.
    void OnChangeHand();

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
    /// The player car of the race controller, taken by the first initialised frame that finds one.
    engine::Handle<carController> playerRef;
    /// The pause menu of the race, taken (or made) by Initialize.
    engine::Handle<PauseMenuController> pauseMenuController;

    /// A pause request waits for the next frame.
    bool bDoPause = false;
    /// The controller's reverse key: -1 never pressed in this race, 1 held, 0 released.
    int ReverseHandled = -1;
    /// The controller's throttle key: -1 never pressed in this race, 1 pressed at least once.
    int ThrottleHandled = -1;
    /// The pause touch area has been set up for the play mode.
    bool pauseTouchAreaInit = false;

private:
    /// The view the display's layout is placed for.
    HUDComboLayout::View m_layoutView;
    int m_speed = 0;
    float m_angle = 0.0f;
    bool m_wrongWay = false;
    int m_progressPercent = 0;
    std::string m_musicText;
    int countDownIndex = 3;
    int m_shownCountDownStep = -1;
    int m_clockAdvances = 0;
    bool m_countDownStarted = false;
    bool m_cinematic = true;
    bool m_hudShown = false;
    bool m_replayView = false;
    bool m_tutorialQuitAsked = false;
    /// An active controller drove in the last frame that read the controller keys.
    bool m_controllerDrives = false;
};
