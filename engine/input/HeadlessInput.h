#pragma once
// The input back-end without devices: tests and the headless demo script what the player
// does. Every call queues a report that reaches the game at the next input update (the
// start of the next frame), in call order, as a device's events would:
//
//   HeadlessInput& script = HeadlessInput::Instance();
//   script.PressKey(KeyCode::Space);
//   Frame();                                  // GetKeyDown(Space) and GetKey(Space) are true
//   Frame();                                  // GetKey(Space) only
//   script.ReleaseKey(KeyCode::Space);
//   Frame();                                  // GetKeyUp(Space)
//
// Main thread only.

#include "engine/input/InputBackend.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class HeadlessInput final : public InputBackend {
public:
    /// The back-end the engine starts with.
    static HeadlessInput& Instance();

    // ---- Keys and buttons (controller buttons are KeyCode::JoystickButton0..19) ----
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    /// 0 primary, 1 secondary, 2 middle.
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    /// Pixels, origin at the bottom left of the screen.
    void MoveMouse(Vector2 position);

    // ---- Touches (pixels, origin at the bottom left of the surface) ----
    void BeginTouch(int fingerId, Vector2 position, int tapCount = 1, TouchSurface surface = TouchSurface::Primary);
    void MoveTouch(int fingerId, Vector2 position, TouchSurface surface = TouchSurface::Primary);
    void EndTouch(int fingerId, TouchSurface surface = TouchSurface::Primary);
    void CancelTouch(int fingerId, TouchSurface surface = TouchSurface::Primary);

    // ---- Controllers, text and sensors ----
    /// A named axis such as "Horizontal" or "5th_Axis"; it keeps the value until set again.
    void SetAxis(std::string name, float value);
    /// Characters typed (appear in Input::InputString() for one frame). Keys are not pressed.
    void TypeText(std::string text);
    void SetJoystickNames(std::vector<std::string> names);
    /// Units of g, device frame.
    void SetAcceleration(Vector3 acceleration);
    void SetGyroSupported(bool supported);
    /// Gravity in g, attitude, rotation rate in radians per second.
    void SetGyroReading(Vector3 gravity, Quaternion attitude, Vector3 rotationRate);
    void SetDeviceModel(std::string model);
    /// Width and height in pixels.
    void SetSecondarySurface(bool present, int width = 0, int height = 0);

    // ---- The on-screen keyboard ----
    /// The player edits the open keyboard's text.
    void SetKeyboardText(std::string text);
    /// The player confirms the open keyboard (optionally with a final text).
    void FinishKeyboard(std::optional<std::string> text = std::nullopt);
    /// The player dismisses the open keyboard.
    void CancelKeyboard();
    /// True from the game's Open (or SetActive(true)) until the game hides it or the player
    /// confirms or dismisses it.
    bool KeyboardShown() const { return m_keyboardShown; }
    /// Text and options of the last keyboard the game opened.
    const std::string& LastKeyboardText() const { return m_lastKeyboardText; }
    const TouchScreenKeyboardOptions& LastKeyboardOptions() const { return m_lastKeyboardOptions; }

    /// Reports queued and not yet delivered.
    std::size_t PendingCount() const { return m_pending.size(); }

    // ---- InputBackend ----
    void Poll(InputState& state) override;
    void ShowKeyboard(const TouchScreenKeyboard& keyboard) override;
    void HideKeyboard() override { m_keyboardShown = false; }
    void Reset() override;

private:
    void Queue(std::function<void(InputState&)> report);

    std::vector<std::function<void(InputState&)>> m_pending;
    bool m_keyboardShown = false;
    std::string m_lastKeyboardText;
    TouchScreenKeyboardOptions m_lastKeyboardOptions;
};

} // namespace engine
