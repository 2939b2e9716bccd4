/*
 * Adds the d-pad's axes to the left stick's, so steering, navigation and activity read one pair of
 * values. Each Update polls the connection first and goes on to the buttons and axes only while a
 * pad is connected.
 */
#include "input/VxControllerHIDJoystick.h"

#include "engine/input/Input.h"

using engine::Input;
using engine::KeyCode;
using vxinput::eAxis;
using vxinput::eKey;

VxControllerHIDJoystick::VxControllerHIDJoystick()
    : VxControllerJoystickBase({eAxis::Axis0, eAxis::Axis1}),
      m_dpadHorizontal(Input::AxisIndex(c_szDpadAxisHor)),
      m_dpadVertical(Input::AxisIndex(c_szDpadAxisVert)) {
    m_keyMap.Set(eKey::Action4, KeyCode::Pause, KeyCode::Return);
}

void VxControllerHIDJoystick::Update() {
    if (!PollDevice()) return;
    RaiseButtonEvents();
    RaiseNavigation({eAxis::Axis0}, {eAxis::Axis1});
}

float VxControllerHIDJoystick::GetAxis(eAxis axis) const {
    switch (axis) {
    case eAxis::Axis0: return SumAxes(m_horizontal, m_dpadHorizontal);
    // The d-pad's vertical axis runs against the stick's, so it is subtracted: stick 0 and d-pad
    // -1 give +1, which is up.
    case eAxis::Axis1: return SumAxes(m_vertical, m_dpadVertical, -1.0f);
    default: return VxControllerBase::GetAxis(axis);
    }
}

bool VxControllerHIDJoystick::HasActivity() const { return IsAvailable() && VxControllerBase::HasActivity(); }
