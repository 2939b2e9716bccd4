#pragma once
// A platform's rule that turns what the device reports into its raw device class; one record
// per platform kept inside the device database asset (VxDeviceDatabase).

#include "content/device/eDeviceClass.h"

#include "engine/core/Reflection.h"

namespace VxPlugin {

class VxDeviceDefinition : public engine::Reflected {
    ENGINE_CLASS(VxDeviceDefinition, engine::Reflected)
public:
    /// The device's raw class. The generic definition has no rule and throws
    /// std::logic_error("Undefined device definition!"); ask a platform's definition instead.
    virtual eDeviceClass GetDeviceClass() const;
};

} // namespace VxPlugin
