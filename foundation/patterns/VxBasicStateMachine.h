#pragma once
// Older form of VxPlugin::VxPattern::VxStateMachine over VxBasicState: the same fields,
// operations and reports.

#include "foundation/patterns/VxBasicState.h"
#include "foundation/patterns/VxStateMachine.h"

namespace VxPattern {

template <class E>
using VxBasicStateMachine = VxPlugin::VxPattern::VxStateMachine<E, VxBasicState>;

} // namespace VxPattern
