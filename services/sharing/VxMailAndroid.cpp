#include "services/sharing/VxMailAndroid.h"

#include "engine/bridge/AndroidJavaClass.h"
#include "engine/core/Log.h"

namespace VxPlugin {

void VxMailAndroid::Start() {
    engine::Log::Info("<color=green>" + std::string(GetClass().ShortName()) + " Module Initialized!</color>");
}

void VxMailAndroid::SharePost(const std::string& aSubject, const std::string& aMessage) {
    // Off Android the bridge answers without a plug-in behind it, so this is a silent no-op there.
    engine::AndroidJavaClass dialogs{std::string(NATIVE_DIALOGS_CLASS)};
    dialogs.CallStatic("showEmailComposer", std::string(), aSubject, aMessage, true);
}

} // namespace VxPlugin
