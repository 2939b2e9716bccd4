#pragma once
// Audio processing by the device's Dolby engine. Not available on this platform: the null
// object on every build.

#include "services/plugins/VxPluginBase.h"

namespace VxPlugin {

class VxDolby : public VxPluginBase {
    ENGINE_CLASS(VxDolby, VxPluginBase)
public:
    /// First-frame hook; a platform class turns the processing on here.
    void Start() override {}
    /// True when the device offers the processing.
    virtual bool IsAvailable() const { return false; }
};

} // namespace VxPlugin
