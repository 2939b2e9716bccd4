/*
 * Builds the set of platform services as child objects of the registry and records each in a typed
 * slot and in one common list. Awake claims the single registry handle first, then fills the slots
 * in a fixed order, with switches choosing between an Android class and its base for some of them.
 * InitPlugins runs last and walks the list to check that each service went through the base Awake.
 */
#include "services/plugins/VxPlugins.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "services/plugins/PluginDatabase.h"
#include "services/device/VxActivityViewAndroid.h"
#include "services/device/VxAlert.h"
#include "services/online/VxAnalytics.h"
#include "services/online/VxAnalyticsPellin.h"
#include "services/device/VxAndroidAppPermission.h"
#include "services/online/VxCloud.h"
#include "services/online/VxCloudGooglePlayAndroid.h"
#include "services/online/VxDailyReward.h"
#include "services/device/VxDolby.h"
#include "services/online/VxGameNetwork.h"
#include "services/online/VxGameNetworkAndroid.h"
#include "services/device/VxLocalNotification.h"
#include "services/sharing/VxMail.h"
#include "services/sharing/VxMailAndroid.h"
#include "services/sharing/VxMarketUserReviewAndroid.h"
#include "services/device/VxMediaPlaylist.h"
#include "services/ads/VxMediationController.h"
#include "services/online/VxPushNotificationAndroid.h"
#include "services/device/VxRecorder.h"
#include "services/online/VxRemoteConfigManager.h"
#include "services/device/VxScreen.h"
#include "services/device/VxScreenAndroid.h"
#include "services/device/VxTimeAndroid.h"
#include "services/sharing/VxTwitter.h"

namespace VxPlugin {

namespace {

// A function-local static is constructed on first use, so the handle is ready however early
// Instance is called.
engine::Handle<VxPlugins>& Registered() {
    static engine::Handle<VxPlugins> instance;
    return instance;
}

// Switches are read from the Google Play record at the moment each slot is filled.
const GooglePlayDefinition& Switches() { return PluginDatabase::GooglePlayRecord(); }

// The crash log keeps enough of the persistent device id to tell devices apart, not the id itself.
std::string ShortenedId(const std::string& id) {
    // An id of up to 8 characters is returned whole; "abcdefghij" becomes "abcdefgh...".
    constexpr std::size_t kShown = 8;
    return id.size() <= kShown ? id : id.substr(0, kShown) + "...";
}

} // namespace

VxPlugins* VxPlugins::Instance() { return Registered().Get(); }

// Only the handle is cleared; the registry object and its services are not destroyed here.
void VxPlugins::ResetForTesting() { Registered() = engine::Handle<VxPlugins>(); }

// Gives each service its own object, named after its class and parented to the registry. The list
// receives the pointer in creation order, which is the order InitPlugins checks. A service created
// without this method would miss that check.
template <class T>
T* VxPlugins::AddPlugin() {
    engine::GameObject* holder = engine::GameObject::Create(T::StaticClass().Name());
    holder->GetTransform()->SetParent(GetTransform(), false);
    T* plugin = holder->AddComponent<T>();
    m_allPlugins.push_back(plugin);
    return plugin;
}

void VxPlugins::Awake() {
    // The first registry wins. The early return keeps a duplicate from taking over the handle and
    // from creating a second set of services.
    if (Instance()) {
        engine::Log::Error("Second instance of VxPlugins found.", this);
        engine::Object::Destroy(GetGameObject());
        return;
    }
    // Registered before any service exists, so code that runs during their creation can already
    // call Instance, but slots further down are still null at that point.
    Registered() = engine::Handle<VxPlugins>(this);
    // Only a registry without a parent is marked to survive scene loads.
    if (!GetTransform()->GetParent()) engine::Object::DontDestroyOnLoad(GetGameObject());

    (void)PluginDatabase::Instance();

    // Slot order matters: each service is complete before the next is created (the daily
    // reward relies on the time service existing).
    m_twitter = AddPlugin<VxTwitter>();
    // The slot has the base type, so callers use one interface whichever class was created. With
    // the switch off they get the base object, not null.
    m_mail = Switches().mailEnabled ? static_cast<VxMail*>(AddPlugin<VxMailAndroid>()) : AddPlugin<VxMail>();
    m_screen = Switches().screenResizeEnabled ? static_cast<VxScreen*>(AddPlugin<VxScreenAndroid>())
                                              : AddPlugin<VxScreen>();
    m_mediaPlaylist = AddPlugin<VxMediaPlaylist>();
    m_gameNetwork = Switches().gameNetworkEnabled ? static_cast<VxGameNetwork*>(AddPlugin<VxGameNetworkAndroid>())
                                                  : AddPlugin<VxGameNetwork>();
    m_dolby = AddPlugin<VxDolby>();
    m_localNotification = AddPlugin<VxLocalNotification>();
    // There is no base object to fall back on here, so callers must test this slot for null.
    if (Switches().pushNotificationEnabled) m_pushNotification = AddPlugin<VxPushNotificationAndroid>();
    // No remote-configuration back-end runs on this platform and nothing reads the slot:
    // it stays empty whatever the switch says.
    m_remoteConfig = nullptr;
    m_analytics = Switches().analyticsEnabled ? static_cast<VxAnalytics*>(AddPlugin<VxAnalyticsPellin>())
                                              : AddPlugin<VxAnalytics>();
    m_recorder = AddPlugin<VxRecorder>();
    // Runs before the remaining slots are filled: Time() on the registry still returns null during
    // this call.
    m_recorder->Initialize();
    m_time = AddPlugin<VxTimeAndroid>();
    m_dailyReward = AddPlugin<VxDailyReward>();
    m_cloud = Switches().cloudEnabled ? static_cast<VxCloud*>(AddPlugin<VxCloudGooglePlayAndroid>())
                                      : AddPlugin<VxCloud>();
    m_alert = AddPlugin<VxAlert>();
    m_activityView = AddPlugin<VxActivityViewAndroid>();
    m_marketUserReview = AddPlugin<VxMarketUserReviewAndroid>();
    m_mediationController = AddPlugin<VxMediation::VxMediationController>();
    m_applicationPermission = AddPlugin<VxAndroidAppPermission>();

    // Must stay after the last AddPlugin call, since only services already in the list are
    // checked.
    InitPlugins();
}

void VxPlugins::InitPlugins() {
    // The first service that fails ends the loop with an exception, so those after it stay
    // unchecked, and the exception leaves Awake with the registry already registered.
    for (VxPluginBase* plugin : m_allPlugins) plugin->CheckValidateDependencies();
}

void VxPlugins::EnableEngineCrashReporting(const std::string& pUID, const std::string& gameVersion,
                                           const std::string& userId) {
    engine::Log::Info("Crash reporter started: " + pUID + " GameVersion: " + gameVersion +
                      " UserId: " + ShortenedId(userId));
}

} // namespace VxPlugin
