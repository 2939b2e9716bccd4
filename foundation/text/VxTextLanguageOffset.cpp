/*
 * Compares each list entry with the language setting in Awake and shifts the object's world
 * position on a match; a later language change has no effect.
 */
#include "foundation/text/VxTextLanguageOffset.h"

#include "foundation/settings/GAME_SETTINGS.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

void VxTextLanguageOffset::Describe(engine::ClassBuilder<VxTextLanguageOffset>& c) {
    c.Field("m_arLanguages", &VxTextLanguageOffset::m_arLanguages);
    c.Field("m_offsets", &VxTextLanguageOffset::m_offsets);
}

void VxTextLanguageOffset::Awake() {
    // One index reads both lists, so their lengths must agree.
    if (m_arLanguages.size() != m_offsets.size()) {
        engine::Log::Error("Null or not equal lengths!", this);
        return;
    }
    const LanguageCode language = GAME_SETTINGS::Language();
    engine::Transform* transform = GetTransform();
    for (std::size_t i = 0; i < m_arLanguages.size(); ++i)
        if (m_arLanguages[i] == language) transform->SetPosition(transform->Position() + m_offsets[i]);
}
