#include "input/KeyboardController.h"

#include "foundation/game/GameUtil.h"
#include "input/VxControllerKeyboard.h"
#include "input/VxInput.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/text/Unicode.h"
#include "engine/ui/SpriteText.h"

#include <string_view>

namespace {

// A limit below 0 is taken as the on-screen keyboard's default.
constexpr int kFallbackLimit = 16;

// Removes the last character (code point) of UTF-8 text, so a non-ASCII start text stays valid.
void PopCharacter(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) return; // not a continuation byte: the character's first
    }
}

} // namespace

int KeyboardController::BeginEntry(std::string_view operation, int limit, const engine::Object* context) {
    // Only the keyboard back-end has the mode; a stand-in of the same name is left alone.
    if (VxInput* hub = VxInput::Instance())
        if (auto* keyboard = dynamic_cast<VxControllerKeyboard*>(hub->GetController(eControllerType::Keyboard)))
            keyboard->OnlyNavWithArrows(true);
    if (limit >= 0) return limit;
    engine::Log::Warning(std::string(operation) + ": limit " + std::to_string(limit) +
                             " is below 0 (valid: 0 or more characters); using " + std::to_string(kFallbackLimit) + ".",
                         context);
    return kFallbackLimit;
}

void KeyboardController::Open(const std::string& initText, engine::SpriteText* spText, int limit,
                              TextChangedDelegate OnTextChanged) {
    limit = BeginEntry("KeyboardController.Open", limit, this);
    m_onTextChanged = std::move(OnTextChanged);
    hasDone = false;
    maxChar = limit;
    inputText = initText;
    m_cursorShown = false;
    spInputText = spText;
    m_labelShowsCursor = false;
    if (spText) spText->SetText(initText);
}

void KeyboardController::done(bool value) {
    hasDone = value;
    const engine::SpriteText* label = spInputText.Get();
    if (!label) {
        engine::Log::Warning("KeyboardController.done: the entry has no label to take the text from; the typed text "
                             "stays as it is.",
                             this);
        HideCursor();
        return;
    }
    // The label's text as shown, but the cursor mark is no part of what was typed.
    inputText = label->Text();
    if (m_labelShowsCursor && !inputText.empty() && inputText.back() == c_cursorMark) inputText.pop_back();
    m_cursorShown = false;
}

void KeyboardController::HideCursor() {
    if (!m_cursorShown) return;
    inputText.pop_back();
    m_cursorShown = false;
}

void KeyboardController::Backspace() {
    HideCursor();
    // Text that was only the cursor mark loses just the mark.
    PopCharacter(inputText);
}

void KeyboardController::Update() {
    if (hasDone || !engine::Input::AnyKey()) return;

    // 1., 2. What was typed since the last frame; a frame with anything but ASCII, or with a
    //    line break, is ignored as a whole.
    const std::string& typed = engine::Input::InputString();
    if (!typed.empty()) {
        const bool ascii = GameUtil::ContainsOnlyASCIICharacter(typed);
        if (typed.find('\b') != std::string::npos) {
            // One backspace per frame, however many were typed.
            if (!inputText.empty() && ascii) {
                Backspace();
                blinkCount = BLINK_OFF;
            }
        } else if (typed.find_first_of("\n\r") == std::string::npos && ascii) {
            const std::size_t typedLength = engine::Utf16Length(inputText) - (m_cursorShown ? 1 : 0);
            // Below the limit the whole frame's characters go in, even past it.
            if (typedLength < static_cast<std::size_t>(maxChar)) {
                const bool cursor = m_cursorShown;
                HideCursor();
                inputText += typed;
                if (cursor) {
                    inputText += c_cursorMark;
                    m_cursorShown = true;
                }
            }
        }
    }

    // 3. In every such frame, changed or not.
    if (m_onTextChanged) m_onTextChanged(inputText);
}

void KeyboardController::FixedUpdate() {
    engine::SpriteText* label = spInputText.Get();
    if (hasDone || !label) return;

    // 1., 2. 75 steps shown, 75 hidden.
    if (blinkCount == BLINK_OFF) {
        HideCursor();
        blinkCount = 0;
    } else if (blinkCount == BLINK_ON && !m_cursorShown) {
        inputText += c_cursorMark;
        m_cursorShown = true;
    }

    // 3.
    label->SetText(engine::ToUpperInvariant(inputText));
    m_labelShowsCursor = m_cursorShown;
    ++blinkCount;
}
