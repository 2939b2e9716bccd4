#pragma once
// The gas and reverse pedals of the touch screen, used when the control type is pedal.
// A component the heads-up display adds to the root of its layout; it reads the touches
// every frame and drives the race controller's player car. Main thread only.
//
// A press is a touch in a pedal's hit rectangle (on a desktop platform the held primary
// mouse button). The frame in which a pedal goes down sends nothing; from the next one the
// gas pedal sends UpdateMotor(1) and the reverse pedal UpdateReverseMotor(-0.5) each frame,
// and the frame that finds it released sends the release.

#include "input/ePedalState.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"

class carController;
namespace engine {
class ToggleButton;
}

class PedalController : public engine::MonoBehaviour {
    ENGINE_CLASS(PedalController, engine::MonoBehaviour)
public:
    /// The per-frame handler of a state.
    using UpdateDel = void (PedalController::*)();

    static constexpr int FINGER_NONE = -1;

    PedalController() = default;

    /// The live control (each new one takes it over when it first runs).
    static inline engine::Handle<PedalController> INSTANCE;

    /// Decides whether the control is in use (control type pedal, no game controller or
    /// blocked touch, hub on the touch screen) and shows or hides both pedals. The state
    /// becomes None; the current handler stays.
    void InitPedal();
    /// Rebuilds the hit rectangles from the current positions of the layout objects.
    void updateRect();

    /// Hub handlers: a controller's first activity since the last touch (`everHadActivity`
    /// false) releases the motor and hides the pedals; a touch shows them again when the
    /// setting selects them and no controller is the input mode.
    void OnGamePadOpen(bool everHadActivity);
    void OnGamePadClose();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    ePedalState State() const { return m_state; }
    /// The pedals are in use.
    bool IsPedalActive() const { return m_pedalActive; }
    /// Hit rectangles, screen pixels.
    const engine::Rect& GasRect() const { return m_gasRect; }
    const engine::Rect& ReverseRect() const { return m_reverseRect; }

private:
    void SetState(ePedalState state);
    void UpdateNone();
    void UpdateAccel();
    void UpdateReverse();
    void UpdateGraphics();
    bool IsGasPressed();
    bool IsReversePressed();
    /// Both pedals exist (the layout had them).
    bool HasPedals() const;
    void ShowPedals(bool shown);

    engine::Handle<engine::ToggleButton> m_gasPedal;
    engine::Handle<engine::ToggleButton> m_reversePedal;
    ePedalState m_state = ePedalState::None;
    UpdateDel m_UpdateDel = &PedalController::UpdateNone;
    bool m_pedalActive = false;
    engine::Rect m_gasRect;
    engine::Rect m_reverseRect;
    int m_fingerIndex = FINGER_NONE;
    engine::Handle<carController> m_playerRef;
};
