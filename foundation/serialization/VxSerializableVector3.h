#pragma once
// A 3D vector stored as scaled integers: each component c is kept as the integer nearest to
// c x (decimals x 10), halves to even. With the default 3 decimals the scale is 30 (not
// 1000): 1.0 is stored as 30 and a stored step is 1/30 of a unit. A scaled component beyond
// the 32-bit range saturates. Changing decimals after a write changes what Value reads; the
// stored integers are not rescaled. Keep decimals above 0.

#include "foundation/serialization/VxXMLSerialization.h"

#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

namespace VxPlugin::Types {

class VxSerializableVector3 : public engine::Reflected {
    ENGINE_CLASS(VxSerializableVector3, engine::Reflected)
public:
    int decimals = 3;
    int x = 0;
    int y = 0;
    int z = 0;

    VxSerializableVector3() = default;
    explicit VxSerializableVector3(int aDecimals) : decimals(aDecimals) {}

    /// The stored integers divided by decimals x 10.
    engine::Vector3 Value() const;
    /// Stores each component scaled by decimals x 10 and rounded.
    void SetValue(const engine::Vector3& aValue);

    static void Describe(engine::ClassBuilder<VxSerializableVector3>& c) {
        c.Field("decimals", &VxSerializableVector3::decimals);
        c.Field("x", &VxSerializableVector3::x);
        c.Field("y", &VxSerializableVector3::y);
        c.Field("z", &VxSerializableVector3::z);
        VxGameplay::Support::VxXMLSerialization::Property(c, "Value", &VxSerializableVector3::Value,
                                                          &VxSerializableVector3::SetValue);
    }
};

} // namespace VxPlugin::Types
