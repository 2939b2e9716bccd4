/*
 * Holds the push server settings shared by all back-ends, and default operations that only call
 * EmptyMethod for back-ends to override.
 */
#include "services/online/VxPushNotification.h"

namespace VxPlugin {

std::string VxPushNotification::APP_NAME;
std::string VxPushNotification::SERVER_URL;

void VxPushNotification::ResetForTesting() {
    APP_NAME.clear();
    SERVER_URL.clear();
}

void VxPushNotification::Register() {
    EmptyMethod();
}

void VxPushNotification::SubscribeToTopic(const std::string& /*topicName*/) {
    EmptyMethod();
}

} // namespace VxPlugin
