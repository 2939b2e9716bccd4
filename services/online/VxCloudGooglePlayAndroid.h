#pragma once
// Cloud save kept as one saved game of the platform's game-network service. Until its
// storage operations are in place it behaves exactly as the base VxCloud.

#include "services/online/VxCloud.h"

namespace VxPlugin {

class VxCloudGooglePlayAndroid : public VxCloud {
    ENGINE_CLASS(VxCloudGooglePlayAndroid, VxCloud)
};

} // namespace VxPlugin
