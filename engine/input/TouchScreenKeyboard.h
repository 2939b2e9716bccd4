#pragma once
// The platform's on-screen keyboard. Open() shows it and returns the object the game polls
// each frame or physics step; the player's typing, "done" and "cancel" reach it at input
// updates (the frame after they happen, as on a device). One keyboard is shown at a time:
// opening another one takes the focus from the previous one. Main thread only.

#include <memory>
#include <string>

namespace engine {

enum class TouchScreenKeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
};

enum class TouchScreenKeyboardStatus {
    /// Shown; the player is typing.
    Visible,
    /// The player confirmed the text.
    Done,
    /// The player dismissed the keyboard.
    Canceled,
    /// Hidden by the game or by another keyboard before the player finished.
    LostFocus,
};

/// How the keyboard looks and behaves; the defaults are a plain single-line keyboard.
struct TouchScreenKeyboardOptions {
    TouchScreenKeyboardType type = TouchScreenKeyboardType::Default;
    bool autocorrection = true;
    bool multiline = false;
    /// Hides the typed characters (passwords).
    bool secure = false;
    /// Alert look (dark keyboard on some platforms).
    bool alert = false;
    /// Shown greyed while the text is empty.
    std::string placeholder;
};

class TouchScreenKeyboard : public std::enable_shared_from_this<TouchScreenKeyboard> {
    struct Token {
        explicit Token() = default;
    };

public:
    /// Shows the keyboard with `text` to edit. Never fails; read Text() once Done().
    static std::shared_ptr<TouchScreenKeyboard> Open(std::string text, TouchScreenKeyboardOptions options = {});

    /// The text as typed so far (the final text once done).
    const std::string& Text() const { return m_text; }
    /// Replaces the text being edited (also what the player sees).
    void SetText(std::string text) { m_text = std::move(text); }
    const TouchScreenKeyboardOptions& Options() const { return m_options; }

    TouchScreenKeyboardStatus Status() const { return m_status; }
    /// True once the keyboard has closed because the player confirmed or cancelled.
    bool Done() const { return m_status == TouchScreenKeyboardStatus::Done || WasCanceled(); }
    /// True when the player closed the keyboard with cancel.
    bool WasCanceled() const { return m_status == TouchScreenKeyboardStatus::Canceled; }
    /// True while the keyboard is shown.
    bool Active() const { return m_status == TouchScreenKeyboardStatus::Visible; }
    /// false hides the keyboard (status LostFocus); true shows it again for more typing.
    void SetActive(bool active);

    /// Internal (input back-ends report through InputState): the player typed, confirmed or cancelled.
    void Report(std::string text, TouchScreenKeyboardStatus status);

    /// Use Open().
    TouchScreenKeyboard(Token, std::string text, TouchScreenKeyboardOptions options)
        : m_text(std::move(text)), m_options(std::move(options)) {}

private:
    std::string m_text;
    TouchScreenKeyboardOptions m_options;
    TouchScreenKeyboardStatus m_status = TouchScreenKeyboardStatus::Visible;
};

} // namespace engine
