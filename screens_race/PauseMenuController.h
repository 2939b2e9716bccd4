#pragma once
// The race's pause menu, shown while the race is paused. Its pages, buttons and controller
// navigation come with the race screens; for now it is shown or hidden on its game-options
// page, resumes the race from there, changes the chase camera's mode, runs the touch-control
// position mode (start, confirm, reset) and applies the touch-control settings. Main thread only.

#include "foundation/settings/eCameraMode.h"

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
    /// popup is closed and the menu stays; otherwise a sub-page steps back to game options
    /// (leaving the position mode on the way, with no lock to release), and on game options the race resumes: "OnGameResume" with "Resume Game" goes to the
    /// race controller (which has the display hide this menu). Called by name too.
    void OnResume();
    /// The next camera mode: OnCameraModeChange((camera mode + 1) modulo 4), one of the four
    /// modes whatever number the setting holds.
    void ChangeCameraMode();
    /// Stores the camera mode (0 Low .. 3 High) in the settings, installs its constants and
    /// hands it to the race's chase camera when there is one. Out of range: a logged warning
    /// and no change. Called by name too.
    void OnCameraModeChange(int index);

    // ---- Touch-control position mode (the layout editor of the display) ----
    /// Starts the mode (page changePosition): the controls come to the front and follow the
    /// finger. Without an editor: a warning and no change.
    void StartChangePosition();
    /// The confirm button: ends the mode (back to the adjustControls page), releases the input
    /// lock its touch took, has the display rebuild the controls' touch rectangles and puts
    /// the controls back at depth 0.
    void ConfirmChangePosition();
    /// The reset-to-default button: releases the input lock its touch took and puts the
    /// controls at the default layout of the steering type.
    void ResetChangePosition();
    /// The position mode is on.
    bool IsChangingPosition() const;

    // ---- Touch-control settings: each stores the value and updates the controls ----
    /// Values out of range are a logged warning and change nothing. Called by name too.
    void OnHUDLayoutChange(int layout);        ///< eHUDLayout: 0 right, 1 left hand
    void OnOpacityChange(int level);           ///< eOpacitySettings: 0 min .. 4 max
    void OnThrottleStyleChange(int style);     ///< eThrottleStyle: 0 style_a, 1 style_b
    void OnControlTypeChange(int type);        ///< eControlType: 0 throttle, 1 pedal
    void OnSteeringTypeChange(int type);       ///< eSteeringType: 0 accelerometer, 1 virtual_wheel

    eGameOptionState State() const { return m_state; }

private:
    /// Ends the position mode; `releaseLock` for the confirm button's touch.
    void EndChangePosition(bool releaseLock);

    bool m_visible = false;
    eGameOptionState m_state = eGameOptionState::gameoptions;
};
