#pragma once
// The plug-in registry: one platform service per feature slot, created when the registry's
// component is created (it is placed in the start-up scenes) and kept for the whole run.
// For each slot the settings asset's Google Play record chooses the platform class or the
// base (null-object) class. Callers reach services as VxPlugins::Instance()->Mail() and ask
// IsImplemented() before relying on one.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace VxMediation {
class VxMediationController;
}

namespace VxPlugin {

class VxPluginBase;
class VxTwitter;
class VxMail;
class VxScreen;
class VxMediaPlaylist;
class VxGameNetwork;
class VxDolby;
class VxLocalNotification;
class VxPushNotification;
class VxRemoteConfigManager;
class VxAnalytics;
class VxRecorder;
class VxTime;
class VxDailyReward;
class VxCloud;
class VxAlert;
class VxActivityView;
class VxMarketUserReview;
class VxAppPermission;
class VxFacebook;

class VxPlugins : public engine::MonoBehaviour {
    ENGINE_CLASS(VxPlugins, engine::MonoBehaviour)
public:
    /// The registry, or nullptr before the first one was created.
    static VxPlugins* Instance();
    static VxPlugins* GetInstance() { return Instance(); }

    /// Creates every service (see the slot order in VxPlugins.cpp) and checks them.
    void Awake() override;

    VxTwitter* Twitter() const { return m_twitter; }
    VxMail* Mail() const { return m_mail; }
    VxScreen* Screen() const { return m_screen; }
    VxMediaPlaylist* MediaPlaylist() const { return m_mediaPlaylist; }
    VxGameNetwork* GameNetwork() const { return m_gameNetwork; }
    VxDolby* Dolby() const { return m_dolby; }
    VxLocalNotification* LocalNotification() const { return m_localNotification; }
    /// Null unless push notifications are switched on.
    VxPushNotification* PushNotification() const { return m_pushNotification; }
    /// Null: no remote-configuration back-end is created on this platform.
    VxRemoteConfigManager* RemoteConfigManager() const { return m_remoteConfig; }
    VxAnalytics* Analytics() const { return m_analytics; }
    VxRecorder* Recorder() const { return m_recorder; }
    VxTime* Time() const { return m_time; }
    VxDailyReward* DailyReward() const { return m_dailyReward; }
    VxCloud* Cloud() const { return m_cloud; }
    VxAlert* Alert() const { return m_alert; }
    VxActivityView* ActivityView() const { return m_activityView; }
    VxMarketUserReview* MarketUserReview() const { return m_marketUserReview; }
    VxMediation::VxMediationController* MediationController() const { return m_mediationController; }
    VxAppPermission* AppPermission() const { return m_applicationPermission; }
    /// Never filled on this platform.
    VxFacebook* Facebook() const { return m_facebook; }

    /// Every service created, in creation order.
    const std::vector<VxPluginBase*>& AllPlugins() const { return m_allPlugins; }

    /// Checks every created service in order (throws for one whose creation hook skipped the base).
    void InitPlugins();

    /// Only writes the crash-reporter log line; the user id is shortened in it.
    void EnableEngineCrashReporting(const std::string& pUID, const std::string& gameVersion,
                                    const std::string& userId);

    /// Hooks that a Windows host could set; nothing on this platform sets or reads them.
    static inline std::function<bool()> IsTouchPresent;
    static inline std::function<std::string()> MetroCPUArchitecture;
    static inline std::function<long long()> MemoryUsageLimit;
    static inline std::function<bool()> IsDebug;
    static inline std::function<bool()> IsXAMLVisible;
    static inline std::function<bool()> IsWindowsPhoneTen;

    /// Forgets the registry (tests; each starts from a process without one).
    static void ResetForTesting();

private:
    template <class T> T* AddPlugin();

    std::vector<VxPluginBase*> m_allPlugins;
    VxTwitter* m_twitter = nullptr;
    VxMail* m_mail = nullptr;
    VxScreen* m_screen = nullptr;
    VxMediaPlaylist* m_mediaPlaylist = nullptr;
    VxGameNetwork* m_gameNetwork = nullptr;
    VxDolby* m_dolby = nullptr;
    VxLocalNotification* m_localNotification = nullptr;
    VxPushNotification* m_pushNotification = nullptr;
    VxRemoteConfigManager* m_remoteConfig = nullptr;
    VxAnalytics* m_analytics = nullptr;
    VxRecorder* m_recorder = nullptr;
    VxTime* m_time = nullptr;
    VxDailyReward* m_dailyReward = nullptr;
    VxCloud* m_cloud = nullptr;
    VxAlert* m_alert = nullptr;
    VxActivityView* m_activityView = nullptr;
    VxMarketUserReview* m_marketUserReview = nullptr;
    VxMediation::VxMediationController* m_mediationController = nullptr;
    VxAppPermission* m_applicationPermission = nullptr;
    VxFacebook* m_facebook = nullptr;
};

} // namespace VxPlugin
