/*
 * Converts a quaternion to and from scaled integers, using the same Factor both ways.
 */
#include "foundation/serialization/VxSerializableQuaternion.h"

#include "engine/math/Mathf.h"

namespace VxPlugin::Types {

engine::Quaternion VxSerializableQuaternion::Value() const {
    const float factor = Factor();
    return {static_cast<float>(x) / factor, static_cast<float>(y) / factor, static_cast<float>(z) / factor,
            static_cast<float>(w) / factor};
}

void VxSerializableQuaternion::SetValue(const engine::Quaternion& aValue) {
    // With 3 decimals the factor is 30: 0.7071 becomes 21.213, is stored as 21 and reads back as
    // 0.7.
    const float factor = Factor();
    x = engine::Mathf::RoundToInt(aValue.x * factor);
    y = engine::Mathf::RoundToInt(aValue.y * factor);
    z = engine::Mathf::RoundToInt(aValue.z * factor);
    w = engine::Mathf::RoundToInt(aValue.w * factor);
}

} // namespace VxPlugin::Types
