/*
 * Runs one text entry through the platform keyboard in two phases joined by stored fields. A
 * request only records the label, receiver, method name, start text and limit; the physics step
 * opens the keyboard and then polls it until the player is done. Both phases share one set of
 * fields, so a new request replaces the targets of an entry still under way.
 */
#include "input/MobileKeyboardController.h"

#include "input/KeyboardController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/text/Unicode.h"
#include "engine/ui/SpriteText.h"

namespace {

// The first `limit` characters (UTF-16 units, as text lengths count); a character that would
// only half fit is dropped.
std::string Cut(const std::string& text, int limit) {
    std::u16string units = engine::Utf8ToUtf16(text);
    // The cast needs a limit of 0 or more, which BeginEntry ensures.
    if (units.size() <= static_cast<std::size_t>(limit)) return text;
    units.resize(static_cast<std::size_t>(limit));
    // With limit 3, "ab" plus an emoji is 4 units; the resize leaves a lone high surrogate, which
    // goes too, giving "ab".
    if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
    return engine::Utf16ToUtf8(units);
}

} // namespace

MobileKeyboardController::MobileKeyboardController() = default;
MobileKeyboardController::~MobileKeyboardController() = default;

void MobileKeyboardController::ShowKeyBoard(engine::SpriteText* textRef, engine::Component* target,
                                            const std::string& callback, int limit, const std::string& str,
                                            const std::string& title) {
    limit = KeyboardController::BeginEntry("MobileKeyboardController.ShowKeyBoard", limit, this);
    spText = textRef;
    textInput = str;
    textTitle = title;
    scriptToCall = target;
    methodToCall = callback;
    textLimit = limit;
    openKeyBoard = true;
}

void MobileKeyboardController::FixedUpdate() {
    // 1. The request of ShowKeyBoard.
    if (openKeyBoard) {
        // Cleared first, so one request opens one keyboard.
        openKeyBoard = false;
        engine::TouchScreenKeyboardOptions options;
        options.type = engine::TouchScreenKeyboardType::ASCIICapable;
        options.autocorrection = false;
        options.multiline = false;
        options.secure = false;
        options.alert = false;
        options.placeholder = textInput;
        keyboard = engine::TouchScreenKeyboard::Open(textInput, options);
    }

    // 2. The player is done: the text to the label and to the receiver.
    if (!keyboard || !keyboard->Done()) return;
    textInput = keyboard->Text();
    engine::Log::Info("Keyboard Text: " + textInput);
    // Released before delivery, so later steps do not deliver the same text again.
    keyboard.reset();
    // The keyboard was given no limit, so the text can be longer until this cut.
    textInput = Cut(textInput, textLimit);
    if (engine::SpriteText* label = spText.Get()) label->SetText(engine::ToUpperInvariant(textInput));
    const engine::Component* receiver = scriptToCall.Get();
    if (!receiver) {
        engine::Log::Warning("MobileKeyboardController: the receiver of the typed text is gone (or was never given); " +
                                 (methodToCall.empty() ? std::string("no method") : methodToCall) + " is not called.",
                             this);
        return;
    }
    receiver->SendMessage(methodToCall, engine::Value(textInput));
}
