#pragma once
// Sets the font size of the text mesh on its object once, when created, to the size listed for
// the language setting (GAME_SETTINGS::Language; the last matching entry wins). Lists of
// unequal length are a logged error and change nothing.

#include "foundation/text/LanguageCode.h"

#include "engine/core/Component.h"

#include <vector>

class VxTextLanguageSize : public engine::MonoBehaviour {
    ENGINE_CLASS(VxTextLanguageSize, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<VxTextLanguageSize>& c);

    /// Parallel lists: entry i gives the font size m_sizes[i] in m_arLanguages[i].
    std::vector<LanguageCode> m_arLanguages;
    std::vector<int> m_sizes;

    void Awake() override;
};
