#pragma once
// Push notifications on Android. No platform push plug-in is connected, so registration and
// topics stay the base's unsupported line; the device counts as registered.

#include "services/online/VxPushNotification.h"

namespace VxPlugin {

class VxPushNotificationAndroid : public VxPushNotification {
    ENGINE_CLASS(VxPushNotificationAndroid, VxPushNotification)
public:
    bool IsRegistered() const override { return true; }
};

} // namespace VxPlugin
