/*
 * Reads a pad whose d-pad arrives as a second axis pair, summed into Axis0 and Axis1 and still
 * readable alone as Axis2 and Axis3. Button and navigation events follow only when the list poll
 * reports a connection.
 */
#include "input/VxControllerJoystick.h"

#include "engine/input/Input.h"

using engine::Input;
using vxinput::eAxis;
using vxinput::eKey;

VxControllerJoystick::VxControllerJoystick()
    : VxControllerJoystickBase({eAxis::Axis0, eAxis::Axis1, eAxis::Axis2, eAxis::Axis3}),
      m_dpadHorizontal(Input::AxisIndex(c_szDpadAxisHor)),
      m_dpadVertical(Input::AxisIndex(c_szDpadAxisVert)) {
    m_keyMap.Set(eKey::Action4, Input::ButtonKey(c_szPause));
}

void VxControllerJoystick::Update() {
    if (!PollJoystickList()) return;
    RaiseButtonEvents();
    // Axis0 already holds the d-pad that Axis2 reads alone: one push, one event.
    RaiseNavigation({eAxis::Axis0, eAxis::Axis2}, {eAxis::Axis1, eAxis::Axis3});
}

float VxControllerJoystick::GetAxis(eAxis axis) const {
    switch (axis) {
    case eAxis::Axis0: return SumAxes(m_horizontal, m_dpadHorizontal);
    case eAxis::Axis1: return SumAxes(m_vertical, m_dpadVertical);
    default: return VxControllerBase::GetAxis(axis);
    }
}

// IsAvailable asks the platform at this call, so a pad just plugged in can show activity before
// the next poll in Update connects it.
bool VxControllerJoystick::HasActivity() const { return IsAvailable() && VxControllerBase::HasActivity(); }
