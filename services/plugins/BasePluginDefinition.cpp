/*
 * Compares two settings records by class first, then by the JSON form of their registered fields.
 */
#include "services/plugins/BasePluginDefinition.h"

#include "engine/data/FieldJson.h"

namespace VxPlugin {

bool BasePluginDefinition::EqualByProperties(const BasePluginDefinition& other) const {
    if (&GetClass() != &other.GetClass()) return false;
    return engine::RecordToJson(*this) == engine::RecordToJson(other);
}

} // namespace VxPlugin
