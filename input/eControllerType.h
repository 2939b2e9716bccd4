#pragma once
// The kind of a controller back-end; a back-end's name is its kind's enumerator name.

#include <string_view>

enum class eControllerType : int {
    Joystick = 0,
    Keyboard = 1,
    MogaWP8 = 2,
    MogaAndroid = 3,
    MogaIOS = 4,
    Xperia = 5,
    HID = 6,
    qty = 7,
};

/// The enumerator name ("HID", "Joystick", ...); "qty" for values out of range.
std::string_view ControllerTypeName(eControllerType type);
