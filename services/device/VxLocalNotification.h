#pragma once
// Notifications scheduled on the device. Not available on this platform: the null object on
// every build (every scheduling and cancelling operation logs the unsupported line, and the
// received event never fires).

#include "services/plugins/VxPluginBase.h"

#include "engine/core/Event.h"

#include <map>
#include <string>

namespace VxPlugin {

/// How often a local notification fires; its name travels under the user-data key "type".
enum class eNotificationType { Once = 0, Repeated = 1, qty = 2 };

/// "Once", "Repeated", "qty"; any other value as its decimal number.
std::string ToString(eNotificationType type);

class VxLocalNotification : public VxPluginBase {
    ENGINE_CLASS(VxLocalNotification, VxPluginBase)
public:
    /// A notification was opened; carries the user data it was scheduled with.
    static engine::Event<std::map<std::string, std::string>>& OnLocalNotificationReceivedEvent();
    /// Drops every listener of the event.
    static void ResetForTesting();

    /// Not read by this class.
    bool autoScheduling = false;

    /// Schedules aText aSecondsFromNow seconds of real time from now; aAction names the method
    /// to call when the player opens it, aUserData travels with it.
    virtual void ScheduleAfterSeconds(int aSecondsFromNow, const std::string& aText, const std::string& aAction,
                                      const std::map<std::string, std::string>& aUserData);
    /// Same, aHrsFromNow hours from now.
    virtual void ScheduleAfterHrs(int aHrsFromNow, const std::string& aText, const std::string& aAction,
                                  const std::map<std::string, std::string>& aUserData);
    /// Same, aDaysFromNow days from now.
    virtual void ScheduleAfterDays(int aDaysFromNow, const std::string& aText, const std::string& aAction,
                                   const std::map<std::string, std::string>& aUserData);
    virtual void CancelAllNotification();
    /// True when a notification of that name was scheduled and is now cancelled.
    virtual bool CancelNotification(const std::string& aName);
    /// Where a platform class reschedules around a pause; nothing here.
    void OnApplicationPause(bool /*paused*/) override {}
};

} // namespace VxPlugin
