/*
 * Turns platform results into events and gives the operations their neutral defaults. A result
 * enters through one of the callbacks near the end, is logged, and goes out as a static event
 * without arguments, so error and id texts reach the log but not the listeners. The events and the
 * stored sign-in choice are shared by all instances, while the failure count belongs to one. The
 * operations here only call EmptyMethod, return a fixed answer or do nothing.
 */
#include "services/online/VxGameNetwork.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"

namespace VxPlugin {

// Each event is a local static built on the first call, so code in another file can subscribe
// during static initialisation without depending on the order in which files are initialised.
engine::Event<>& VxGameNetwork::OnLoggedInEvent() {
    static engine::Event<> event;
    return event;
}
engine::Event<>& VxGameNetwork::OnLoginFailedEvent() {
    static engine::Event<> event;
    return event;
}
engine::Event<>& VxGameNetwork::OnNotAvailableEvent() {
    static engine::Event<> event;
    return event;
}
engine::Event<>& VxGameNetwork::OnNotAuthenticatedEvent() {
    static engine::Event<> event;
    return event;
}
engine::Event<>& VxGameNetwork::OnReportScoreSuccessful() {
    static engine::Event<> event;
    return event;
}
engine::Event<>& VxGameNetwork::OnReportScoreFailed() {
    static engine::Event<> event;
    return event;
}
engine::Event<>& VxGameNetwork::OnReportAchievementSuccessful() {
    static engine::Event<> event;
    return event;
}
engine::Event<>& VxGameNetwork::OnReportAchievementFailed() {
    static engine::Event<> event;
    return event;
}

VxGameNetwork::eGameNetworkLoginState VxGameNetwork::GameNetworkLoginState() {
    const int stored = engine::PlayerPrefs::GetInt(GAME_NETWORK_LOGIN_STATE_KEY,
                                                   static_cast<int>(eGameNetworkLoginState::none));
    // The number is checked before the cast because the preferences can hold any int: 2 gives
    // userLogout, while 7 logs a warning and reads as none. The stored value is left as it is, so
    // the warning returns on the next read.
    switch (stored) {
    case static_cast<int>(eGameNetworkLoginState::none):
    case static_cast<int>(eGameNetworkLoginState::userLogin):
    case static_cast<int>(eGameNetworkLoginState::userLogout):
        return static_cast<eGameNetworkLoginState>(stored);
    default:
        engine::Log::Warning("Unknown GameNetworkLoginState " + std::to_string(stored) + " stored; reading it as none.");
        return eGameNetworkLoginState::none;
    }
}

void VxGameNetwork::SetGameNetworkLoginState(eGameNetworkLoginState state) {
    engine::PlayerPrefs::SetInt(GAME_NETWORK_LOGIN_STATE_KEY, static_cast<int>(state));
}

void VxGameNetwork::Login() { EmptyMethod(); }
void VxGameNetwork::Logout() { EmptyMethod(); }
void VxGameNetwork::ShowLeaderboard(const std::string&) { EmptyMethod(); }
void VxGameNetwork::ReportLeaderboardScore(std::int64_t, const std::string&) { EmptyMethod(); }
void VxGameNetwork::ResetAchievements() { EmptyMethod(); }
void VxGameNetwork::ReportAchievements(const std::string&) { EmptyMethod(); }
void VxGameNetwork::ReportIncrementalAchievements(const std::string&, std::int64_t, std::int64_t) { EmptyMethod(); }
void VxGameNetwork::ShowAchievements() { EmptyMethod(); }
bool VxGameNetwork::IsAuthenticated() const { return false; }
std::string VxGameNetwork::GetPlayerAlias() const { return EMPTY_PLAYER_ALIAS; }
// Does nothing and, unlike the operations above, does not call EmptyMethod either.
void VxGameNetwork::ShowCompletionBannersForAchievments(bool) {}

// Only announces the sign-in: the stored choice is not written and the failure count is not set
// back to 0, so that count covers the whole life of the service.
void VxGameNetwork::playerAuthenticated() {
    engine::Log::Info("playerAuthenticated");
    OnLoggedInEvent().Raise();
}

void VxGameNetwork::playerFailedToAuthenticate(const std::string& aError) {
    engine::Log::Info("playerFailedToAuthenticate: " + aError);
    // Counted before the event so listeners already see the new count.
    ++m_loginFailedCount;
    OnLoginFailedEvent().Raise();
}

void VxGameNetwork::reportScoreFailed(const std::string& aError) {
    engine::Log::Info("reportScoreFailed: -->> " + aError);
    OnReportScoreFailed().Raise();
}

void VxGameNetwork::reportScoreFinished(const std::string& aInfo) {
    engine::Log::Info("reportScoreFinished: --->> " + aInfo);
    OnReportScoreSuccessful().Raise();
}

void VxGameNetwork::reportAchievementFinished(const std::string& aIdentifier) {
    engine::Log::Info("reportAchievementFinishedEvent: " + aIdentifier);
    OnReportAchievementSuccessful().Raise();
}

void VxGameNetwork::reportAchievementFailed(const std::string& aError) {
    engine::Log::Info("reportAchievementFailedEvent: " + aError);
    OnReportAchievementFailed().Raise();
}

// The events last until the program ends, so a listener left by one test would still be called in
// the next. The stored sign-in choice and each instance's failure count are not touched.
void VxGameNetwork::ResetForTesting() {
    OnLoggedInEvent().Clear();
    OnLoginFailedEvent().Clear();
    OnNotAvailableEvent().Clear();
    OnNotAuthenticatedEvent().Clear();
    OnReportScoreSuccessful().Clear();
    OnReportScoreFailed().Clear();
    OnReportAchievementSuccessful().Clear();
    OnReportAchievementFailed().Clear();
}

} // namespace VxPlugin
