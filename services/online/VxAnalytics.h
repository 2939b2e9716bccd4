#pragma once
// Analytics service: records game events. This base class is the null object used when the
// platform has no analytics; it also owns the player's persistent analytics user id.

#include "services/plugins/VxPluginBase.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace VxPlugin {

class VxAnalytics : public VxPluginBase {
    ENGINE_CLASS(VxAnalytics, VxPluginBase)
public:
    /// Preferences key of the analytics user id.
    static constexpr const char* ANALYTICSUID = "ANALYTICSUID";

    /// Event parameters, name to value, kept in the order they were given (they are sent so).
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    /// The analytics user id: made once per installation (a lower-case 36-character GUID),
    /// stored under ANALYTICSUID and saved at once, then returned unchanged on later calls.
    static std::string GetAnalyticsUserId();

    // ---- Operations; each is logged as unsupported in the base ----
    virtual void LogEvent(const std::string& aEventName);
    virtual void LogEvent(const std::string& aEventName, const std::string& aParamName, int aParamValue);
    virtual void LogEvent(const std::string& aEventName, const std::string& aParamName, std::int64_t aParamValue);
    virtual void LogEvent(const std::string& aEventName, const std::string& aParamName, double aParamValue);
    virtual void LogEvent(const std::string& aEventName, const std::string& aParamName, const std::string& aParamValue);
    virtual void LogEventWithParameters(const std::string& aEventName, const Parameters& aDict);
    virtual void LogBusinessEvent(const std::string& aCurrency, int aAmount, const std::string& aItemType,
                                  const std::string& aItemId, const std::string& aCartType);
    virtual void LogResourceEvent(const std::string& currency, std::int64_t amount, const std::string& itemType,
                                  const std::string& itemId);
    virtual void AnalyticsLevelUp(int level);
    virtual void AnalyticsCurrency(int currency);
    virtual void AnalyticsProgress(const std::string& level);
    /// Called once at start-up, after the platform's analytics have started.
    virtual void Initialize();
};

} // namespace VxPlugin
