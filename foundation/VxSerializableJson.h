#pragma once
// Base of the records that convert themselves to and from JSON text.

#include "foundation/VxSerializableBase.h"

namespace VxPlugin {

class VxSerializableJson : public VxSerializableBase {
    ENGINE_CLASS(VxSerializableJson, VxSerializableBase)
};

} // namespace VxPlugin
