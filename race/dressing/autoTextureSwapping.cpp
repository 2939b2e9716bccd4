/*
 * Derives the texture from the game clock instead of counting swaps, so a slow frame skips entries
 * without delaying the later ones. Start checks the settings and takes the material last; when it
 * returns early the material handle stays empty and Update does nothing.
 */
#include "race/dressing/autoTextureSwapping.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/text/NumberFormat.h"

#include <cmath>
#include <string>

namespace {

constexpr float kDefaultInterval = 0.33f;

} // namespace

void autoTextureSwapping::Describe(engine::ClassBuilder<autoTextureSwapping>& c) {
    c.Field("materials", &autoTextureSwapping::materials);
    c.Field("changeInterval", &autoTextureSwapping::changeInterval);
}

void autoTextureSwapping::Start() {
    const std::string& name = GetGameObject()->GetName();
    if (materials.empty()) {
        engine::Log::Warning("autoTextureSwapping.Start: " + name +
                                 " has 0 textures to cycle (at least 1 expected); its material stays as it is.",
                             this);
        return;
    }
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (!renderer) {
        engine::Log::Warning("autoTextureSwapping.Start: " + name +
                                 " has no renderer to cycle textures on; nothing is cycled.",
                             this);
        return;
    }
    // Update divides by the interval, so zero, negative values and NaN are replaced here.
    if (!(changeInterval > 0.0f)) {
        engine::Log::Warning("autoTextureSwapping.Start: changeInterval " + engine::FormatFloat(changeInterval) +
                                 " of " + name + " is out of range (above 0); using 0.33 s.",
                             this);
        changeInterval = kDefaultInterval;
    }
    indexOffset = engine::Random::Range(0, static_cast<int>(materials.size()));
    m_material = renderer->GetMaterial();
}

void autoTextureSwapping::Update() {
    engine::Material* material = m_material.Get();
    if (!material) return;
    const double count = static_cast<double>(materials.size());
    // With 4 textures, an interval of 0.33 s and offset 2, time 1.0 gives 3.03 + 2 = 5.03, and the
    // remainder 1.03 selects index 1. Double keeps the fraction precise when the game time grows
    // large.
    const double cycle = engine::Time::GameTimeAsDouble() / changeInterval + indexOffset;
    const int index = static_cast<int>(std::fmod(cycle, count));
    // The texture is set only when the index changes; m_shown starts at -1, so the first update
    // sets one in any case.
    if (index == m_shown) return;
    m_shown = index;
    material->SetMainTexture(materials[static_cast<std::size_t>(index)].Get());
}
