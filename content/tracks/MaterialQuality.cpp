#include "content/tracks/MaterialQuality.h"

#include "engine/core/Log.h"

#include <cstddef>

namespace {

constexpr int kSlotCount = static_cast<int>(eMaterialTextureSlot::qty);

} // namespace

bool MaterialQuality::HasTexName(eMaterialTextureSlot slot) const {
    const int index = static_cast<int>(slot);
    return index >= 0 && index < kSlotCount && static_cast<std::size_t>(index) < m_texNames.size();
}

std::string MaterialQuality::GetTexName(eMaterialTextureSlot slot) const {
    const int index = static_cast<int>(slot);
    // An unknown slot gets no texture rather than slot 0's: loading the main texture into a
    // secondary slot would be wrong.
    if (index < 0 || index >= kSlotCount) {
        engine::Log::Warning("MaterialQuality.GetTexName: texture slot " + std::to_string(index) +
                             " is out of range 0.." + std::to_string(kSlotCount - 1) + " (material " +
                             m_materialName + "); no texture.");
        return {};
    }
    if (!HasTexName(slot)) return {};
    return m_texNames[static_cast<std::size_t>(index)];
}
