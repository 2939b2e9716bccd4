#pragma once
// Moves its object once, when created, by the offsets listed for the language setting
// (GAME_SETTINGS::Language): every entry whose language matches adds its offset to the world
// position. Lists of unequal length are a logged error and change nothing.

#include "foundation/text/LanguageCode.h"

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <vector>

class VxTextLanguageOffset : public engine::MonoBehaviour {
    ENGINE_CLASS(VxTextLanguageOffset, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<VxTextLanguageOffset>& c);

    /// Parallel lists: entry i moves the object by m_offsets[i] in m_arLanguages[i].
    std::vector<LanguageCode> m_arLanguages;
    std::vector<engine::Vector3> m_offsets;

    void Awake() override;
};
