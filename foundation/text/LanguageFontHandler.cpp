/*
 * Applies a language's font size once on creation and again at each Refresh call, if that language
 * is current.
 */
#include "foundation/text/LanguageFontHandler.h"

#include "foundation/text/Language.h"

#include "engine/render/TextMesh.h"
#include "engine/ui/UiText.h"

void LanguageFontHandler::Describe(engine::ClassBuilder<LanguageFontHandler>& c) {
    c.Field("m_language", &LanguageFontHandler::m_language);
    c.Field("m_size", &LanguageFontHandler::m_size);
    c.Method("Refresh", &LanguageFontHandler::Refresh);
}

void LanguageFontHandler::Awake() { Refresh(); }

void LanguageFontHandler::Refresh() {
    // A size set earlier stays in place; nothing here restores the previous one.
    if (m_language != Language::CurrentLanguage()) return;
    // A text mesh takes precedence: when the object has both kinds of text, the UI text keeps its
    // size.
    if (engine::TextMesh* mesh = GetComponent<engine::TextMesh>())
        mesh->SetFontSize(m_size);
    else if (engine::UiText* text = GetComponent<engine::UiText>())
        text->SetFontSize(static_cast<float>(m_size));
}
