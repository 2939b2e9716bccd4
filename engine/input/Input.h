#pragma once
// What the player does, as of the current frame: touches, mouse, keys, game-controller
// buttons and axes by name, typed text, motion sensors and device facts. Values change only
// at the input update that starts each frame; "down" and "up" are true for exactly the one
// frame in which a key or button went down or up. Screen positions are pixels with the
// origin at the bottom left. Main thread only.
//
// Named inputs of the input configuration: buttons "joystick button 0" .. "joystick button 19"
// (the same buttons as KeyCode::JoystickButton0..19) and axes "Horizontal", "Vertical",
// "Horizontal2", "Vertical2", "Horizontal3", "Vertical3", "5th_Axis", "6th_Axis" (each -1..1,
// 0 at rest). Any other name is a logged error, once per name, and reads as 0 or false.

#include "engine/input/Gyroscope.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputBackend;

struct Input {
    // ---- Touches on the screen ----
    /// Fingers on the screen in this frame (those that ended in it included); at most 1 while
    /// multi-touch is off.
    static int TouchCount();
    /// Touch `index` (0 .. TouchCount()-1) in the order the fingers came down; out of range is
    /// a logged error and gives the empty touch (finger id -1, phase Canceled).
    static Touch GetTouch(int index);
    /// Default true. Off, only the first finger is reported.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // ---- Mouse (0 primary, 1 secondary, 2 middle; other buttons read false) ----
    /// Pixels, origin at the bottom left; z is 0.
    static Vector3 MousePosition();
    /// Held in this frame.
    static bool GetMouseButton(int button);
    /// Went down in this frame.
    static bool GetMouseButtonDown(int button);
    /// Went up in this frame.
    static bool GetMouseButtonUp(int button);

    // ---- Keys ----
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// A key, mouse button or controller button is held, or a finger is on the screen.
    static bool AnyKey();
    /// One of those went down (or a finger touched the screen) in this frame.
    static bool AnyKeyDown();
    /// Characters typed since the previous frame (UTF-8; backspace is '\b', return '\n').
    static const std::string& InputString();

    // ---- Game controllers ----
    /// Named buttons (see above).
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    /// Named axes (see above), -1..1.
    static float GetAxis(std::string_view name);
    /// Code that reads an axis every frame resolves its name once: the axis's index, or -1
    /// (a logged error, once per name) for a name that is not set up.
    static int AxisIndex(std::string_view name);
    /// The axis at `index` from AxisIndex, -1..1; -1 and other indices out of range read 0.
    static float GetAxis(int index);
    /// The key code of a named button for GetKey, GetKeyDown and GetKeyUp; KeyCode::None
    /// (a logged error, once per name, and reads false) for a name that is not set up.
    static KeyCode ButtonKey(std::string_view name);
    /// The same value: controller axes are not smoothed.
    static float GetAxisRaw(std::string_view name);
    /// One entry per connected controller (an entry may be empty text).
    static std::vector<std::string> GetJoystickNames();

    // ---- Motion sensors and the device ----
    /// Accelerometer, in units of g in the device's frame (zero on a desktop).
    static Vector3 Acceleration();
    /// The device has a gyroscope.
    static bool SupportsGyroscope();
    static Gyroscope Gyro() { return {}; }
    /// The device's model text ("Headless" unless a back-end reports another).
    static std::string DeviceModel();

    // ---- Secondary touch surface (the slide-out touch pad of some phones) ----
    static bool SecondaryTouchEnabled();
    /// Pixels; 0 without the surface.
    static int SecondaryTouchWidth();
    static int SecondaryTouchHeight();
    static int SecondaryTouchCount();
    /// Out of range is a logged error and gives the empty touch.
    static Touch GetSecondaryTouch(int index);

    // ---- Back-end (drivers only; game code never talks to a back-end) ----
    /// Not owned; nullptr restores the headless back-end.
    static void SetBackend(InputBackend* backend);
    static InputBackend& Backend();
};

} // namespace engine
