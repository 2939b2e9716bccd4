#pragma once
// The input vocabulary shared by the hub and its controller back-ends. The hub names them
// VxInput::eKey, VxInput::eAxis, VxInput::eInputMode and VxInput::eInputNavigation.

namespace vxinput {

/// What drives the menus: the touch screen or a device.
enum class eInputMode : int { Touchscreen = 0, Devices = 1, Qty = 2 };

/// A menu navigation direction.
enum class eInputNavigation : int { Up = 0, Down = 1, Left = 2, Right = 3, Qty = 4 };

/// Game actions: Action0 accelerates, Action1 is the e-brake, Action2 reverses, Action3
/// changes the camera, Action4 pauses and resumes, Action5 and Action6 steer left and right;
/// Action8 to Action11 navigate, Action12 is the device menu key and Action13 its back key.
enum class eKey : int {
    Action0, Action1, Action2, Action3, Action4, Action5, Action6,
    Action7, Action8, Action9, Action10, Action11, Action12, Action13,
    Qty,
};

/// Axis0 steers and navigates horizontally, Axis1 navigates vertically (+1 up); the others
/// count only for activity.
enum class eAxis : int { Axis0, Axis1, Axis2, Axis3, Axis4, Axis5, Axis6, Axis7, Axis8, Axis9, Qty };

} // namespace vxinput
