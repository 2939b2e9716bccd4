/*
 * Plays scripted player actions into the input state. A script call wraps its arguments in a
 * closure and hands it to Queue; the state stays untouched until Poll runs the closures in call
 * order. A bad argument is therefore logged by InputState at delivery, not at the call.
 * ShowKeyboard, HideKeyboard and Reset act at once, so the keyboard flag is changed both by direct
 * calls and by delivered reports.
 */
#include "engine/input/HeadlessInput.h"

#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"

namespace engine {

HeadlessInput& HeadlessInput::Instance() {
    static HeadlessInput instance;
    return instance;
}

void HeadlessInput::Queue(std::function<void(InputState&)> report) {
    // The input system polls only once it exists; a script may run before any Input call.
    InputSystem::Get();
    m_pending.push_back(std::move(report));
}

void HeadlessInput::PressKey(KeyCode key) {
    Queue([key](InputState& s) { s.PressKey(key); });
}
void HeadlessInput::ReleaseKey(KeyCode key) {
    Queue([key](InputState& s) { s.ReleaseKey(key); });
}
void HeadlessInput::PressMouseButton(int button) {
    Queue([button](InputState& s) { s.PressMouseButton(button); });
}
void HeadlessInput::ReleaseMouseButton(int button) {
    Queue([button](InputState& s) { s.ReleaseMouseButton(button); });
}
void HeadlessInput::MoveMouse(Vector2 position) {
    Queue([position](InputState& s) { s.SetMousePosition(position); });
}

void HeadlessInput::BeginTouch(int fingerId, Vector2 position, int tapCount, TouchSurface surface) {
    // Arguments are captured by value, because the closure runs after this call has returned.
    Queue([=](InputState& s) { s.BeginTouch(fingerId, position, tapCount, surface); });
}
void HeadlessInput::MoveTouch(int fingerId, Vector2 position, TouchSurface surface) {
    Queue([=](InputState& s) { s.MoveTouch(fingerId, position, surface); });
}
void HeadlessInput::EndTouch(int fingerId, TouchSurface surface) {
    Queue([=](InputState& s) { s.EndTouch(fingerId, surface); });
}
void HeadlessInput::CancelTouch(int fingerId, TouchSurface surface) {
    Queue([=](InputState& s) { s.CancelTouch(fingerId, surface); });
}

void HeadlessInput::SetAxis(std::string name, float value) {
    Queue([name = std::move(name), value](InputState& s) { s.SetAxis(name, value); });
}
void HeadlessInput::TypeText(std::string text) {
    Queue([text = std::move(text)](InputState& s) { s.AppendText(text); });
}
void HeadlessInput::SetJoystickNames(std::vector<std::string> names) {
    Queue([names = std::move(names)](InputState& s) { s.SetJoystickNames(names); });
}
void HeadlessInput::SetAcceleration(Vector3 acceleration) {
    Queue([acceleration](InputState& s) { s.SetAcceleration(acceleration); });
}
void HeadlessInput::SetGyroSupported(bool supported) {
    Queue([supported](InputState& s) { s.SetGyroSupported(supported); });
}
void HeadlessInput::SetGyroReading(Vector3 gravity, Quaternion attitude, Vector3 rotationRate) {
    Queue([=](InputState& s) { s.SetGyroReading(gravity, attitude, rotationRate); });
}
void HeadlessInput::SetDeviceModel(std::string model) {
    Queue([model = std::move(model)](InputState& s) { s.SetDeviceModel(model); });
}
void HeadlessInput::SetSecondarySurface(bool present, int width, int height) {
    Queue([=](InputState& s) { s.SetSecondarySurface(present, width, height); });
}

void HeadlessInput::SetKeyboardText(std::string text) {
    Queue([text = std::move(text)](InputState& s) { s.ReportKeyboard(text, TouchScreenKeyboardStatus::Visible); });
}
void HeadlessInput::FinishKeyboard(std::optional<std::string> text) {
    Queue([this, text = std::move(text)](InputState& s) {
        // Whether a keyboard is open is judged at delivery, with the same test ReportKeyboard
        // applies: without an active keyboard the flag stays as it is and the report is dropped
        // with a warning.
        if (s.Keyboard() && s.Keyboard()->Active()) m_keyboardShown = false;
        // Only an absent text falls back to what the keyboard holds at delivery; an empty string
        // counts as given and is reported as the final text.
        std::string final = text ? *text : (s.Keyboard() ? s.Keyboard()->Text() : std::string());
        s.ReportKeyboard(std::move(final), TouchScreenKeyboardStatus::Done);
    });
}
void HeadlessInput::CancelKeyboard() {
    Queue([this](InputState& s) {
        if (s.Keyboard() && s.Keyboard()->Active()) m_keyboardShown = false;
        // The current text is reported back, so a dismissal brings a new status but no new text.
        std::string text = s.Keyboard() ? s.Keyboard()->Text() : std::string();
        s.ReportKeyboard(std::move(text), TouchScreenKeyboardStatus::Canceled);
    });
}

void HeadlessInput::Poll(InputState& state) {
    // Reports queued while delivering (none today) wait for the next frame.
    std::vector<std::function<void(InputState&)>> reports;
    // The swap empties the member before delivery, so a report that calls Queue appends to a fresh
    // vector and does not disturb the one being looped over.
    reports.swap(m_pending);
    for (const auto& report : reports) report(state);
}

void HeadlessInput::ShowKeyboard(const TouchScreenKeyboard& keyboard) {
    m_keyboardShown = true;
    m_lastKeyboardText = keyboard.Text();
    m_lastKeyboardOptions = keyboard.Options();
}

void HeadlessInput::Reset() {
    // Undelivered reports go too, so nothing scripted before a reset reaches the state after it.
    m_pending.clear();
    m_keyboardShown = false;
    m_lastKeyboardText.clear();
    m_lastKeyboardOptions = {};
}

} // namespace engine
