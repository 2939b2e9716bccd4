#pragma once
// Older name of VxPlugin::VxPattern::VxState, kept for VxBasicStateMachine; the two behave
// the same.

#include "foundation/patterns/VxState.h"

namespace VxPattern {

using VxBasicState = VxPlugin::VxPattern::VxState;

} // namespace VxPattern
