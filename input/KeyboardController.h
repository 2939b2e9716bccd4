#pragma once
// Typing a short text on a hardware keyboard into a sprite text label. A scene's code calls
// Open; from then on, in every frame with a key held, the characters typed since the last
// frame are added (one backspace per frame removes the last one) up to the length limit, and
// in every physics step the label shows the text in upper case with a cursor mark "|" that
// blinks, 75 steps shown and 75 hidden. The caller ends the entry by writing done. Like the
// on-screen keyboard's entry it switches the keyboard back-end's arrows-only navigation on
// (letters then type instead of moving the menu highlight) and never off, so on the desktop,
// where the hub holds that back-end, it lasts for the rest of the process. At time scale 0 no
// physics step runs, so the cursor holds still. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class SpriteText;
}

/// Told the text (with the cursor mark while it is shown) after each frame of typing.
using TextChangedDelegate = std::function<void(const std::string& text)>;

class KeyboardController : public engine::MonoBehaviour {
    ENGINE_CLASS(KeyboardController, engine::MonoBehaviour)
public:
    /// Physics steps: the cursor hides (and the count restarts) at BLINK_OFF, shows at BLINK_ON.
    static constexpr int BLINK_OFF = 150;
    static constexpr int BLINK_ON = 75;
    static constexpr char c_cursorMark = '|';

    /// What both text entries do as they start: the arrows-only navigation of the hub's
    /// keyboard back-end on (when the hub's Keyboard back-end is a VxControllerKeyboard;
    /// nothing otherwise), and the length limit checked: below 0 is a warning naming
    /// `operation` and 16. The limit to use.
    static int BeginEntry(std::string_view operation, int limit, const engine::Object* context);

    /// Starts an entry: arrows-only navigation on, `initText` as the text (also shown on
    /// `spText`), `limit` characters at most (below 0: a warning and 16), `OnTextChanged` told
    /// after each frame of typing (may be empty). `spText` may be nullptr: the text is then
    /// typed but not shown and the cursor does not blink.
    void Open(const std::string& initText, engine::SpriteText* spText, int limit, TextChangedDelegate OnTextChanged);

    /// The text, with the cursor mark at its end while the cursor is shown.
    const std::string& text() const { return inputText; }
    /// The entry has finished (also before the first Open).
    bool done() const { return hasDone; }
    /// Ends (true) or resumes (false) the entry; the text becomes the label's text (upper
    /// case) without the cursor mark.
    void done(bool value);

    /// Adds the characters typed since the last frame (while typing and a key is held).
    void Update() override;
    /// Blinks the cursor and shows the text on the label (while typing and with a label).
    void FixedUpdate() override;

private:
    /// The cursor mark is at the end of inputText.
    bool CursorShown() const { return m_cursorShown; }
    void HideCursor();
    /// Removes the last typed character and the cursor mark.
    void Backspace();

    TextChangedDelegate m_onTextChanged;
    int blinkCount = 1;
    int maxChar = 0;
    std::string inputText;
    engine::Handle<engine::SpriteText> spInputText;
    bool hasDone = true;
    // Kept apart from the text, so that a typed "|" is a character like any other.
    bool m_cursorShown = false;
    // Whether the label's text, as last set, ends in the cursor mark.
    bool m_labelShowsCursor = false;
};
