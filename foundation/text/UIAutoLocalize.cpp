/*
 * Binds to the language event while enabled and writes the key's text into the UI text found on
 * creation.
 */
#include "foundation/text/UIAutoLocalize.h"

#include "foundation/text/Language.h"
#include "foundation/text/UILanguage.h"

namespace Tz::UI::Utils {

void UIAutoLocalize::Describe(engine::ClassBuilder<UIAutoLocalize>& c) {
    c.Field("m_key", &UIAutoLocalize::m_key);
    c.Method("UpdateText", &UIAutoLocalize::UpdateText);
}

void UIAutoLocalize::SetKey(std::string key) {
    m_key = std::move(key);
    UpdateText();
}

void UIAutoLocalize::UpdateText() {
    if (engine::UiText* text = m_text.Get()) text->SetText(Language::Get(m_key));
}

// Until this has run, UpdateText has no text to write to and does nothing.
void UIAutoLocalize::Awake() { m_text = GetComponent<engine::UiText>(); }

void UIAutoLocalize::OnEnable() {
    UILanguage::OnLanguageChange().Bind(this, &UIAutoLocalize::UpdateText);
    // Catches up with switches missed while disabled.
    UpdateText();
}

void UIAutoLocalize::OnDisable() {
    // Must name the same object and method as the Bind call; it is skipped once the application is
    // quitting.
    if (!m_isAppQuitting) UILanguage::OnLanguageChange().Unbind(this, &UIAutoLocalize::UpdateText);
}

void UIAutoLocalize::OnApplicationQuit() { m_isAppQuitting = true; }

} // namespace Tz::UI::Utils
