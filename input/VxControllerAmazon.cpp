/*
 * Supports a remote and pad whose d-pad and select button are separate inputs, on top of the
 * inherited joystick polling. The constructor resolves their names once, and the per-frame calls
 * use the stored indices and key codes.
 */
#include "input/VxControllerAmazon.h"

#include "engine/input/Input.h"

using engine::Input;
using engine::KeyCode;
using vxinput::eAxis;
using vxinput::eKey;

VxControllerAmazon::VxControllerAmazon()
    : VxControllerJoystickBase({eAxis::Axis0, eAxis::Axis1, eAxis::Axis4, eAxis::Axis5}),
      m_dpadHorizontal(Input::AxisIndex(c_szDpadAxisHor)),
      m_dpadVertical(Input::AxisIndex(c_szDpadAxisVert)),
      m_selectButton(Input::ButtonKey(c_szSelect)) {
    m_keyMap.Set(eKey::Action4, Input::ButtonKey(c_szPause));
}

void VxControllerAmazon::Update() {
    // A failed poll ends the update here, so neither button nor navigation events are raised.
    if (!PollDevice()) return;
    RaiseButtonEvents(Input::GetKeyUp(m_selectButton), Input::GetKeyUp(KeyCode::Menu));
    RaiseNavigation({eAxis::Axis0, eAxis::Axis4}, {eAxis::Axis1, eAxis::Axis5});
}

float VxControllerAmazon::GetAxis(eAxis axis) const {
    switch (axis) {
    // Stick 0.7 plus d-pad 1 gives 1 after the clamp.
    case eAxis::Axis0: return SumAxes(m_horizontal, m_dpadHorizontal);
    case eAxis::Axis1: return SumAxes(m_vertical, m_dpadVertical);
    default: return VxControllerBase::GetAxis(axis);
    }
}

bool VxControllerAmazon::HasActivity() const {
    return IsAvailable() && (Input::AnyKey() || HasAxisActivity());
}
