#pragma once
// Keys of a keyboard, the device keys of a phone or TV box, and game-controller buttons.
// The values are contiguous from None, so a key code indexes a table of key states.

#include <cstddef>

namespace engine {

enum class KeyCode : int {
    None = 0,
    // Editing and control keys.
    Backspace,
    Tab,
    Clear,
    Return,
    Pause,
    Escape, // also the back key of a phone or TV box
    Space,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    // Punctuation.
    Quote,
    Comma,
    Minus,
    Period,
    Slash,
    Semicolon,
    Equals,
    LeftBracket,
    Backslash,
    RightBracket,
    BackQuote,
    // Digits of the main keyboard row.
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    // Letters.
    A, B, C, D, E, F, G, H, I, J, K, L, M,
    N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // Arrows.
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    // Function keys.
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    // Locks and modifiers.
    Numlock,
    CapsLock,
    ScrollLock,
    RightShift,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    Menu, // the menu key of a phone or TV box
    // Buttons of any connected game controller; button n is also the input named "joystick button n".
    JoystickButton0,
    JoystickButton1,
    JoystickButton2,
    JoystickButton3,
    JoystickButton4,
    JoystickButton5,
    JoystickButton6,
    JoystickButton7,
    JoystickButton8,
    JoystickButton9,
    JoystickButton10,
    JoystickButton11,
    JoystickButton12,
    JoystickButton13,
    JoystickButton14,
    JoystickButton15,
    JoystickButton16,
    JoystickButton17,
    JoystickButton18,
    JoystickButton19,
};

/// Number of key codes, None included.
inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::JoystickButton19) + 1;
/// Game-controller buttons there are key codes for.
inline constexpr int kJoystickButtonCount = 20;

/// True for the enumerators above (None included); false for other values cast to KeyCode.
constexpr bool IsValidKeyCode(KeyCode key) {
    return static_cast<int>(key) >= 0 && static_cast<std::size_t>(key) < kKeyCodeCount;
}

/// The key code of game-controller button `index` (0..19), or None.
constexpr KeyCode JoystickButton(int index) {
    return index >= 0 && index < kJoystickButtonCount
               ? static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + index)
               : KeyCode::None;
}

} // namespace engine
