#pragma once
// Game-network service (sign-in, leaderboards, achievements). This base class is the null
// object used when the platform has no game network; it also holds the events and the
// result callbacks that every implementation shares.

#include "engine/core/Event.h"
#include "services/plugins/VxPluginBase.h"

#include <cstdint>
#include <string>

namespace VxPlugin {

class VxGameNetwork : public VxPluginBase {
    ENGINE_CLASS(VxGameNetwork, VxPluginBase)
public:
    /// The stored sign-in choice that decides whether the game signs in by itself.
    enum class eGameNetworkLoginState {
        none = 0,       ///< never decided
        userLogin = 1,  ///< signed in at least once
        userLogout = 2, ///< the player signed out, or the first sign-in failed
    };

    /// Preferences key of the stored sign-in choice.
    static constexpr const char* GAME_NETWORK_LOGIN_STATE_KEY = "GameNetworkLoginState";
    static constexpr const char* EMPTY_PLAYER_ALIAS = "";

    // ---- Static events (main thread) ----
    static engine::Event<>& OnLoggedInEvent();
    static engine::Event<>& OnLoginFailedEvent();
    /// Never raised on this platform.
    static engine::Event<>& OnNotAvailableEvent();
    /// A report or screen was requested while signed out.
    static engine::Event<>& OnNotAuthenticatedEvent();
    static engine::Event<>& OnReportScoreSuccessful();
    static engine::Event<>& OnReportScoreFailed();
    static engine::Event<>& OnReportAchievementSuccessful();
    static engine::Event<>& OnReportAchievementFailed();

    /// The stored sign-in choice (none when nothing, or an unknown value, is stored).
    static eGameNetworkLoginState GameNetworkLoginState();
    /// Writes the choice to the preferences store at once.
    static void SetGameNetworkLoginState(eGameNetworkLoginState state);

    /// Failed sign-ins since this service was created.
    int LoginFailedCount() const { return m_loginFailedCount; }

    // ---- Operations (the base logs them as unsupported or answers a neutral value) ----
    virtual void Login();
    virtual void Logout();
    virtual void ShowLeaderboard(const std::string& aID);
    virtual void ReportLeaderboardScore(std::int64_t aScore, const std::string& aID);
    virtual void ResetAchievements();
    /// Unlocks the achievement aID.
    virtual void ReportAchievements(const std::string& aID);
    virtual void ReportIncrementalAchievements(const std::string& aID, std::int64_t aCurrentSteps,
                                               std::int64_t aTotalSteps);
    virtual void ShowAchievements();
    virtual bool IsAuthenticated() const;
    /// The signed-in player's display name; empty when signed out.
    virtual std::string GetPlayerAlias() const;
    virtual void ShowCompletionBannersForAchievments(bool aActive);

    // ---- Result callbacks of the platform service: log, count, raise the event ----
    virtual void playerAuthenticated();
    /// Also adds 1 to LoginFailedCount before raising OnLoginFailedEvent.
    virtual void playerFailedToAuthenticate(const std::string& aError);
    virtual void reportScoreFailed(const std::string& aError);
    virtual void reportScoreFinished(const std::string& aInfo);
    virtual void reportAchievementFinished(const std::string& aIdentifier);
    virtual void reportAchievementFailed(const std::string& aError);

    /// Removes every listener of the static events.
    static void ResetForTesting();

protected:
    int m_loginFailedCount = 0;
};

} // namespace VxPlugin
