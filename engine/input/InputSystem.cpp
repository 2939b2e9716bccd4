/*
 * Each input update ages the frame state with BeginFrame and then lets the installed back-end
 * write its reports on top. Requests from the game run the other way: a keyboard or gyroscope
 * change is recorded here and passed on to the back-end at once. A reset closes the open keyboard
 * before replacing the state that holds it.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/HeadlessInput.h"
#include "engine/input/InputBackend.h"

namespace engine {

InputSystem& InputSystem::Get() {
    // Never freed, like the runtime it is registered with.
    static InputSystem* system = [] {
        auto* s = new InputSystem();
        Runtime::Get().AddSystem(s);
        return s;
    }();
    return *system;
}

InputSystem::InputSystem() : m_backend(&HeadlessInput::Instance()) {}

void InputSystem::SetBackend(InputBackend* backend) {
    m_backend = backend ? backend : &HeadlessInput::Instance();
}

void InputSystem::SetGyroEnabled(bool enabled) {
    // Turns the request into "off", which still switches off a gyroscope enabled before support
    // was lost.
    if (enabled && !m_state.GyroSupported()) enabled = false;
    if (enabled == m_gyroEnabled) return;
    m_gyroEnabled = enabled;
    m_backend->SetGyroEnabled(enabled);
}

void InputSystem::ShowKeyboard(const std::shared_ptr<TouchScreenKeyboard>& keyboard) {
    const std::shared_ptr<TouchScreenKeyboard> previous = m_state.Keyboard();
    // A keyboard shown again must not lose focus to itself.
    if (previous && previous != keyboard && previous->Active())
        previous->Report(previous->Text(), TouchScreenKeyboardStatus::LostFocus);
    m_state.SetKeyboard(keyboard);
    m_backend->ShowKeyboard(*keyboard);
}

void InputSystem::HideKeyboard(const TouchScreenKeyboard& keyboard) {
    // A keyboard that lost its place must not hide its successor.
    if (m_state.Keyboard().get() == &keyboard) m_backend->HideKeyboard();
}

bool InputSystem::FirstReport(std::string_view kind, std::string_view name) {
    std::string key(kind);
    // Keeps "ab" + "c" apart from "a" + "bc".
    key += '\n';
    key += name;
    return m_reported.insert(std::move(key)).second;
}

void InputSystem::InputUpdate() {
    m_state.BeginFrame();
    m_backend->Poll(m_state);
}

void InputSystem::OnRuntimeReset() {
    if (const auto& keyboard = m_state.Keyboard(); keyboard && keyboard->Active()) {
        keyboard->Report(keyboard->Text(), TouchScreenKeyboardStatus::LostFocus);
        m_backend->HideKeyboard();
    }
    m_state = InputState();
    m_multiTouch = true;
    if (m_gyroEnabled) m_backend->SetGyroEnabled(false);
    m_gyroEnabled = false;
    m_reported.clear();
    m_backend->Reset();
}

} // namespace engine
