#pragma once
// The default back-end: any game pad or joystick the platform lists. The south and right
// shoulder buttons accelerate, east and left shoulder brake, west reverses, north changes the
// camera; the Pause or Return key pauses. The left stick plus the d-pad steer and navigate.
// Main thread only.

#include "input/VxControllerJoystickBase.h"

class VxControllerHIDJoystick : public VxControllerJoystickBase {
public:
    static constexpr std::string_view c_szDpadAxisHor = "5th_Axis";
    static constexpr std::string_view c_szDpadAxisVert = "6th_Axis";

    VxControllerHIDJoystick();

    eControllerType Type() const override { return eControllerType::HID; }
    /// Escape raises onDeviceBack; the joystick list is polled; while connected button 0
    /// released raises onOk (else button 1 onCancel), Action4 released onStart, and the
    /// stick or d-pad pushed past 0.5 navigates.
    void Update() override;
    /// Axis0 = "Horizontal" + "5th_Axis", Axis1 = "Vertical" - "6th_Axis" (+1 up), each
    /// clamped to -1..1; the others as the base.
    float GetAxis(vxinput::eAxis axis) const override;
    /// Connected, and a key pressed in this frame or an axis beyond 0.25.
    bool HasActivity() const override;

private:
    int m_dpadHorizontal, m_dpadVertical;
};
