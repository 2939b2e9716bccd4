/*
 * Runs the pause menu's actions: resuming the race, changing the camera mode, moving the touch
 * controls and applying their settings. Each settings method follows one path: check the number,
 * store it in GAME_SETTINGS, then have the controllers that exist set themselves up again, and
 * where controls may have moved, rebuild the touch rectangles last. The page is kept in m_state,
 * but whether the controls are being moved is kept by the layout editor, so the two are changed
 * together here.
 */
#include "screens_race/PauseMenuController.h"

#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "input/PedalController.h"
#include "input/SteeringWheelController.h"
#include "input/ThrottleController.h"
#include "input/UIEditModeHandler.h"
#include "race/camera/CameraFollow.h"
#include "race/events/QvEvent.h"
#include "screens_race/HUDController.h"
#include "screens_race/RaceMessage.h"
#include "ui/PopUpController.h"
#include "ui/UISound.h"
#include "ui/UISoundController.h"

#include "engine/core/Log.h"
#include "engine/ui/UiManager.h"

#include <string>

namespace {

// Without a sound controller the call is silent and does nothing.
void PlaySound(UISound id) {
    if (UISoundController* sound = UISoundController::Existing()) sound->PlaySoundById(id);
}

UIEditModeHandler* Editor() { return UIEditModeHandler::INSTANCE.Get(); }

/// The display rebuilds the touch rectangles of the controls in use.
void UpdateTouchRects() {
    if (HUDController* hud = HUDController::instance.Get()) hud->UpdateUIControllers();
}

/// A setting value in first..last, else a warning naming the operation and no change.
bool InRange(const char* operation, const char* what, int value, int first, int last, const char* stays,
             const engine::Object* context) {
    // Both ends belong to the range. For an opacity level of 5 while 2 is stored, the warning
    // reads "opacity level 5 is out of range 0..4; the opacity level stays 2."
    if (value >= first && value <= last) return true;
    engine::Log::Warning(std::string("PauseMenuController.") + operation + ": " + what + " " + std::to_string(value) +
                             " is out of range " + std::to_string(first) + ".." + std::to_string(last) + "; the " +
                             what + " stays " + stays + ".",
                         context);
    return false;
}

// Goes through int because std::to_string takes numbers, not scoped enumerations.
template <class E> std::string Number(E value) { return std::to_string(static_cast<int>(value)); }

} // namespace

void PauseMenuController::Describe(engine::ClassBuilder<PauseMenuController>& c) {
    // The strings are the names these methods are called by, so renaming one here breaks its
    // callers without a compile error.
    c.Method("OnResume", &PauseMenuController::OnResume);
    c.Method("OnCameraModeChange", &PauseMenuController::OnCameraModeChange);
    c.Method("StartChangePosition", &PauseMenuController::StartChangePosition);
    c.Method("ConfirmChangePosition", &PauseMenuController::ConfirmChangePosition);
    c.Method("ResetChangePosition", &PauseMenuController::ResetChangePosition);
    c.Method("OnHUDLayoutChange", &PauseMenuController::OnHUDLayoutChange);
    c.Method("OnOpacityChange", &PauseMenuController::OnOpacityChange);
    c.Method("OnThrottleStyleChange", &PauseMenuController::OnThrottleStyleChange);
    c.Method("OnControlTypeChange", &PauseMenuController::OnControlTypeChange);
    c.Method("OnSteeringTypeChange", &PauseMenuController::OnSteeringTypeChange);
}

void PauseMenuController::SetVisible(bool visible) {
    m_visible = visible;
    // Only showing resets the page; while hidden the menu keeps the page it had.
    if (visible) m_state = eGameOptionState::gameoptions;
}

void PauseMenuController::OnPause() { engine::Log::Info("OnPause---->PauseMenu", this); }

// Each call goes back one level at most. With a popup open over a sub-page, the first call closes
// the popup, the second returns to the game options and the third asks for the race to resume.
void PauseMenuController::OnResume() {
    engine::Log::Info("OnResume---->PauseMenu", this);
    if (PopUpController::IsPopupActive(false)) {
        // The popup is answered first; the menu stays.
        PopUpController::ClosePopup();
        return;
    }
    if (m_state != eGameOptionState::gameoptions) {
        // The race must not resume with the controls still following the finger.
        if (IsChangingPosition()) EndChangePosition(false);
        m_state = eGameOptionState::gameoptions;
        return;
    }
    PlaySound(UISound::TOGGLE_SOUND);
    // The menu does not hide itself: m_visible stays as it is until SetVisible is called. Without
    // a race controller this only logs the warning.
    RaceMessage::SendGameEvent("OnGameResume", GameEvent::RESUME_GAME, "PauseMenuController.OnResume",
                               "the race is not resumed", this);
}

void PauseMenuController::ChangeCameraMode() {
    // The next mode counts on from any stored value, so it is always one of the four.
    constexpr int kModes = 4;
    // The remainder takes the sign of the left operand, hence the second step. A stored 3 gives 4
    // % 4 = 0, and a stored -6 gives -5 % 4 = -1, then (-1 + 4) % 4 = 3.
    OnCameraModeChange(((static_cast<int>(GAME_SETTINGS::CameraMode()) + 1) % kModes + kModes) % kModes);
}

void PauseMenuController::OnCameraModeChange(int index) {
    // Checked as a plain number before the cast, so a value without a mode never reaches the
    // settings or the camera.
    if (index < static_cast<int>(eCameraMode::Low) || index > static_cast<int>(eCameraMode::High)) {
        engine::Log::Warning("PauseMenuController.OnCameraModeChange: camera mode " + std::to_string(index) +
                                 " is out of range 0..3; the camera mode stays " +
                                 std::to_string(static_cast<int>(GAME_SETTINGS::CameraMode())) + ".",
                             this);
        return;
    }
    const auto mode = static_cast<eCameraMode>(index);
    PlaySound(UISound::TOGGLE_SOUND);
    // The setting and the constants are in place before the chase camera is set up for the same
    // mode. They are changed even when there is no chase camera.
    GAME_SETTINGS::SetCameraMode(mode);
    CONST::InitCameraProperty(mode);
    if (CameraFollow* chase = CameraFollow::INSTANCE.Get()) chase->InitializeCamera(mode, false, true);
}

// ---- Touch-control position mode ----

void PauseMenuController::StartChangePosition() {
    UIEditModeHandler* editor = Editor();
    if (!editor) {
        engine::Log::Warning("PauseMenuController.StartChangePosition: the display has no layout editor; the "
                             "controls stay where they are.",
                             this);
        return;
    }
    // The page changes only after the editor was found, so a failed start leaves the menu on its
    // page.
    m_state = eGameOptionState::changePosition;
    editor->uiEditState = true;
    editor->SetFrontUI();
}

void PauseMenuController::ConfirmChangePosition() {
    // Besides ignoring a confirm outside the mode, this makes sure there is an editor, which
    // EndChangePosition uses without checking.
    if (!IsChangingPosition()) return;
    EndChangePosition(true);
    m_state = eGameOptionState::adjustControls;
}

// Call it only while IsChangingPosition() is true: the editor must exist. It leaves m_state alone,
// since confirming and resuming lead to different pages, and the caller sets that page.
void PauseMenuController::EndChangePosition(bool releaseLock) {
    UIEditModeHandler* editor = Editor();
    editor->uiEditState = false;
    // The editor took a lock when the confirm button's touch began; its end came too late.
    if (releaseLock) engine::UiManager::Instance()->UnlockInput();
    UpdateTouchRects();
    editor->SetBackUI();
}

void PauseMenuController::ResetChangePosition() {
    UIEditModeHandler* editor = Editor();
    if (!editor) return;
    // The position mode stays on after a reset, so the controls can be dragged again until the
    // player confirms or resumes.
    engine::UiManager::Instance()->UnlockInput();
    editor->ResetToDefaultHandPosition();
}

// Asks the editor's flag and not m_state; without an editor the answer is false.
bool PauseMenuController::IsChangingPosition() const {
    const UIEditModeHandler* editor = Editor();
    return editor && editor->uiEditState;
}

// ---- Touch-control settings ----

void PauseMenuController::OnHUDLayoutChange(int layout) {
    // The text behind c_str() is a temporary that lives until the whole condition has been
    // evaluated, which covers the call.
    if (!InRange("OnHUDLayoutChange", "hand layout", layout, 0, 1, Number(GAME_SETTINGS::HUDLayout()).c_str(), this))
        return;
    // Stored first, because the calls below are given no layout and must find the new one in the
    // settings.
    GAME_SETTINGS::SetHUDLayout(static_cast<eHUDLayout>(layout));
    if (UIEditModeHandler* editor = Editor()) editor->ChangeHandPosition();
    UpdateTouchRects();
    // The combo labels move to the side the new layout leaves free.
    if (HUDController* hud = HUDController::instance.Get()) hud->OnChangeHand();
}

void PauseMenuController::OnOpacityChange(int level) {
    if (!InRange("OnOpacityChange", "opacity level", level, 0, 4, Number(GAME_SETTINGS::HUDOpcacity()).c_str(), this))
        return;
    GAME_SETTINGS::SetHUDOpcacity(static_cast<eOpacitySettings>(level));
    // Opacity moves nothing, so the touch rectangles are not rebuilt.
    if (UIEditModeHandler* editor = Editor()) editor->SetOpacity(static_cast<eOpacitySettings>(level));
}

void PauseMenuController::OnThrottleStyleChange(int style) {
    if (!InRange("OnThrottleStyleChange", "throttle style", style, 0, 1,
                 Number(GAME_SETTINGS::ThrottleStyle()).c_str(), this))
        return;
    GAME_SETTINGS::SetThrottleStyle(static_cast<eThrottleStyle>(style));
    // The throttle is set up before the editor, and the touch rectangles come last, when both have
    // finished with the controls.
    if (ThrottleController* throttle = ThrottleController::INSTANCE.Get()) throttle->InitThrottleBar();
    if (UIEditModeHandler* editor = Editor()) editor->InitializeUI();
    UpdateTouchRects();
}

void PauseMenuController::OnControlTypeChange(int type) {
    if (!InRange("OnControlTypeChange", "control type", type, 0, 1, Number(GAME_SETTINGS::ControlType()).c_str(),
                 this))
        return;
    GAME_SETTINGS::SetControlType(static_cast<eControlType>(type));
    // Pedals and throttle are both set up again whichever type was chosen, since one comes into
    // use as the other goes out. The editor then puts the controls at their default places, so
    // positions the player chose are replaced.
    if (PedalController* pedals = PedalController::INSTANCE.Get()) pedals->InitPedal();
    if (ThrottleController* throttle = ThrottleController::INSTANCE.Get()) throttle->InitThrottleBar();
    if (UIEditModeHandler* editor = Editor()) editor->ResetToDefaultHandPosition();
    UpdateTouchRects();
}

void PauseMenuController::OnSteeringTypeChange(int type) {
    if (!InRange("OnSteeringTypeChange", "steering type", type, 0, 1, Number(GAME_SETTINGS::SteeringType()).c_str(),
                 this))
        return;
    GAME_SETTINGS::SetSteeringType(static_cast<eSteeringType>(type));
    if (SteeringWheelController* wheel = SteeringWheelController::INSTANCE.Get()) wheel->InitSteering();
    if (UIEditModeHandler* editor = Editor()) editor->ResetToDefaultHandPosition();
    UpdateTouchRects();
}
