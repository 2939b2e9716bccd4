#pragma once
// Device music detection. Not available on this platform: the null object on every build.

#include "services/plugins/VxPluginBase.h"

namespace VxPlugin {

class VxMediaPlaylist : public VxPluginBase {
    ENGINE_CLASS(VxMediaPlaylist, VxPluginBase)
public:
    /// True while the player's own music plays on the device.
    virtual bool IsDeviceMusicPlaying() const { return false; }
};

} // namespace VxPlugin
