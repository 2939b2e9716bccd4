#pragma once
// Everything the input devices report, as of the current frame: held keys and buttons with
// their pressed-this-frame and released-this-frame flags, touches, named axes, typed text,
// motion sensors and device facts. The Input facade reads it; an input back-end writes it
// from InputBackend::Poll at the start of each frame, so every change becomes visible in the
// frame after it happened and an edge flag lasts exactly one frame.

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputState {
public:
    // ---- Names of the input configuration ----
    /// Mouse buttons: 0 primary, 1 secondary, 2 middle.
    static constexpr int kMouseButtonCount = 3;
    /// Game-controller axes: "Horizontal", "Vertical", "Horizontal2", "Vertical2",
    /// "Horizontal3", "Vertical3", "5th_Axis", "6th_Axis".
    static constexpr int kAxisCount = 8;
    /// Index of a named axis (exact, case-sensitive), or -1.
    static int AxisIndex(std::string_view name);
    static std::string_view AxisName(int index);
    /// The key of a named button ("joystick button 0" .. "joystick button 19"), or None.
    static KeyCode ButtonKey(std::string_view name);

    // ---- The current frame ----
    bool Key(KeyCode key) const { return Flags(key) & kHeld; }
    bool KeyDown(KeyCode key) const { return Flags(key) & kDown; }
    bool KeyUp(KeyCode key) const { return Flags(key) & kUp; }
    /// `button` must be 0..2 (else false).
    bool MouseButton(int button) const { return MouseFlags(button) & kHeld; }
    bool MouseButtonDown(int button) const { return MouseFlags(button) & kDown; }
    bool MouseButtonUp(int button) const { return MouseFlags(button) & kUp; }
    /// Pixels, origin at the bottom left of the screen.
    Vector2 MousePosition() const { return m_mousePosition; }
    /// In the order the fingers touched down.
    const std::vector<Touch>& Touches(TouchSurface surface = TouchSurface::Primary) const {
        return m_touches[static_cast<int>(surface)];
    }
    /// Value of axis `index` (0 when out of range).
    float Axis(int index) const { return index >= 0 && index < kAxisCount ? m_axes[index] : 0.0f; }
    /// A key, mouse button or controller button is held, or a finger is on the screen.
    bool AnyKey() const;
    /// A key, mouse button or controller button went down, or a finger touched the screen, in this frame.
    bool AnyKeyDown() const;
    /// Characters typed since the previous frame (UTF-8; backspace is '\b', return '\n').
    const std::string& TypedText() const { return m_typedText; }
    const std::vector<std::string>& JoystickNames() const { return m_joystickNames; }
    /// Accelerometer, in units of g in the device's frame.
    Vector3 Acceleration() const { return m_acceleration; }
    bool GyroSupported() const { return m_gyroSupported; }
    Vector3 GyroGravity() const { return m_gyroGravity; }
    Quaternion GyroAttitude() const { return m_gyroAttitude; }
    Vector3 GyroRotationRate() const { return m_gyroRotationRate; }
    const std::string& DeviceModel() const { return m_deviceModel; }
    bool SecondarySurfacePresent() const { return m_secondaryPresent; }
    /// Pixels; 0 without a secondary surface.
    int SecondaryWidth() const { return m_secondaryWidth; }
    int SecondaryHeight() const { return m_secondaryHeight; }
    /// The on-screen keyboard that receives reports (the last one opened), or nullptr.
    const std::shared_ptr<TouchScreenKeyboard>& Keyboard() const { return m_keyboard; }

    // ---- Device reports: back-ends call these from Poll, in the order things happened ----
    // Reports that make no sense (an unknown finger, an invalid key code) are logged
    // warnings and change nothing.
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    /// Pixels, origin at the bottom left of the screen.
    void SetMousePosition(Vector2 position);
    /// A new finger; `fingerId` must not be on that surface already.
    void BeginTouch(int fingerId, Vector2 position, int tapCount = 1, TouchSurface surface = TouchSurface::Primary);
    /// Moving to the same position is not a move.
    void MoveTouch(int fingerId, Vector2 position, TouchSurface surface = TouchSurface::Primary);
    /// A touch that ends or is cancelled in the frame it began shows Began first and ends in the next frame.
    void EndTouch(int fingerId, TouchSurface surface = TouchSurface::Primary);
    void CancelTouch(int fingerId, TouchSurface surface = TouchSurface::Primary);
    /// A named axis (see AxisIndex); unknown names and values that are not finite are logged errors.
    void SetAxis(std::string_view name, float value);
    void AppendText(std::string_view text);
    void SetAcceleration(Vector3 acceleration);
    void SetGyroSupported(bool supported);
    void SetGyroReading(Vector3 gravity, Quaternion attitude, Vector3 rotationRate);
    void SetJoystickNames(std::vector<std::string> names);
    void SetDeviceModel(std::string model);
    /// Width and height in pixels; a surface that goes away drops its touches.
    void SetSecondarySurface(bool present, int width, int height);
    /// The player typed into the open keyboard, confirmed it or dismissed it. Without an open
    /// keyboard this is a logged warning.
    void ReportKeyboard(std::string text, TouchScreenKeyboardStatus status);

    // ---- Frame management (the input system) ----
    /// Starts a new frame: clears the edge flags and the typed text, drops touches that ended
    /// in the previous frame, makes the others stationary and ends the deferred ones.
    void BeginFrame();
    void SetKeyboard(std::shared_ptr<TouchScreenKeyboard> keyboard) { m_keyboard = std::move(keyboard); }

private:
    static constexpr std::uint8_t kHeld = 1, kDown = 2, kUp = 4;
    std::uint8_t Flags(KeyCode key) const {
        return IsValidKeyCode(key) ? m_keys[static_cast<std::size_t>(key)] : std::uint8_t{0};
    }
    std::uint8_t MouseFlags(int button) const {
        return button >= 0 && button < kMouseButtonCount ? m_mouse[button] : std::uint8_t{0};
    }
    Touch* FindTouch(int fingerId, TouchSurface surface);
    void FinishTouch(int fingerId, TouchSurface surface, TouchPhase phase);

    struct DeferredEnd {
        int fingerId;
        TouchSurface surface;
        TouchPhase phase;
    };

    std::array<std::uint8_t, kKeyCodeCount> m_keys{};
    std::array<std::uint8_t, kMouseButtonCount> m_mouse{};
    Vector2 m_mousePosition;
    std::array<std::vector<Touch>, 2> m_touches;
    std::vector<DeferredEnd> m_deferredEnds;
    std::array<float, kAxisCount> m_axes{};
    std::string m_typedText;
    std::vector<std::string> m_joystickNames;
    Vector3 m_acceleration;
    bool m_gyroSupported = false;
    Vector3 m_gyroGravity;
    Quaternion m_gyroAttitude = Quaternion::identity;
    Vector3 m_gyroRotationRate;
    std::string m_deviceModel = "Headless";
    bool m_secondaryPresent = false;
    int m_secondaryWidth = 0;
    int m_secondaryHeight = 0;
    std::shared_ptr<TouchScreenKeyboard> m_keyboard;
};

} // namespace engine
