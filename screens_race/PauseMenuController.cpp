#include "screens_race/PauseMenuController.h"

#include "foundation/CONST.h"
#include "foundation/GAME_SETTINGS.h"
#include "race/CameraFollow.h"
#include "race/QvEvent.h"
#include "screens_race/RaceMessage.h"
#include "ui/PopUpController.h"
#include "ui/UISound.h"
#include "ui/UISoundController.h"

#include "engine/core/Log.h"

#include <string>

namespace {

void PlaySound(UISound id) {
    if (UISoundController* sound = UISoundController::Existing()) sound->PlaySoundById(id);
}

} // namespace

void PauseMenuController::Describe(engine::ClassBuilder<PauseMenuController>& c) {
    c.Method("OnResume", &PauseMenuController::OnResume);
    c.Method("OnCameraModeChange", &PauseMenuController::OnCameraModeChange);
}

void PauseMenuController::SetVisible(bool visible) {
    m_visible = visible;
    if (visible) m_state = eGameOptionState::gameoptions;
}

void PauseMenuController::OnPause() { engine::Log::Info("OnPause---->PauseMenu", this); }

void PauseMenuController::OnResume() {
    engine::Log::Info("OnResume---->PauseMenu", this);
    if (PopUpController::IsPopupActive(false)) {
        // The popup is answered first; the menu stays.
        PopUpController::ClosePopup();
        return;
    }
    if (m_state != eGameOptionState::gameoptions) {
        m_state = eGameOptionState::gameoptions;
        return;
    }
    PlaySound(UISound::TOGGLE_SOUND);
    RaceMessage::SendGameEvent("OnGameResume", GameEvent::RESUME_GAME, "PauseMenuController.OnResume",
                               "the race is not resumed", this);
}

void PauseMenuController::ChangeCameraMode() {
    // The next mode counts on from any stored value, so it is always one of the four.
    constexpr int kModes = 4;
    OnCameraModeChange(((static_cast<int>(GAME_SETTINGS::CameraMode()) + 1) % kModes + kModes) % kModes);
}

void PauseMenuController::OnCameraModeChange(int index) {
    if (index < static_cast<int>(eCameraMode::Low) || index > static_cast<int>(eCameraMode::High)) {
        engine::Log::Warning("PauseMenuController.OnCameraModeChange: camera mode " + std::to_string(index) +
                                 " is out of range 0..3; the camera mode stays " +
                                 std::to_string(static_cast<int>(GAME_SETTINGS::CameraMode())) + ".",
                             this);
        return;
    }
    const auto mode = static_cast<eCameraMode>(index);
    PlaySound(UISound::TOGGLE_SOUND);
    GAME_SETTINGS::SetCameraMode(mode);
    CONST::InitCameraProperty(mode);
    if (CameraFollow* chase = CameraFollow::INSTANCE.Get()) chase->InitializeCamera(mode, false, true);
}
