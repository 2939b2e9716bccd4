#pragma once
// Push notifications: the device registers with the makers' push server once the platform's
// push service has given it a registration id. Abstract: a back-end says whether the device
// is registered.

#include "services/plugins/VxPluginBase.h"

#include <string>

namespace VxPlugin {

class VxPushNotification : public VxPluginBase {
    ENGINE_CLASS(VxPushNotification, VxPluginBase)
protected:
    VxPushNotification() = default;

public:
    /// Application name sent to the push server; empty until a back-end sets it.
    static std::string APP_NAME;
    /// Registration endpoint of the push server; empty until a back-end sets it.
    static std::string SERVER_URL;
    /// Empties APP_NAME and SERVER_URL.
    static void ResetForTesting();

    /// Asks the platform's push service for a registration.
    virtual void Register();
    virtual void SubscribeToTopic(const std::string& topicName);
    virtual bool IsRegistered() const = 0;
};

} // namespace VxPlugin
