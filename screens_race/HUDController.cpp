/*
 * Drives the race display frame by frame: Update reads the race controller's state and decides
 * from it whether to read controller keys, advance the clock or act on a pause request. Keys, the
 * back event and focus loss only set bDoPause, and PauseGame later turns that flag into a pause, a
 * resume or a closed popup. Initialize comes first, because Update and OnScreenResize do nothing
 * until it has set isInit. The count-down runs beside this, with CountDownGame rescheduling itself
 * by name until it sends the race start. Score events pass straight on to the combo controller
 * when there is one.
 */
#include "screens_race/HUDController.h"

#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/text/Language.h"
#include "foundation/plugin/VxCore.h"
#include "input/HandbrakeController.h"
#include "input/PedalController.h"
#include "input/SteeringWheelController.h"
#include "input/ThrottleController.h"
#include "input/UIEditModeHandler.h"
#include "input/VxInput.h"
#include "race/flow/GameController.h"
#include "race/flow/Timer.h"
#include "screens_race/HUDTouchLayout.h"
#include "screens_race/PauseMenuController.h"
#include "screens_race/RaceMessage.h"
#include "ui/HudArt.h"
#include "ui/MusicBarController.h"
#include "ui/PopUpController.h"
#include "ui/UISound.h"
#include "ui/UISoundController.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/display/DamageController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/SpriteText.h"
#include "engine/ui/UiManager.h"

namespace {

constexpr const char* kCountDownTemplate = "Prefabs/InGame/countDownPrefab";
constexpr const char* kGoTemplate = "Prefabs/InGame/goPrefab";
/// Game seconds between two count-down steps.
constexpr float kCountDownStepSeconds = 2.0f;
/// The pause menu a display makes when its scene has none.
constexpr const char* kPauseMenuObject = "HUD_PAUSE_MENU";

// Without a sound controller the request is dropped silently, so pausing and resuming do not
// depend on one.
void PlaySound(UISound id) {
    if (UISoundController* sound = UISoundController::Existing()) sound->PlaySoundById(id);
}

bool InPlayMode(ePlayMode mode) { return GameManager::Instance().PlayMode() == mode; }

/// The damage bar "HUD_DAMAGEBAR" below `root`, across the top left of `camera`'s view (an
/// orthographic camera at the origin looking along +z, as the UI camera is): world units.
void BuildDamageBar(engine::GameObject& root, const engine::Camera& camera) {
    constexpr float kWidth = 6.0f;
    constexpr float kHeight = 0.6f;
    constexpr float kMargin = 1.0f;
    // The orthographic size is half the view's height, so multiplying it by the aspect ratio gives
    // half the width.
    const float halfHeight = camera.OrthographicSize();
    const float halfWidth = halfHeight * camera.Aspect();
    engine::GameObject* bar = engine::GameObject::Create(DamageController::DAMAGEBAR_NAME);
    bar->GetTransform()->SetParent(root.GetTransform(), false);
    // The bar is anchored at its centre, hence the added half width. With an orthographic size of
    // 10 and an aspect of 1.5, halfWidth is 15 and x is -15 + 1 + 3 = -11, so the bar spans -14 to
    // -8. Its centre is at y = 9, so the vertical margin is measured to the middle of the bar and
    // not to its top edge.
    bar->GetTransform()->SetLocalPosition(
        engine::Vector3(-halfWidth + kMargin + kWidth / 2.0f, halfHeight - kMargin, 0.0f));
    auto* progress = bar->AddComponent<engine::ProgressBar>();
    progress->SetSize(kWidth, kHeight);
    progress->SetAnchor(engine::SpriteAnchor::MiddleCenter);
    HudArt::Dress(*progress, HudArt::kDamageBar);
}

} // namespace

// The strings are the names used for access by name, odd spellings included. CountDownGame
// reschedules itself with Invoke("CountDownGame"), so a method renamed here must be renamed at
// such calls too, and the compiler will not catch a mismatch.
void HUDController::Describe(engine::ClassBuilder<HUDController>& c) {
    c.Field("m_comboContoller", &HUDController::m_comboContoller);
    c.Field("damageController", &HUDController::damageController);
    c.Field("timerRef", &HUDController::timerRef);
    c.Field("m_prevMusicBar", &HUDController::m_prevMusicBar);
    c.Field("cinematicGO", &HUDController::cinematicGO);
    c.Field("opponentTotalScoreText", &HUDController::opponentTotalScoreText);
    c.Method("CountDownGame", &HUDController::CountDownGame);
    c.Method("PauseGame", &HUDController::PauseGame);
    c.Method("OnTutorialNotQuit", &HUDController::OnTutorialNotQuit);
    c.Method("OnGameResume", &HUDController::OnGameResume);
    c.Method("OnGameEnd", &HUDController::OnGameEnd);
    c.Method("OnChangeHand", &HUDController::OnChangeHand);
}

void HUDController::Awake() {
    if (!instance.Get()) instance = this;
}

void HUDController::Start() {
    if (m_comboContoller.Get() && timerRef.Get() && damageController.Get()) Initialize();
}

void HUDController::Initialize() {
    // A second run would build another damage bar and add the four touch controls again, since
    // those steps do not check for existing ones.
    if (isInit) {
        engine::Log::Warning("HUDController.Initialize: the display is already initialised; this call is ignored.",
                             this);
        return;
    }
    UIBase::Initialize();
    // Needed before the layout steps, which all size and place their objects from this camera's
    // view.
    if (!uiCamera.Get()) uiCamera = engine::UiManager::EnsureUICamera();
    engine::GameObject& root = *GetGameObject();
    if (engine::Camera* camera = uiCamera.Get()) {
        // The layout objects must exist before the control components are added further down,
        // because those controls look for them and stay hidden when they find none.
        HUDTouchLayout::Build(root, *camera);
        UIEditModeHandler::AddToDisplay(root);
        BuildDamageBar(root, *camera);
        HUDComboLayout::Build(root, *camera, m_comboContoller.Get());
        // Kept as the starting point for the first resize: FollowView needs the view the objects
        // were placed for, and OnEnable compares its half width to notice a missed resize.
        m_layoutView = HUDComboLayout::ViewOf(*camera);
    } else {
        // A missing camera does not stop the initialisation: the components are still added and
        // isInit still becomes true, so whoever waits for the display is not held up.
        engine::Log::Error("HUDController.Initialize: no UI camera could be made; the touch controls find no layout "
                           "objects and stay hidden.",
                           this);
    }
    // This order is the order of their frame steps.
    root.AddComponent<HandbrakeController>();
    root.AddComponent<SteeringWheelController>();
    root.AddComponent<ThrottleController>();
    root.AddComponent<PedalController>();
    if (!damageController.Get()) damageController = root.AddComponent<DamageController>();
    // The menu is taken from the first source that has one: a handle set beforehand, then the
    // registered instance, then a new object.
    if (!pauseMenuController.Get()) pauseMenuController = PauseMenuController::INSTANCE;
    if (!pauseMenuController.Get()) {
        engine::GameObject* menu = engine::GameObject::Create(kPauseMenuObject);
        // Below the display, so the menu goes wherever the display goes.
        menu->GetTransform()->SetParent(root.GetTransform(), false);
        pauseMenuController = menu->AddComponent<PauseMenuController>();
    }
    // Set last, so that code waiting for isInit finds the camera, controls and pause menu already
    // in place.
    isInit = true;
}

void HUDController::Update() {
    if (!isInit) return;
    const GameController* race = GameController::instance.Get();
    if (!race) return;
    if (!playerRef.Get()) {
        // The cars are made after the display starts; the first frame that finds the player's
        // car only hands it over.
        if (carController* player = race->aPlayerRef.Get()) {
            playerRef = player;
            if (ComboController* combo = m_comboContoller.Get()) combo->SetCar(player);
        }
        return;
    }
    using State = GameController::GameState;
    const ePlayMode mode = GameManager::Instance().PlayMode();
    bool advanceClock = false;
    switch (race->gameCurrentState) {
    // The fade reads the keys but leaves the clock alone in every mode, multiplayer included.
    case State::GameCountDownFade: CheckXperiaInput(); break;
    case State::GameCountDownStart:
    case State::GameCountDown:
    case State::GameFinished:
        CheckXperiaInput();
        // In multiplayer the clock also runs through the count-down and after the finish; in the
        // other modes these states leave it standing.
        advanceClock = mode == ePlayMode::playmode_multiplayer;
        break;
    case State::GameRunning:
        CheckXperiaInput();
        advanceClock = mode != ePlayMode::playmode_practice;
        break;
    case State::GamePaused:
        // Only the pause key is read here, so a held throttle or reverse key sends nothing to the
        // car during a pause.
        if (VxInput::GetKeyUp(VxInput::eKey::Action4)) DoPause();
        break;
    default: break;
    }
    // The clock moves only when this call is made, so holding it back is enough to stop the race
    // time. The counter rises only when a timer was really advanced.
    if (Timer* timer = timerRef.Get(); timer && advanceClock) {
        timer->doUpdate();
        ++m_clockAdvances;
    }
    if (!pauseTouchAreaInit) UpdatePauseRect();
    // Comes after the key handling, so a pause key released in this frame is acted on in this same
    // frame. A request made after this point waits for the next Update.
    if (bDoPause) PauseGame();
}

void HUDController::OnEnable() {
    VxCore::Instance().onScreenResize.Bind(this, &HUDController::OnScreenResize);
    // A resize while the display was off is caught up now.
    if (const engine::Camera* camera = uiCamera.Get();
        isInit && camera && HUDComboLayout::ViewOf(*camera).halfWidth != m_layoutView.halfWidth)
        OnScreenResize();
    // The hub is made before any scene object; only tools and tests run a display without it.
    if (!VxInput::INSTANCE.Get()) return;
    VxInput::BindSelectEvent(this, &HUDController::OnCameraChange);
    VxInput::BindDeviceBackEvent(this, &HUDController::DoPause);
}

void HUDController::OnDisable() {
    VxCore::Instance().onScreenResize.Unbind(this, &HUDController::OnScreenResize);
    VxInput::UnbindSelectEvent(this, &HUDController::OnCameraChange);
    VxInput::UnbindDeviceBackEvent(this, &HUDController::DoPause);
}

void HUDController::OnScreenResize() {
    const engine::Camera* camera = uiCamera.Get();
    if (!isInit || !camera) return;
    // The layout's label boxes are given against the width ratio; it must be the new one.
    CONST::RefreshScreenRatio();
    // The stored view is both input and result, so each resize is measured from the previous one.
    // If halfWidth grows from 15 to 20, an object held to the left edge at x = -11 keeps its
    // distance of 4 and moves to -16. Leaving the old view stored would shift the objects by the
    // wrong amount next time.
    m_layoutView = HUDComboLayout::FollowView(*GetGameObject(), *camera, m_layoutView, m_comboContoller.Get());
}

void HUDController::OnApplicationFocus(bool focused) {
    if (focused) return;
    const GameController* race = GameController::instance.Get();
    // Going through DoPause keeps a multiplayer race running when the focus is lost. Getting the
    // focus back does not resume the race; that takes a separate request.
    if (race && race->gameCurrentState == GameController::GameState::GameRunning) DoPause();
}

// ---- Controller driving ----

void HUDController::CheckXperiaInput() {
    using eKey = VxInput::eKey;
    if (VxInput::AnyActiveController()) {
        // Remembered so that the first frame without an active controller can let go of what this
        // one held.
        m_controllerDrives = true;
        if (VxInput::GetKeyUp(eKey::Action4)) DoPause();
        if (VxInput::GetKey(eKey::Action0)) {
            // Never set back, so it means "pressed at some time" and not "held now". While it is
            // still -1, an active controller that has not touched the throttle sends the motor
            // nothing.
            ThrottleHandled = 1;
            HandleThrottleAccelaration();
        } else if (ThrottleHandled != -1) {
            // Lifting off every frame: the touch controls are hidden and send nothing.
            HandleThrottleDecelaration();
        }
        // Unlike the throttle, the release is sent once. Held for two frames and then let go, the
        // key gives HandleReverse, HandleReverse, HandleStopReverse and then nothing, because the
        // flag is back at 0.
        if (VxInput::GetKey(eKey::Action2)) {
            ReverseHandled = 1;
            HandleReverse();
        } else if (ReverseHandled == 1) {
            HandleStopReverse();
            ReverseHandled = 0;
        }
    } else if (m_controllerDrives) {
        // A touch or a click handed over to the touch controls, which send nothing until they
        // are used: what the controller held lets go here, or the car keeps its throttle.
        m_controllerDrives = false;
        // ThrottleHandled stays 1 after this; it is the cleared m_controllerDrives that keeps the
        // lift-off from being repeated every frame and overriding the touch controls.
        if (ThrottleHandled == 1) HandleThrottleDecelaration();
        if (ReverseHandled == 1) {
            HandleStopReverse();
            ReverseHandled = 0;
        }
    }
    // The camera key works with or without an active controller (the keyboard's C included).
    const GameController* race = GameController::instance.Get();
    // The state is tested here because this method also runs during the count-down and after the
    // finish, where the camera mode must stay as it is.
    if (VxInput::GetKeyUp(eKey::Action3) && race && race->gameCurrentState == GameController::GameState::GameRunning) {
        if (PauseMenuController* menu = pauseMenuController.Get()) menu->ChangeCameraMode();
    }
}

// In this and the next three methods the first argument is the amount and the second is true only
// when letting go. They are public and may be called before Update has found a car; then they do
// nothing.
void HUDController::HandleThrottleAccelaration() {
    if (carController* car = playerRef.Get()) car->UpdateMotor(1.0f, false);
}

void HUDController::HandleThrottleDecelaration() {
    if (carController* car = playerRef.Get()) car->UpdateMotor(0.0f, true);
}

void HUDController::HandleReverse() {
    // Reverse is a negative amount, here half strength; the matching release sends 0.0 with true.
    if (carController* car = playerRef.Get()) car->UpdateReverseMotor(-0.5f, false);
}

void HUDController::HandleStopReverse() {
    if (carController* car = playerRef.Get()) car->UpdateReverseMotor(0.0f, true);
}

void HUDController::OnCameraChange() {
    const GameController* race = GameController::instance.Get();
    // The Select event can arrive in any race state, so it needs the same test as the Action3 key.
    if (!race || race->gameCurrentState != GameController::GameState::GameRunning) return;
    if (PauseMenuController* menu = pauseMenuController.Get()) menu->ChangeCameraMode();
}

// ---- Pausing ----

void HUDController::DoPause() {
    // Only a flag is set, so several requests before the next PauseGame count as one. Whether the
    // request pauses or resumes is decided there, from the race state at that moment.
    if (!InPlayMode(ePlayMode::playmode_multiplayer)) bDoPause = true;
}

void HUDController::PauseGame() {
    engine::Log::Info("PauseGame---->1", this);
    GameController* race = GameController::instance.Get();
    const bool tutorial = InPlayMode(ePlayMode::playmode_tutorial);
    // Without a race controller the state reads as inactive, so neither the pause nor the resume
    // branch runs. It also means that race is not null wherever the state is GameRunning, which
    // the OnGamePause call below relies on.
    const auto state = race ? race->gameCurrentState : GameController::GameState::GameInactive;
    if (state == GameController::GameState::GameRunning) {
        PlaySound(UISound::EXTRA_SOUND);
        engine::Log::Info("PauseGame---->2", this);
        // Tested again because PauseGame can be called by name, past the test in DoPause.
        if (!InPlayMode(ePlayMode::playmode_multiplayer)) {
            if (tutorial) {
                // The quit question's yes/no popup comes with the popup screens; until then
                // the question stands pending here and the next pause request answers it no.
                engine::Log::Info("HUDController.PauseGame: the tutorial's quit question has no popup yet; the race "
                                  "pauses and the next pause request answers it no.",
                                  this);
                m_tutorialQuitAsked = true;
            } else if (PauseMenuController* menu = pauseMenuController.Get()) {
                menu->SetVisible(true);
                menu->OnPause();
            }
            GameEvent pause(GameEvent::PAUSE_GAME);
            // Sent even when there is no pause menu to show, so the race stops either way.
            race->OnGamePause(pause);
        }
    } else if (state == GameController::GameState::GamePaused) {
        engine::Log::Info("PauseGame---->3", this);
        // One request does one thing, topmost first. With a popup over the pause menu, the first
        // request closes the popup and only the next one reaches the menu.
        if (PopUpController::IsPopupActive(false)) {
            // The back key's answer to the popup on screen.
            PopUpController::ClosePopup();
        } else if (tutorial) {
            if (m_tutorialQuitAsked) OnTutorialNotQuit();
        } else if (PauseMenuController* menu = pauseMenuController.Get()) {
            menu->OnResume();
        }
    } else if (tutorial && PopUpController::IsPopupActive(false)) {
        PopUpController::ClosePopup();
    }
    // Cleared on every path, even when nothing was done. Left set, it would make the next Update
    // resume the race that was just paused.
    bDoPause = false;
}

void HUDController::OnTutorialNotQuit() {
    m_tutorialQuitAsked = false;
    PlaySound(UISound::SELECTION_SOUND);
    RaceMessage::SendGameEvent("OnGameResume", GameEvent::RESUME_GAME, "HUDController.OnTutorialNotQuit",
                               "the race is not resumed", this);
}

// ---- Touch areas ----

void HUDController::UpdateUIControllers() {
    // Each control is reached through its INSTANCE handle, so one that does not exist is skipped.
    if (HandbrakeController* ebrake = HandbrakeController::INSTANCE.Get()) ebrake->updateRect();
    if (GAME_SETTINGS::ControlType() == eControlType::pedal) {
        if (PedalController* pedals = PedalController::INSTANCE.Get()) pedals->updateRect();
    } else if (ThrottleController* throttle = ThrottleController::INSTANCE.Get()) {
        throttle->updateRect();
    }
    if (GAME_SETTINGS::SteeringType() == eSteeringType::virtual_wheel) {
        if (SteeringWheelController* wheel = SteeringWheelController::INSTANCE.Get()) wheel->updateRect();
    }
    UpdatePauseRect();
}

void HUDController::UpdatePauseRect() {
    // The pause touch area (hidden in multiplayer) comes with the display's layouts.
    pauseTouchAreaInit = true;
}

void HUDController::ShowHUDMusicBar(const std::string& text) {
    // Stored before the bar is looked up, so ShownMusicText is right even for a display without a
    // music bar.
    m_musicText = text;
    if (MusicBarController* bar = m_prevMusicBar.Get()) {
        bar->UpdateMusicText(text);
        bar->ShowText();
    }
}

// The flag starts as true, and StartCountDown clears it as well when it removes the letterbox.
void HUDController::ChangeCinematicView(bool cinematic) { m_cinematic = cinematic; }

void HUDController::ShowHUD() { m_hudShown = true; }

void HUDController::HideHUD() { m_hudShown = false; }

void HUDController::ChangeReplayView(bool replay) { m_replayView = replay; }

void HUDController::StartCountDown() {
    // A second call would start another chain of delayed steps on the same countDownIndex, and the
    // numbers would run down too fast.
    if (m_countDownStarted) {
        engine::Log::Warning("HUDController.StartCountDown: the count-down has already started (next step " +
                                 std::to_string(countDownIndex) + "); this call is ignored.",
                             this);
        return;
    }
    m_countDownStarted = true;
    if (engine::GameObject* letterbox = cinematicGO.Get()) engine::Object::Destroy(letterbox);
    cinematicGO = nullptr;
    m_cinematic = false;
    // With -1, the call below skips the steps and goes straight to the race start, so
    // ShownCountDownStep stays at -1.
    if (CHEATS::s_skipCountDown) countDownIndex = -1;
    CountDownGame();
}

// Each call shows one step and schedules the next. From 3, the steps come at 0, 2, 4 and 6
// seconds, the last being GO; the call at 8 seconds finds -1 and starts the race. A missing
// caption or template changes what is seen but not this timing.
void HUDController::CountDownGame() {
    ComboController* combo = m_comboContoller.Get();
    engine::SpriteText* caption = combo ? combo->m_txtDrift.Get() : nullptr;
    if (countDownIndex >= 0) {
        const char* path = countDownIndex == 0 ? kGoTemplate : kCountDownTemplate;
        if (const engine::GameObject* step = engine::Resources::Load<engine::GameObject>(path)) {
            // The display keeps no reference; the copy goes when its step is over.
            engine::Object::Destroy(engine::Object::Instantiate(step), kCountDownStepSeconds);
        } else {
            engine::Log::Warning(std::string("HUDController.CountDownGame: no template \"") + path +
                                     "\"; the step shows only its caption.",
                                 this);
        }
        if (caption) {
            // The scorer hides its drift caption when it starts; the count-down shows it.
            caption->GetGameObject()->SetActive(true);
            caption->Hide(false);
            // The text key is built from the step number, from "count_down3" to "count_down0", so
            // the language data needs an entry for each of the four.
            caption->SetText(Language::Get("count_down" + std::to_string(countDownIndex)));
        }
        m_shownCountDownStep = countDownIndex;
        // Lowered before the delayed call, which must find the next step. After GO it is -1, and
        // one more call is still scheduled so that GO stays up for its full two seconds before the
        // start.
        --countDownIndex;
        Invoke("CountDownGame", kCountDownStepSeconds);
        return;
    }
    if (caption) {
        // The label is borrowed from the scorer, so its usual text is put back before it is
        // hidden; otherwise the GO text would still be in it when it is next shown.
        caption->SetText(Language::Get("current_combo"));
        caption->GetGameObject()->SetActive(false);
    }
    RaceMessage::SendGameEvent("OnGameStart", GameEvent::START_GAME, "HUDController.CountDownGame",
                               "the race start is not sent", this);
}

void HUDController::OnTimeUp() {
    if (ComboController* combo = m_comboContoller.Get()) combo->OnTimeUp();
}

void HUDController::OnGameFinished() {
    if (ComboController* combo = m_comboContoller.Get()) combo->OnGameFinished();
}

void HUDController::OnGameResume(const QvEvent& /*evt*/) {
    // The achievement layer comes with the display's layouts.
    if (PauseMenuController* menu = PauseMenuController::INSTANCE.Get()) menu->SetVisible(false);
}

void HUDController::OnGameEnd(const QvEvent& /*evt*/) {}

void HUDController::SetSpeedo(int speed) { m_speed = speed; }

void HUDController::UpdateAngleMeter(float angle) { m_angle = angle; }

void HUDController::SetProgressPercent(int percent) { m_progressPercent = percent; }

void HUDController::OnWrongWay(bool isActive) {
    // Kept here as well as forwarded, so IsWrongWayShown also answers without a combo controller.
    m_wrongWay = isActive;
    if (ComboController* combo = m_comboContoller.Get()) combo->OnWrongWay(isActive);
}

void HUDController::OnChangeHand() {
    if (ComboController* combo = m_comboContoller.Get()) combo->SyncHandChange();
}

// Each call is passed on without a test for strength or repeats; what a collision does to the
// combo is left to the combo controller.
void HUDController::OnCollision() {
    if (ComboController* combo = m_comboContoller.Get()) combo->OnCollision();
}
