#pragma once
// The race's pause menu, shown while the race is paused. Its pages, buttons and controller
// navigation come with the race screens; for now it is shown or hidden on its game-options
// page, resumes the race from there and changes the chase camera's mode. Main thread only.

#include "foundation/eCameraMode.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

/// The page of the pause menu switched to last.
enum class eGameOptionState : int { gameoptions = 0, adjustControls = 1, changePosition = 2, mainsettings = 3 };

class PauseMenuController : public engine::MonoBehaviour {
    ENGINE_CLASS(PauseMenuController, engine::MonoBehaviour)
public:
    PauseMenuController() = default;
    static void Describe(engine::ClassBuilder<PauseMenuController>& c);

    /// The pause menu of the race scene (the first one keeps it).
    static inline engine::Handle<PauseMenuController> INSTANCE;
    void Awake() override {
        if (!INSTANCE.Get()) INSTANCE = this;
    }

    /// Shows the menu on its game-options page, or hides it (hiding changes nothing else).
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    /// The display has paused the race with the menu shown.
    void OnPause();
    /// The resume request (the display's pause key while paused, the resume button): a shown
    /// popup is closed and the menu stays; otherwise a sub-page steps back to game options,
    /// and on game options the race resumes: "OnGameResume" with "Resume Game" goes to the
    /// race controller (which has the display hide this menu). Called by name too.
    void OnResume();
    /// The next camera mode: OnCameraModeChange((camera mode + 1) modulo 4), one of the four
    /// modes whatever number the setting holds.
    void ChangeCameraMode();
    /// Stores the camera mode (0 Low .. 3 High) in the settings, installs its constants and
    /// hands it to the race's chase camera when there is one. Out of range: a logged warning
    /// and no change. Called by name too.
    void OnCameraModeChange(int index);

    eGameOptionState State() const { return m_state; }

private:
    bool m_visible = false;
    eGameOptionState m_state = eGameOptionState::gameoptions;
};
