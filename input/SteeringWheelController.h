#pragma once
// The on-screen steering wheel, used when the steering type is the virtual wheel.
// A component the heads-up display adds to the root of its layout; it reads the touches
// every frame and drives the race controller's player car. Main thread only.
//
// A finger that comes down on the wheel owns it and steers by its horizontal place alone:
// -1 at the wheel's left edge to +1 at its right, full lock beyond the sides, anywhere on the
// screen. The value eases toward the finger's (and back to 0 once it lifts) with a smooth
// time of 0.05 s of scaled time; each frame the car gets SetHorizontal(value x
// CONST::STEERING_WHEEL_FACTOR) and the wheel turns by -90 x value degrees. On a desktop
// platform the held primary mouse button is the finger.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class carController;
namespace engine {
class GameObject;
class ToggleButton;
} // namespace engine

class SteeringWheelController : public engine::MonoBehaviour {
    ENGINE_CLASS(SteeringWheelController, engine::MonoBehaviour)
public:
    static constexpr int FINGER_NONE = -1;
    /// Seconds of scaled time the wheel's value takes to follow the finger.
    static constexpr float kSmoothTime = 0.05f;

    SteeringWheelController() = default;

    /// The live control (each new one takes it over when it first runs).
    static inline engine::Handle<SteeringWheelController> INSTANCE;

    /// Decides whether the wheel is in use (steering type virtual wheel, no game controller
    /// or blocked touch) and shows it when in use and the hub is on the touch screen.
    void InitSteering();
    /// Rebuilds the hit rectangle from the current position of the wheel.
    void updateRect();

    /// Hub handlers: a controller's first activity since the last touch (`everHadActivity`
    /// false) hides the wheel; a touch shows it again when the setting selects it and no
    /// controller is the input mode.
    void OnGamePadOpen(bool everHadActivity);
    void OnGamePadClose();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The wheel is in use.
    bool IsSteeringActive() const { return m_steeringActive; }
    /// A finger (or the mouse) holds the wheel.
    bool IsHeld() const { return m_isActive; }
    /// The smoothed wheel value, -1..1.
    float SteeringVal() const { return m_steeringVal; }
    /// Hit rectangle, screen pixels.
    const engine::Rect& SteeringRect() const { return m_steeringRect; }

private:
    void UpdateGraphics();
    float GetSteeringVal();
    float ScreenPosToSteeringVal(const engine::Vector2& screenPos) const;
    void ShowWheel(bool shown);

    engine::Handle<engine::GameObject> steeringGO;
    engine::Handle<engine::ToggleButton> m_steering;
    bool m_steeringActive = false;
    bool m_isActive = false;
    float m_steeringVal = 0.0f;
    engine::Rect m_steeringRect;
    int m_fingerIndex = FINGER_NONE;
    engine::Handle<carController> m_playerRef;
};
