/*
 * Announces the module at start with a log line naming the object's actual class.
 */
#include "services/online/VxGameNetworkAndroid.h"

#include "engine/core/Log.h"

#include <string>

namespace VxPlugin {

void VxGameNetworkAndroid::Start() {
    engine::Log::Info("<color=green>" + std::string(GetClass().ShortName()) + " Module Initialized!</color>");
}

} // namespace VxPlugin
