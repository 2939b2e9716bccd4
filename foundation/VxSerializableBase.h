#pragma once
// Common base of the records that convert themselves to and from text.

#include "engine/core/Reflection.h"

namespace VxPlugin {

class VxSerializableBase : public engine::Reflected {
    ENGINE_CLASS(VxSerializableBase, engine::Reflected)
};

} // namespace VxPlugin
