#pragma once
// A rotation quaternion stored as scaled integers: each component c is kept as the integer
// nearest to c x Factor (decimals x 10), halves to even. With the default 3 decimals the
// scale is 30 (not 1000). A scaled component beyond the 32-bit range saturates. Changing
// decimals after a write changes what Value reads; the stored integers are not rescaled.
// Keep decimals above 0.

#include "foundation/serialization/VxXMLSerialization.h"

#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"

namespace VxPlugin::Types {

class VxSerializableQuaternion : public engine::Reflected {
    ENGINE_CLASS(VxSerializableQuaternion, engine::Reflected)
public:
    int decimals = 3;
    int x = 0;
    int y = 0;
    int z = 0;
    int w = 0;

    VxSerializableQuaternion() = default;
    explicit VxSerializableQuaternion(int aDecimals) : decimals(aDecimals) {}

    /// decimals x 10: the scale of the stored integers.
    float Factor() const { return static_cast<float>(decimals) * 10.0f; }
    /// (x, y, z, w), each stored integer divided by Factor.
    engine::Quaternion Value() const;
    /// Stores each component scaled by Factor and rounded.
    void SetValue(const engine::Quaternion& aValue);

    static void Describe(engine::ClassBuilder<VxSerializableQuaternion>& c) {
        c.Field("decimals", &VxSerializableQuaternion::decimals);
        c.Field("x", &VxSerializableQuaternion::x);
        c.Field("y", &VxSerializableQuaternion::y);
        c.Field("z", &VxSerializableQuaternion::z);
        c.Field("w", &VxSerializableQuaternion::w);
        VxGameplay::Support::VxXMLSerialization::Property(c, "Value", &VxSerializableQuaternion::Value,
                                                          &VxSerializableQuaternion::SetValue);
    }
};

} // namespace VxPlugin::Types
