/*
 * Keeps a text and the elements that display it in step, and runs an editing session on the
 * on-screen keyboard. A non-null m_keyboard is the session: BeginEdit() opens it, Update() polls
 * its status, and FinishEdit() clears it and raises the event. Text set here passes through
 * SetText(), which applies the limit before refreshing the elements.
 */
#include "engine/ui/UiTextField.h"

#include "engine/core/Log.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/text/Unicode.h"

#include <string>

namespace engine {

void UiTextField::Describe(ClassBuilder<UiTextField>& c) {
    c.Field("text", &UiTextField::m_text);
    c.Field("placeholder", &UiTextField::m_placeholder);
    c.Field("characterLimit", &UiTextField::m_characterLimit);
    c.Field("interactable", &UiTextField::m_interactable);
    c.Field("textElement", &UiTextField::m_textElement);
    c.Field("placeholderElement", &UiTextField::m_placeholderElement);
}

void UiTextField::SetText(std::string text) {
    m_text = Limited(std::move(text));
    Refresh();
}

void UiTextField::SetPlaceholder(std::string placeholder) {
    m_placeholder = std::move(placeholder);
    Refresh();
}

void UiTextField::SetCharacterLimit(int limit) {
    if (limit < 0) {
        Log::Warning(GetName() + ": character limit " + std::to_string(limit) + " is ignored.", this);
        return;
    }
    m_characterLimit = limit;
    // Applies the new limit at once: "hello" under a limit of 3 becomes "hel". Raising the limit
    // later does not bring the cut characters back.
    SetText(m_text);
}

void UiTextField::SetTextElement(UiText* element) {
    m_textElement = element;
    Refresh();
}

void UiTextField::SetPlaceholderElement(UiText* element) {
    m_placeholderElement = element;
    Refresh();
}

std::string UiTextField::Limited(std::string text) const {
    if (m_characterLimit <= 0) return text;
    const std::u32string characters = Utf8ToUtf32(text);
    if (characters.size() <= static_cast<std::size_t>(m_characterLimit)) return text;
    // Cut by code points rather than bytes, so a multi-byte UTF-8 character is not split.
    return Utf32ToUtf8(std::u32string_view(characters).substr(0, static_cast<std::size_t>(m_characterLimit)));
}

void UiTextField::Refresh() {
    if (UiText* element = m_textElement.Get()) element->SetText(m_text);
    if (UiText* element = m_placeholderElement.Get()) {
        element->SetText(m_placeholder);
        element->SetEnabled(m_text.empty());
    }
}

void UiTextField::BeginEdit() {
    if (m_keyboard || !m_interactable) return;
    TouchScreenKeyboardOptions options;
    options.placeholder = m_placeholder;
    // Saved before Update() starts overwriting m_text with the typing; a cancelled edit restores
    // it.
    m_textBeforeEdit = m_text;
    m_keyboard = TouchScreenKeyboard::Open(m_text, options);
}

void UiTextField::OnPointerClick(UiPointerEvent& /*event*/) { BeginEdit(); }

void UiTextField::Update() {
    if (!m_keyboard) return;
    switch (m_keyboard->Status()) {
    case TouchScreenKeyboardStatus::Visible:
        SetText(m_keyboard->Text());
        break;
    case TouchScreenKeyboardStatus::Done:
    case TouchScreenKeyboardStatus::LostFocus:
        FinishEdit(true);
        break;
    case TouchScreenKeyboardStatus::Canceled:
        FinishEdit(false);
        break;
    }
}

void UiTextField::OnDisable() {
    if (!m_keyboard) return;
    m_keyboard->SetActive(false);
    FinishEdit(true);
}

void UiTextField::FinishEdit(bool keepTyped) {
    // Emptying the member before the event is raised lets a handler see IsEditing() as false and
    // begin a new edit. The local reference keeps the keyboard alive for the Text() call below.
    const std::shared_ptr<TouchScreenKeyboard> keyboard = std::move(m_keyboard);
    m_keyboard.reset();
    SetText(keepTyped ? keyboard->Text() : m_textBeforeEdit);
    // A copy: a handler may set the text while others still read it.
    const std::string text = m_text;
    m_endEdit.Raise(text);
}

} // namespace engine
