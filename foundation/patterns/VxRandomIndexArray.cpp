#include "foundation/patterns/VxRandomIndexArray.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"

#include <string>
#include <utility>

namespace VxPlugin::VxPattern {

VxRandomIndexArray::VxRandomIndexArray(int aCapacity) {
    if (aCapacity < 1)
        engine::Log::Warning("VxRandomIndexArray: capacity " + std::to_string(aCapacity) + " holds no index");
    m_index = -1;
    RandomizeArray(aCapacity);
}

void VxRandomIndexArray::RandomizeArray(int capacity) {
    m_array.clear();
    for (int i = 0; i < capacity; ++i) m_array.push_back(i);
    // Each position swaps with one drawn from the whole array (not only the unvisited part):
    // the order the game has always produced, biased as it is.
    for (int i = 0; i < capacity; ++i) std::swap(m_array[i], m_array[engine::Random::Range(0, capacity)]);
}

int VxRandomIndexArray::GetNextIndex() {
    if (m_array.empty()) {
        engine::Log::Warning("VxRandomIndexArray: no index to hand out");
        return -1;
    }
    ++m_index;
    if (m_index >= static_cast<int>(m_array.size())) m_index = 0;
    return m_array[static_cast<std::size_t>(m_index)];
}

} // namespace VxPlugin::VxPattern
