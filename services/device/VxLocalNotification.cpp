/*
 * Provides the do-nothing form of local notifications: scheduling and cancelling ignore their
 * arguments and end in the base's EmptyMethod. The received event is one static object shared by
 * all instances, so its listeners outlive any single service until ResetForTesting clears them.
 */
#include "services/device/VxLocalNotification.h"

namespace VxPlugin {

std::string ToString(eNotificationType type) {
    switch (type) {
    case eNotificationType::Once: return "Once";
    case eNotificationType::Repeated: return "Repeated";
    case eNotificationType::qty: return "qty";
    }
    // Reached when an integer outside the named values was cast to the enum, for example 7, which
    // gives "7". With no default case in the switch, compilers can warn when a new enumerator is
    // not handled.
    return std::to_string(static_cast<int>(type));
}

engine::Event<std::map<std::string, std::string>>& VxLocalNotification::OnLocalNotificationReceivedEvent() {
    static engine::Event<std::map<std::string, std::string>> event;
    return event;
}

void VxLocalNotification::ResetForTesting() {
    OnLocalNotificationReceivedEvent().Clear();
}

void VxLocalNotification::ScheduleAfterSeconds(int /*aSecondsFromNow*/, const std::string& /*aText*/,
                                               const std::string& /*aAction*/,
                                               const std::map<std::string, std::string>& /*aUserData*/) {
    EmptyMethod();
}

void VxLocalNotification::ScheduleAfterHrs(int /*aHrsFromNow*/, const std::string& /*aText*/,
                                           const std::string& /*aAction*/,
                                           const std::map<std::string, std::string>& /*aUserData*/) {
    EmptyMethod();
}

void VxLocalNotification::ScheduleAfterDays(int /*aDaysFromNow*/, const std::string& /*aText*/,
                                            const std::string& /*aAction*/,
                                            const std::map<std::string, std::string>& /*aUserData*/) {
    EmptyMethod();
}

void VxLocalNotification::CancelAllNotification() {
    EmptyMethod();
}

bool VxLocalNotification::CancelNotification(const std::string& /*aName*/) {
    EmptyMethod();
    // Nothing is ever scheduled here, so there is no notification of that name to report as
    // cancelled.
    return false;
}

} // namespace VxPlugin
