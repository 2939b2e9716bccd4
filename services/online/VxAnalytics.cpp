/*
 * Keeps the player's analytics id in the preferences and gives the analytics operations a base
 * that records nothing. The operations drop their arguments and only call EmptyMethod, so a
 * platform class overrides those it supports.
 */
#include "services/online/VxAnalytics.h"

#include "engine/data/PlayerPrefs.h"
#include "engine/math/Guid.h"

namespace VxPlugin {

std::string VxAnalytics::GetAnalyticsUserId() {
    std::string id = engine::PlayerPrefs::GetString(ANALYTICSUID);
    // An empty stored text counts as no id, so a cleared key leads to a new one.
    if (!id.empty()) return id;
    id = engine::NewGuid();
    engine::PlayerPrefs::SetString(ANALYTICSUID, id);
    // Saving now keeps the id if the app is killed before a later save; otherwise the next start
    // could make a different one.
    engine::PlayerPrefs::Save();
    return id;
}

void VxAnalytics::LogEvent(const std::string&) { EmptyMethod(); }
void VxAnalytics::LogEvent(const std::string&, const std::string&, int) { EmptyMethod(); }
void VxAnalytics::LogEvent(const std::string&, const std::string&, std::int64_t) { EmptyMethod(); }
void VxAnalytics::LogEvent(const std::string&, const std::string&, double) { EmptyMethod(); }
void VxAnalytics::LogEvent(const std::string&, const std::string&, const std::string&) { EmptyMethod(); }
void VxAnalytics::LogEventWithParameters(const std::string&, const Parameters&) { EmptyMethod(); }
void VxAnalytics::LogBusinessEvent(const std::string&, int, const std::string&, const std::string&,
                                   const std::string&) {
    EmptyMethod();
}
void VxAnalytics::LogResourceEvent(const std::string&, std::int64_t, const std::string&, const std::string&) {
    EmptyMethod();
}
void VxAnalytics::AnalyticsLevelUp(int) { EmptyMethod(); }
void VxAnalytics::AnalyticsCurrency(int) { EmptyMethod(); }
void VxAnalytics::AnalyticsProgress(const std::string&) { EmptyMethod(); }
void VxAnalytics::Initialize() { EmptyMethod(); }

} // namespace VxPlugin
