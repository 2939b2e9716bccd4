#include "foundation/serialization/VxSerializableVector3.h"

#include "engine/math/Mathf.h"

namespace VxPlugin::Types {

// The scale is computed in float so that a huge decimals value cannot overflow an int.
engine::Vector3 VxSerializableVector3::Value() const {
    const float scale = static_cast<float>(decimals) * 10.0f;
    return {static_cast<float>(x) / scale, static_cast<float>(y) / scale, static_cast<float>(z) / scale};
}

void VxSerializableVector3::SetValue(const engine::Vector3& aValue) {
    const float scale = static_cast<float>(decimals) * 10.0f;
    x = engine::Mathf::RoundToInt(aValue.x * scale);
    y = engine::Mathf::RoundToInt(aValue.y * scale);
    z = engine::Mathf::RoundToInt(aValue.z * scale);
}

} // namespace VxPlugin::Types
