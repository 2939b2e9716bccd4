#pragma once
// The e-brake button, always present; with a game controller in use it follows the controller's e-brake key.
// A component the heads-up display adds to the root of its layout; it reads the touches
// every frame and drives the race controller's player car. Main thread only.
//
// A press engages the car's e-brake at full strength. After the release it stays at full
// strength while the car slides at 6 or more, then fades linearly to nothing over 1.5 s of
// game time; a slide of 6 or more during the fade restores full strength. Only the finger that
// engaged the e-brake presses it again until it has faded out.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"

class carController;
namespace engine {
class ToggleButton;
}

class HandbrakeController : public engine::MonoBehaviour {
    ENGINE_CLASS(HandbrakeController, engine::MonoBehaviour)
public:
    static constexpr int FINGER_NONE = -1;
    /// A slide speed (carBase::SlideSpeed, either side) from which the e-brake stays at full strength.
    static constexpr float HANDBRAKE_DRIFT_CUTOFF_ANGLE = 6.0f;
    /// Game seconds the e-brake takes to fade out after the last full-strength moment.
    static constexpr float HANDBRAKE_STRAIGHT_CUTOFF_DELAY = 1.5f;

    HandbrakeController() = default;

    /// The live control (each new one takes it over when it first runs).
    static inline engine::Handle<HandbrakeController> INSTANCE;

    /// Rebuilds the hit rectangle from the current position of the button.
    void updateRect();
    /// The current press has lasted more than 5 x the current time scale in scaled seconds
    /// (5 real seconds at a constant time scale); at time scale 0 any press counts.
    bool IsEbrakeHeld() const;
    /// The button was pressed at least once.
    bool HandbrakeEverPressed() const { return m_brakeEverPressed; }

    void Start() override;
    void Update() override;

    /// The button is pressed in this frame (a finger, the mouse, or the controller's e-brake key).
    bool IsButtonPressedNow() const { return m_isButtonPressed; }
    /// The e-brake is engaged, its fade-out after the release included.
    bool IsEngaged() const { return m_isActive; }
    /// Scaled seconds of the current press.
    float TotalEbrakeTime() const { return m_totalEbrakeTime; }
    /// Hit rectangle, screen pixels.
    const engine::Rect& ButtonRect() const { return m_buttonRect; }

private:
    bool IsButtonPressed();
    void UpdateGraphics();

    engine::Handle<engine::ToggleButton> m_button;
    bool m_isButtonPressed = false;
    bool m_isActive = false;
    bool m_brakeEverPressed = false;
    /// Game time of the last moment that kept the e-brake at full strength.
    float m_driftAngleTime = 0.0f;
    float m_totalEbrakeTime = 0.0f;
    engine::Rect m_buttonRect;
    int m_fingerIndex = FINGER_NONE;
    engine::Handle<carController> m_playerRef;
};
