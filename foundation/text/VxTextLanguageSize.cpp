/*
 * Picks a font size from two parallel lists in Awake and writes it to the text mesh; without a
 * mesh nothing happens.
 */
#include "foundation/text/VxTextLanguageSize.h"

#include "foundation/settings/GAME_SETTINGS.h"

#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"

void VxTextLanguageSize::Describe(engine::ClassBuilder<VxTextLanguageSize>& c) {
    c.Field("m_arLanguages", &VxTextLanguageSize::m_arLanguages);
    c.Field("m_sizes", &VxTextLanguageSize::m_sizes);
}

void VxTextLanguageSize::Awake() {
    // The loop indexes both lists by the first one's length, so unequal lists are rejected before
    // it.
    if (m_arLanguages.size() != m_sizes.size()) {
        engine::Log::Error("Null or not equal lengths!", this);
        return;
    }
    engine::TextMesh* mesh = GetComponent<engine::TextMesh>();
    if (!mesh) return;
    const LanguageCode language = GAME_SETTINGS::Language();
    for (std::size_t i = 0; i < m_arLanguages.size(); ++i)
        if (m_arLanguages[i] == language) mesh->SetFontSize(m_sizes[i]);
}
