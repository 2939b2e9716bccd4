/*
 * The generic definition has no rule: its GetDeviceClass throws, so subclasses override it.
 */
#include "services/device/VxDeviceDefinition.h"

#include <stdexcept>

namespace VxPlugin {

eDeviceClass VxDeviceDefinition::GetDeviceClass() const { throw std::logic_error("Undefined device definition!"); }

} // namespace VxPlugin
