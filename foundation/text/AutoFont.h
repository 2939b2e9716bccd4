#pragma once
// Gives the sprite text of its object a font per language: the first entry of m_languages
// that is the current language picks the font of the same index. Applied when it starts and
// after every text change of the sprite text; no matching entry leaves the layout's font.

#include "foundation/text/LanguageCode.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Font.h"
#include "engine/data/Material.h"
#include "engine/ui/SpriteText.h"

#include <vector>

class AutoFont : public engine::MonoBehaviour {
    ENGINE_CLASS(AutoFont, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<AutoFont>& c);

    /// Parallel lists: entry i is the font and font material of language i. The font lists
    /// must be at least as long as m_languages; a missing entry is a logged warning.
    std::vector<LanguageCode> m_languages;
    std::vector<engine::Handle<engine::Font>> m_changedFonts;
    /// Kept for the layouts; the engine's sprite text draws without a font material.
    std::vector<engine::Handle<engine::Material>> m_changedFontMats;

    /// Applies the current language's font (see above).
    void RefreshFont();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::SpriteText> m_label;
};
