#pragma once
// The heads-up display of a race scene, one per race scene. The cars send it the speed, the
// angle to the track, the wrong-way state, the progress and their collisions; it holds the
// race's drift combo controller and damage bar. Main thread only.

#include "engine/core/Handle.h"
#include "ui/UIBase.h"

class ComboController;
class DamageController;

class HUDController : public UIBase {
    ENGINE_CLASS(HUDController, UIBase)
public:
    HUDController() = default;

    /// The display of the current race scene: set when the display is created (the first
    /// one of a scene keeps it); reads as none once that display is destroyed, and none
    /// before any race scene was loaded.
    static inline engine::Handle<HUDController> instance;

    /// Registers this display as `instance` unless a live one is already registered.
    void Awake() override;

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

    /// The values shown last.
    int ShownSpeed() const { return m_speed; }
    float ShownAngle() const { return m_angle; }
    bool IsWrongWayShown() const { return m_wrongWay; }

    /// The race's drift combo controller and damage bar; none until the display has them.
    engine::Handle<ComboController> m_comboContoller;
    engine::Handle<DamageController> damageController;

private:
    int m_speed = 0;
    float m_angle = 0.0f;
    bool m_wrongWay = false;
    int m_progressPercent = 0;
};
