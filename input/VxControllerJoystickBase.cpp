/*
 * Turns the platform's joystick list, buttons and axis values into connection changes and single
 * menu events. A subclass's Update polls the list first and, while connected, calls
 * RaiseButtonEvents and RaiseNavigation. Navigation runs the values of the subclass's own GetAxis
 * through an edge state per axis, which has to advance once per frame because its states stand for
 * frames.
 */
#include "input/VxControllerJoystickBase.h"

#include "input/VxInput.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

using vxinput::eAxis;
using vxinput::eInputNavigation;

namespace {

// "Zero" for the edge state: closer to 0 than eight times the smallest positive float.
bool IsZero(float value) { return std::fabs(value) < 8.0f * std::numeric_limits<float>::denorm_min(); }

} // namespace

VxControllerJoystickBase::VxControllerJoystickBase(std::initializer_list<eAxis> undefinedAtStart)
    : m_horizontal(engine::Input::AxisIndex(c_szUpperLeftAxisHor)),
      m_vertical(engine::Input::AxisIndex(c_szUpperLeftAxisVert)),
      m_okButton(engine::Input::ButtonKey(c_szAccelerate)),
      m_cancelButton(engine::Input::ButtonKey(c_szEbrake)) {
    using vxinput::eKey;
    m_keyMap.Set(eKey::Action0, m_okButton, engine::Input::ButtonKey(c_szAccelerateRB));
    m_keyMap.Set(eKey::Action1, m_cancelButton, engine::Input::ButtonKey(c_szEbrakeLB));
    m_keyMap.Set(eKey::Action2, engine::Input::ButtonKey(c_szReverse));
    m_keyMap.Set(eKey::Action3, engine::Input::ButtonKey(c_szChangeCam));
    m_AxisList.fill(eJoyStickAxisState::AXIS_UP);
    // An axis that starts UNDEFINE takes its very first push; one left UP spends its first
    // ProcessAxisInput call on reaching UNDEFINE.
    for (eAxis axis : undefinedAtStart) m_AxisList[static_cast<std::size_t>(axis)] = eJoyStickAxisState::AXIS_UNDEFINE;
}

bool VxControllerJoystickBase::IsJoystickConnected() { return !engine::Input::GetJoystickNames().empty(); }

VxControllerJoystickBase::eJoyStickAxisState VxControllerJoystickBase::AxisState(eAxis axis) const {
    const auto i = static_cast<std::size_t>(axis);
    return i < m_AxisList.size() ? m_AxisList[i] : eJoyStickAxisState::AXIS_UP;
}

void VxControllerJoystickBase::ProcessAxisInput(eAxis axis, float value, float deadZone) {
    const auto i = static_cast<std::size_t>(axis);
    if (i >= m_AxisList.size()) return;
    using S = eJoyStickAxisState;
    S& state = m_AxisList[i];
    // The comparison is strict: 0.5 against a dead zone of 0.5 is still rest.
    const bool pushed = std::fabs(value) > deadZone;
    // A push counts only after a rest inside the dead zone (UNDEFINE); a release to exactly 0
    // from a hold passes through UP and UNDEFINE before the next push counts.
    switch (state) {
    case S::AXIS_UNDEFINE: state = pushed ? S::AXIS_DOWN : S::AXIS_UNDEFINE; break;
    case S::AXIS_DOWN: state = pushed ? S::AXIS_HOLD : S::AXIS_UNDEFINE; break;
    // From a hold, a value of 0.3 goes straight to UNDEFINE and a push in the next frame counts. A
    // value of 0 goes to UP, which uses up the next call whatever its value is.
    case S::AXIS_HOLD: state = pushed ? S::AXIS_HOLD : IsZero(value) ? S::AXIS_UP : S::AXIS_UNDEFINE; break;
    case S::AXIS_UP: state = S::AXIS_UNDEFINE; break;
    }
}

bool VxControllerJoystickBase::PollDevice() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnDeviceBack();
    return PollJoystickList();
}

bool VxControllerJoystickBase::PollJoystickList() {
    // The counter starts at 0, so the first call polls. Between polls the last answer stands, so a
    // pad that is unplugged still counts as connected for up to 119 calls.
    if (--m_updateCnt < 1) {
        m_updateCnt = m_updateTotalCnt;
        // The list counts by its entries: a pad that reports an empty name is still a pad.
        const bool listed = IsJoystickConnected();
        if (!m_isConnected && listed) {
            // The flag changes before the hub is called, so this class's IsAvailable already gives
            // the new answer should the hub ask during the call. The disconnect below keeps the
            // same order.
            m_isConnected = true;
            if (VxInput* hub = VxInput::Instance()) hub->SetController(Type());
            OnActive();
        } else if (m_isConnected && !listed) {
            m_isConnected = false;
            if (VxInput* hub = VxInput::Instance()) hub->SetAnotherController(Type());
        }
    }
    return m_isConnected;
}

float VxControllerJoystickBase::SumAxes(int first, int second, float sign) {
    // The clamp keeps stick and d-pad together within one full deflection: 0.7 + 1 gives 1, while
    // 0.7 - 1 gives -0.3.
    return std::clamp(engine::Input::GetAxis(first) + sign * engine::Input::GetAxis(second), -1.0f, 1.0f);
}

void VxControllerJoystickBase::RaiseButtonEvents(bool alsoOk, bool alsoStart) {
    // Confirm wins when both buttons are released in one frame; start is tested apart and can come
    // in the same frame as either.
    if (engine::Input::GetKeyUp(m_okButton) || alsoOk)
        OnOk();
    else if (engine::Input::GetKeyUp(m_cancelButton))
        OnCancel();
    if (GetKeyUp(vxinput::eKey::Action4) || alsoStart) OnStart();
}

void VxControllerJoystickBase::RaiseNavigation(std::initializer_list<eAxis> horizontal,
                                               std::initializer_list<eAxis> vertical) {
    // All states advance before any is read, and an axis may be listed only once: a second step in
    // the same frame would turn DOWN into HOLD and lose the event.
    for (std::initializer_list<eAxis> axes : {horizontal, vertical})
        for (eAxis axis : axes) ProcessAxisInput(axis, GetAxis(axis), c_navigationDeadZone);
    // Several axes pushed in one frame (the Fire TV's d-pad moves two) give one event.
    const auto pushed = [this](std::initializer_list<eAxis> axes, auto beyond) {
        // The edge state holds no direction, so the sign comes from the value. A stick swung from
        // -1 to 1 with no frame of rest between stays in HOLD and gives no second event.
        return std::any_of(axes.begin(), axes.end(),
                           [&](eAxis a) { return GetAxisKeyDown(a) && beyond(GetAxis(a)); });
    };
    const auto below = [](float v) { return v < -c_navigationDeadZone; };
    const auto above = [](float v) { return v > c_navigationDeadZone; };
    if (pushed(horizontal, below))
        OnNavigationChange(eInputNavigation::Left);
    else if (pushed(horizontal, above))
        OnNavigationChange(eInputNavigation::Right);
    if (pushed(vertical, above))
        OnNavigationChange(eInputNavigation::Up);
    else if (pushed(vertical, below))
        OnNavigationChange(eInputNavigation::Down);
}
