#pragma once
// What the joystick-type back-ends (any listed game pad, the Fire TV remote and pad) share:
// the connection by the platform's joystick list, polled by the back-end's own frame counter
// (in its first Update, then every 120th), the button map, the Escape key as the device's
// back key, and the edge state that turns a stick or d-pad axis into one navigation event
// per push. Main thread only.

#include "input/VxControllerBase.h"
#include "input/VxKeyMap.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

class VxControllerJoystickBase : public VxControllerBase {
public:
    /// Edge state of an axis for navigation: AXIS_DOWN for exactly the first frame of a push.
    enum class eJoyStickAxisState : int { AXIS_UP = 0, AXIS_HOLD = 1, AXIS_DOWN = 2, AXIS_UNDEFINE = 3 };

    /// Frames between two polls of the platform's joystick list.
    static constexpr int m_updateTotalCnt = 120;
    /// Every caller of ProcessAxisInput uses this dead zone, and navigation needs a push past it.
    static constexpr float c_navigationDeadZone = 0.5f;

    static constexpr std::string_view c_szAccelerate = "joystick button 0";
    static constexpr std::string_view c_szEbrake = "joystick button 1";
    static constexpr std::string_view c_szReverse = "joystick button 2";
    static constexpr std::string_view c_szChangeCam = "joystick button 3";
    static constexpr std::string_view c_szEbrakeLB = "joystick button 4";
    static constexpr std::string_view c_szAccelerateRB = "joystick button 5";
    static constexpr std::string_view c_szUpperLeftAxisHor = "Horizontal";
    static constexpr std::string_view c_szUpperLeftAxisVert = "Vertical";

    std::string Name() const override { return std::string(ControllerTypeName(Type())); }
    /// A joystick was listed at the last poll.
    bool IsAvailable() const override { return m_isConnected; }
    bool IsUIDependant() const override { return false; }
    /// The button map; Action5 to Action13 read false.
    bool GetKey(vxinput::eKey key) const override { return m_keyMap.Held(key); }
    bool GetKeyUp(vxinput::eKey key) const override { return m_keyMap.Up(key); }
    bool GetKeyDown(vxinput::eKey key) const override { return m_keyMap.Down(key); }

    /// The platform lists at least one joystick (an entry with empty text counts).
    static bool IsJoystickConnected();
    /// Advances the axis's edge state with the value `value` against the dead zone `deadZone`.
    void ProcessAxisInput(vxinput::eAxis axis, float value, float deadZone);
    /// The axis's edge state is AXIS_DOWN / AXIS_HOLD / AXIS_UP.
    bool GetAxisKeyDown(vxinput::eAxis axis) const { return AxisState(axis) == eJoyStickAxisState::AXIS_DOWN; }
    bool GetAxisKey(vxinput::eAxis axis) const { return AxisState(axis) == eJoyStickAxisState::AXIS_HOLD; }
    bool GetAxisKeyUp(vxinput::eAxis axis) const { return AxisState(axis) == eJoyStickAxisState::AXIS_UP; }
    /// The axis's edge state (AXIS_UP for an axis out of range).
    eJoyStickAxisState AxisState(vxinput::eAxis axis) const;

protected:
    /// The listed axes start AXIS_UNDEFINE, the others AXIS_UP. Maps the buttons both pads
    /// share (Action0 to Action3); Action4 is the subclass's.
    explicit VxControllerJoystickBase(std::initializer_list<vxinput::eAxis> undefinedAtStart);

    /// The first steps of every frame: the Escape key released raises onDeviceBack (connected
    /// or not); then PollJoystickList(). Whether the back-end is connected.
    bool PollDevice();
    /// The frame counter, and at a poll a joystick listed while disconnected connects (the
    /// back-end becomes the hub's current one and raises onActive) and an empty list while
    /// connected hands over to another back-end. Whether the back-end is connected.
    bool PollJoystickList();
    /// The sum of two axes by index (`sign` -1 subtracts the second), clamped to -1..1.
    static float SumAxes(int first, int second, float sign = 1.0f);
    /// The button events of a connected pad: the confirm button (or `alsoOk`) released raises
    /// onOk, otherwise the cancel button released onCancel; Action4 released (or `alsoStart`)
    /// raises onStart.
    void RaiseButtonEvents(bool alsoOk = false, bool alsoStart = false);
    /// Advances the edge states of the axes (dead zone 0.5), then navigation from them: Left
    /// or else Right when one of `horizontal` is pushed past the dead zone in this frame; Up or
    /// else Down from `vertical` (+1 is up).
    void RaiseNavigation(std::initializer_list<vxinput::eAxis> horizontal,
                         std::initializer_list<vxinput::eAxis> vertical);

    VxKeyMap m_keyMap;
    /// Resolved once: the left stick's axes, and the confirm (south) and cancel (east) buttons.
    int m_horizontal, m_vertical;
    engine::KeyCode m_okButton, m_cancelButton;
    bool m_isConnected = false;
    /// Frames left until the next poll of the joystick list.
    int m_updateCnt = 0;
    std::array<eJoyStickAxisState, kAxisCount> m_AxisList{};
};
