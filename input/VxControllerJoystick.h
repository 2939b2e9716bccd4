#pragma once
// The older joystick back-end: any listed game pad, with the Fire TV's button map (button 7
// pauses) and the second named axis pair ("Horizontal2", "Vertical2") as its d-pad. The hub
// never creates it; added to the hub's list it is polled and queried like the others. It
// reports the type Joystick and has no back key of its own. Main thread only.

#include "input/VxControllerJoystickBase.h"

class VxControllerJoystick : public VxControllerJoystickBase {
public:
    static constexpr std::string_view c_szHandbrake = c_szEbrake;
    static constexpr std::string_view c_szHandbrakeLB = c_szEbrakeLB;
    static constexpr std::string_view c_szPause = "joystick button 7";
    static constexpr std::string_view c_szDpadAxisHor = "Horizontal2";
    static constexpr std::string_view c_szDpadAxisVert = "Vertical2";

    VxControllerJoystick();

    eControllerType Type() const override { return eControllerType::Joystick; }
    /// The platform lists a joystick now (asked at each call, not only at the polls).
    bool IsAvailable() const override { return IsJoystickConnected(); }
    /// The joystick list is polled; while connected button 0 released raises onOk (else
    /// button 1 onCancel), Action4 released onStart, and Axis0 to Axis3 pushed past 0.5
    /// navigate. The Escape key raises nothing here.
    void Update() override;
    /// Axis0 = "Horizontal" + "Horizontal2", Axis1 = "Vertical" + "Vertical2" (+1 up), each
    /// clamped to -1..1; the others as the base.
    float GetAxis(vxinput::eAxis axis) const override;
    /// Available, and a key pressed in this frame or an axis beyond 0.25.
    bool HasActivity() const override;

private:
    int m_dpadHorizontal, m_dpadVertical;
};
