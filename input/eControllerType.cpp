/*
 * Turns a back-end kind into a view of a string literal, valid for the whole run; qty and unlisted
 * values leave the switch for the last return.
 */
#include "input/eControllerType.h"

std::string_view ControllerTypeName(eControllerType type) {
    switch (type) {
    case eControllerType::Joystick: return "Joystick";
    case eControllerType::Keyboard: return "Keyboard";
    case eControllerType::MogaWP8: return "MogaWP8";
    case eControllerType::MogaAndroid: return "MogaAndroid";
    case eControllerType::MogaIOS: return "MogaIOS";
    case eControllerType::Xperia: return "Xperia";
    case eControllerType::HID: return "HID";
    case eControllerType::qty: break;
    }
    return "qty";
}
