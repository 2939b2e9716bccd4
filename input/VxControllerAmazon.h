#pragma once
// The back-end of an Amazon Fire TV: its remote and game pad. Buttons as the default
// back-end, with button 7 to pause, the select button 8 to confirm and the Menu key as start;
// the d-pad is its own pair of axes ("Horizontal3", "Vertical3"), also added to the stick.
// It reports the type Joystick. Main thread only.

#include "input/VxControllerJoystickBase.h"

class VxControllerAmazon : public VxControllerJoystickBase {
public:
    static constexpr std::string_view c_szPause = "joystick button 7";
    static constexpr std::string_view c_szSelect = "joystick button 8";
    static constexpr std::string_view c_szDpadAxisHor = "Horizontal3";
    static constexpr std::string_view c_szDpadAxisVert = "Vertical3";

    VxControllerAmazon();

    eControllerType Type() const override { return eControllerType::Joystick; }
    /// As the default back-end, with button 0 or 8 for onOk, Action4 or Menu for onStart,
    /// and the stick and the d-pad's own axes (Axis4, Axis5) for navigation.
    void Update() override;
    /// Axis0 = "Horizontal" + "Horizontal3", Axis1 = "Vertical" + "Vertical3", each clamped
    /// to -1..1; the others as the base.
    float GetAxis(vxinput::eAxis axis) const override;
    /// Connected, and some key or button of any device held or an axis beyond 0.25.
    bool HasActivity() const override;

private:
    int m_dpadHorizontal, m_dpadVertical;
    engine::KeyCode m_selectButton;
};
