#pragma once
// A font size for one language: when that language is current, it sets the font size of the
// text mesh on its object (an object without one: its standard UI text). It runs when created
// and on Refresh (the text controller refreshes the copies it gives its glow); a language
// switch alone does not re-apply it.

#include "foundation/text/LanguageCode.h"

#include "engine/core/Component.h"

class LanguageFontHandler : public engine::MonoBehaviour {
    ENGINE_CLASS(LanguageFontHandler, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<LanguageFontHandler>& c);

    /// The language it applies to.
    LanguageCode m_language = LanguageCode::EN;
    /// The font size for that language, in the text's own units.
    int m_size = 0;

    /// Sets the font size when m_language is Language::CurrentLanguage(); otherwise leaves it.
    void Refresh();

    void Awake() override;
};
