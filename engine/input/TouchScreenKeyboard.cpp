/*
 * Keyboard objects hold their own text and status and leave showing and hiding to InputSystem.
 */
#include "engine/input/TouchScreenKeyboard.h"

#include "engine/input/InputSystem.h"

namespace engine {

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string text, TouchScreenKeyboardOptions options) {
    auto keyboard = std::make_shared<TouchScreenKeyboard>(Token{}, std::move(text), std::move(options));
    InputSystem::Get().ShowKeyboard(keyboard);
    return keyboard;
}

void TouchScreenKeyboard::SetActive(bool active) {
    if (active == Active()) return;
    InputSystem& system = InputSystem::Get();
    if (active) {
        // Set first, so the back-end is handed a keyboard that already reads as active.
        m_status = TouchScreenKeyboardStatus::Visible;
        system.ShowKeyboard(shared_from_this());
    } else {
        // Reaches the back-end only if this keyboard is the current one; the status changes
        // regardless.
        system.HideKeyboard(*this);
        m_status = TouchScreenKeyboardStatus::LostFocus;
    }
}

void TouchScreenKeyboard::Report(std::string text, TouchScreenKeyboardStatus status) {
    m_text = std::move(text);
    m_status = status;
}

} // namespace engine
