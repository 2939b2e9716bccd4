#pragma once
// A one-line text entry of the standard UI. A click opens the on-screen keyboard on the
// field's text; while it is open the field follows the typing; when it closes (confirmed,
// cancelled or losing the focus) the field keeps the typed text (cancelled: the text from
// before) and raises EndEdit() with it. The placeholder is the hint shown while the text is
// empty. Optional text elements show the text and the placeholder: the placeholder element
// is enabled exactly while the text is empty.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiText.h"

#include <memory>
#include <string>

namespace engine {

class TouchScreenKeyboard;

class UiTextField : public UiGraphic {
    ENGINE_CLASS(UiTextField, UiGraphic)
public:
    UiTextField() = default;
    static void Describe(ClassBuilder<UiTextField>& c);

    const std::string& Text() const { return m_text; }
    /// Cut to CharacterLimit(); updates the text elements; raises nothing.
    void SetText(std::string text);
    const std::string& Placeholder() const { return m_placeholder; }
    void SetPlaceholder(std::string placeholder);
    /// Most characters (code points) kept; 0: no limit.
    int CharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }

    /// The elements that show the text and the placeholder; either may be none.
    void SetTextElement(UiText* element);
    void SetPlaceholderElement(UiText* element);

    /// Raised with the final text when editing ends.
    Event<const std::string&>& EndEdit() { return m_endEdit; }

    /// Opens the keyboard (a click does this); nothing while editing or not interactable.
    void BeginEdit();
    bool IsEditing() const { return m_keyboard != nullptr; }

    void OnPointerClick(UiPointerEvent& event) override;
    void Update() override;
    /// Disabling ends an edit in progress, keeping what was typed.
    void OnDisable() override;

private:
    void Refresh();
    std::string Limited(std::string text) const;
    void FinishEdit(bool keepTyped);

    std::string m_text;
    std::string m_placeholder;
    int m_characterLimit = 0;
    bool m_interactable = true;
    Handle<UiText> m_textElement;
    Handle<UiText> m_placeholderElement;
    Event<const std::string&> m_endEdit;
    std::shared_ptr<TouchScreenKeyboard> m_keyboard;
    std::string m_textBeforeEdit;
};

} // namespace engine
