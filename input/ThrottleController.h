#pragma once
// The throttle bar with its reverse arrow, used when the control type is throttle.
// A component the heads-up display adds to the root of its layout; it reads the touches
// every frame and drives the race controller's player car. Main thread only.
//
// The bar's rectangle reads 0 at its bottom edge up to 1 at its top; the 200 pixels above it
// read 1, so a finger that slides past the top keeps full throttle. The frame in which the
// bar or the arrow is first held sends nothing; from the next one the car gets the throttle
// of the previous frame plus 0.2 (at most 1), or UpdateReverseMotor(-0.5) for the arrow.
// The bar and the arrow of the style not chosen stay hidden.

#include "input/eThrottleState.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <array>

class carController;
namespace engine {
class ProgressBar;
class ToggleButton;
} // namespace engine

class ThrottleController : public engine::MonoBehaviour {
    ENGINE_CLASS(ThrottleController, engine::MonoBehaviour)
public:
    /// The per-frame handler of a state.
    using UpdateDel = void (ThrottleController::*)();

    static constexpr int FINGER_NONE = -1;
    /// The bar's rectangle is this many bar heights wide (the bar stands upright).
    static constexpr float m_throttleWidthMult = 2.5f;
    /// Added to the throttle read from the finger: the lightest touch still moves the car.
    static constexpr float m_throttleMinVal = 0.2f;
    /// Height in pixels of the area above the bar that reads full throttle.
    static constexpr float kAboveBarHeight = 200.0f;

    ThrottleController() = default;

    /// The live control (each new one takes it over when it first runs).
    static inline engine::Handle<ThrottleController> INSTANCE;

    /// Decides whether the control is in use (control type throttle, no game controller or
    /// blocked touch, hub on the touch screen), releases the motor, picks the bar and arrow of
    /// the throttle style and shows them when in use, hiding the other style's. The state
    /// becomes None and the throttle 0; the current handler stays.
    void InitThrottleBar();
    /// Rebuilds the hit rectangles from the current positions of the layout objects.
    void updateRect();

    /// The throttle state; setting it also selects the state's handler and redraws.
    eThrottleState State() const { return m_state; }
    void SetState(eThrottleState state);

    /// Hub handlers: a controller's first activity since the last touch (`everHadActivity`
    /// false) releases the motor and hides the bar and arrow; a touch shows them again when
    /// the setting selects the throttle and no controller is the input mode.
    void OnGamePadOpen(bool everHadActivity);
    void OnGamePadClose();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The throttle is in use.
    bool IsThrottleActive() const { return m_throttleActive; }
    /// The throttle read from the finger, 0..1.
    float ThrottleNorm() const { return m_throttleNorm; }
    /// Hit rectangles, screen pixels.
    const engine::Rect& ThrottleRect() const { return m_throttleRect; }
    const engine::Rect& ThrottleRectAbove() const { return m_throttleRectAbove; }
    const engine::Rect& ReverseRect() const { return m_reverseRect; }

private:
    void UpdateNone();
    void UpdateAcceleration();
    void UpdateReverse();
    void UpdateGraphics();
    bool IsReversePressed();
    float GetThrottleNorm();
    float ScreenPosToThrottleNorm(const engine::Vector2& screenPos) const;
    /// The bars and arrows of both styles exist (the layout had them).
    bool HasBars() const;
    void ShowStyle(int style, bool shown);

    // Both styles' objects, looked up once: the pause menu may switch styles in a race.
    std::array<engine::Handle<engine::ProgressBar>, 2> m_styleBars;
    std::array<engine::Handle<engine::ToggleButton>, 2> m_styleArrows;
    int m_style = 0;

    engine::Handle<engine::ProgressBar> m_throttleBar;
    engine::Handle<engine::ToggleButton> m_reverseButton;
    eThrottleState m_state = eThrottleState::None;
    UpdateDel m_UpdateDel = &ThrottleController::UpdateNone;
    float m_throttleNorm = 0.0f;
    float m_lastThrottleNorm = 0.0f;
    engine::Rect m_throttleRect;
    engine::Rect m_throttleRectAbove;
    engine::Rect m_reverseRect;
    bool m_throttleActive = false;
    int m_fingerIndex = FINGER_NONE;
    engine::Handle<carController> m_playerRef;
};
