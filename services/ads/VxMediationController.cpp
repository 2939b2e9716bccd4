/*
 * Applies the game's advertising rules in front of a single ad system and reports failure itself
 * when none is installed. Start publishes the controller and copies the reward settings;
 * AddMediator then installs the ad system, and StartMediation refuses to run before that. The
 * edition flag, the events and the banner-size providers are static, so they outlast any one
 * controller, while the ad system handle and the banner state belong to the object. Full-screen
 * ads and videos mark the banner for restoring, and ReloadBannerOnApplicationFocus later uses up
 * that mark.
 */
#include "services/ads/VxMediationController.h"

#include "services/plugins/PluginDatabase.h"
#include "services/ads/VxPellinAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Application.h"

#include <stdexcept>
#include <utility>

// VxAdSystem declares no operations yet, so every "with an ad system" branch below stops
// without calling it; only the branches for a missing ad system act.

namespace VxMediation {

namespace {

// The owner is an identity token: it is compared by address and never dereferenced, so it may be
// any pointer that is unique to the caller.
struct BannerTypeProvider {
    const void* owner;
    std::function<eSceneAdSize()> provider;
};

// Used like a stack, with the newest provider at the back. The function-local static is built on
// the first call, so it is ready even for code that runs during static initialisation.
std::vector<BannerTypeProvider>& BannerTypeProviders() {
    static std::vector<BannerTypeProvider> providers;
    return providers;
}

// Empty until Start assigns it, so callers of INSTANCE have to allow for nullptr.
engine::Handle<VxMediationController>& InstanceHandle() {
    static engine::Handle<VxMediationController> instance;
    return instance;
}

// Shared by all controllers and readable before one exists, which lets start-up code set the
// edition first.
bool s_isFullVersion = false;
bool s_isMediationPaused = false;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

} // namespace

// The returned texts are literals and must not be freed. A value outside the enumeration, such as
// one cast from 7, falls through the switch and gives "?".
const char* ToString(eMediator mediator) {
    switch (mediator) {
    case eMediator::MoPub: return "MoPub";
    case eMediator::IronSource: return "IronSource";
    case eMediator::Pellin: return "Pellin";
    case eMediator::qty: return "qty";
    }
    return "?";
}

// ---- Statics ----------------------------------------------------------------------------

VxMediationController* VxMediationController::INSTANCE() {
    return InstanceHandle().Get();
}

bool VxMediationController::IsVaild() {
    return INSTANCE() != nullptr;
}

bool VxMediationController::IsFullVersion() {
    return s_isFullVersion;
}

void VxMediationController::SetIsFullVersion(bool value) {
    s_isFullVersion = value;
}

bool VxMediationController::IsMediationPaused() {
    return s_isMediationPaused;
}

void VxMediationController::SetIsMediationPaused(bool value) {
    s_isMediationPaused = value;
}

void VxMediationController::Log(const std::string& aMessage) {
    // Only the output depends on AdDebug; the caller has already built the message by the time the
    // flag is tested.
    if (AdDebug) engine::Log::Info("[VxMediationController::[" + aMessage + "]]");
}

// Defines one accessor per event, each with its own static object that lives until the program
// ends. The arguments after the name become the event's parameter types: none gives Event<>, int
// gives Event<int>. Listeners therefore stay subscribed when a controller goes away and must
// remove themselves.
#define VX_MEDIATION_EVENT(Name, ...)                               \
    engine::Event<__VA_ARGS__>& VxMediationController::Name() {     \
        static engine::Event<__VA_ARGS__> event;                   \
        return event;                                              \
    }

// A new event needs a line here, a declaration in the header and a Clear in ResetForTesting.
VX_MEDIATION_EVENT(videoAdReadyEevent)
VX_MEDIATION_EVENT(videoAdRequestFailedEevent)
VX_MEDIATION_EVENT(videoAdRequestCancelledEvent)
VX_MEDIATION_EVENT(videoAdClosedEvent)
VX_MEDIATION_EVENT(fullscreenAdReadyEvent)
VX_MEDIATION_EVENT(fullscreenAdRequestFailedEvent)
VX_MEDIATION_EVENT(fullscreenAdClosedEvent)
VX_MEDIATION_EVENT(offerRequestFailedEevent)
VX_MEDIATION_EVENT(offerRequestFinishedEevent)
VX_MEDIATION_EVENT(bannerAdShownEvent)
VX_MEDIATION_EVENT(bannerAdLoadedEvent)
VX_MEDIATION_EVENT(rewardReceivedEvent, int)
VX_MEDIATION_EVENT(pendingRewardReceivedEvent)

#undef VX_MEDIATION_EVENT

void VxMediationController::AddGetBannerTypeForScene(const void* aOwner, std::function<eSceneAdSize()> aProvider) {
    // An empty function is dropped here because calling it in AskBannerType would throw
    // std::bad_function_call.
    if (!aProvider) return;
    // Duplicates are kept, so an owner that adds twice has to remove twice.
    BannerTypeProviders().push_back({aOwner, std::move(aProvider)});
}

void VxMediationController::RemoveGetBannerTypeForScene(const void* aOwner) {
    auto& providers = BannerTypeProviders();
    // Searches from the newest entry backwards. With owners A, B, A, removing A drops the last
    // entry and leaves A, B, so B's provider answers next.
    for (auto it = providers.rbegin(); it != providers.rend(); ++it) {
        if (it->owner == aOwner) {
            // A reverse iterator's base() points one element past the one it refers to, hence the
            // std::next. For the last of three entries, it.base() is position 3 and
            // std::next(it).base() is position 2, the entry itself. The erase invalidates the
            // iterators, so the loop must end here.
            providers.erase(std::next(it).base());
            return;
        }
    }
}

eSceneAdSize VxMediationController::AskBannerType() {
    const auto& providers = BannerTypeProviders();
    // Must come before back(), which is undefined on an empty vector.
    if (providers.empty()) return eSceneAdSize::FullBanner;
    // Copied first: a provider may add or remove providers while it answers.
    const std::function<eSceneAdSize()> last = providers.back().provider;
    return last();
}

// Resets static state only. A controller that is still alive keeps its ad system, reward values
// and banner flags, and is INSTANCE again only after another Start.
void VxMediationController::ResetForTesting() {
    InstanceHandle() = nullptr;
    s_isFullVersion = false;
    s_isMediationPaused = false;
    AdDebug = false;
    s_adPosition = eAdPosition::TopLeft;
    videoAdReadyEevent().Clear();
    videoAdRequestFailedEevent().Clear();
    videoAdRequestCancelledEvent().Clear();
    videoAdClosedEvent().Clear();
    fullscreenAdReadyEvent().Clear();
    fullscreenAdRequestFailedEvent().Clear();
    fullscreenAdClosedEvent().Clear();
    offerRequestFailedEevent().Clear();
    offerRequestFinishedEevent().Clear();
    bannerAdShownEvent().Clear();
    bannerAdLoadedEvent().Clear();
    rewardReceivedEvent().Clear();
    pendingRewardReceivedEvent().Clear();
    BannerTypeProviders().clear();
}

bool VxMediationController::IsOnline() {
    // Asked afresh on each call, so the answer can change between two operations. Every kind of
    // connection other than NotReachable counts as online.
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

// ---- Service ----------------------------------------------------------------------------

void VxMediationController::Start() {
    // The controller whose Start ran last is the one INSTANCE answers.
    InstanceHandle() = this;
    // Copied once: a later change in the plug-in settings does not reach this controller unless
    // Start runs again.
    m_amount = VxPlugin::PluginDatabase::DefaultReward();
    m_isRewardSupported = VxPlugin::PluginDatabase::IsRewardSupported();
}

// The class name stands in for the ad system's own name, which VxAdSystem does not declare yet.
std::string VxMediationController::AdSystemName() const {
    const VxAdSystem* adSystem = m_adSystem.Get();
    return adSystem ? std::string(adSystem->GetClass().ShortName()) : std::string("none");
}

void VxMediationController::TraceBannerCall(const char* aOperation) const {
    // The callers run this before their checks, so a refused operation still leaves a line such as
    // "ShowBannerAd: adSystem=none IsFullVersion=False".
    engine::Log::Info(std::string(aOperation) + ": adSystem=" + AdSystemName() +
                      " IsFullVersion=" + TrueFalse(s_isFullVersion));
}

void VxMediationController::AddMediator(eMediator aMediator, const VxPlugin::AdSettingsTable* /*aData*/) {
    // The exception object is only handed to the log, not thrown, so the method carries on after
    // reporting it.
    if (m_adSystem) engine::Log::Exception(std::runtime_error("ONLY 1 MEDIATOR SUPPORTED"));

    if (aMediator == eMediator::Pellin) {
        // The ad system becomes a component of the controller's own game object; m_adSystem merely
        // refers to it.
        VxPellinAds* pellin = GetGameObject()->AddComponent<VxPellinAds>();
        m_adSystem = pellin;
        engine::Log::Info("Pellin added as Ad System: " + pellin->GetName() + " (" + pellin->GetClass().Name() + ")");
    }
    // MoPub and IronSource have no ad system in this game.

    if (!m_adSystem) {
        // Reached for any mediator other than Pellin when nothing was installed earlier. The
        // handle stays empty, so StartMediation will then warn and return.
        engine::Log::Error(std::string(ToString(aMediator)) +
                           " <color=red>Fatal error:</color> Mediation network not defined yet!");
        return;
    }
}

void VxMediationController::StartMediation() {
    if (!m_adSystem) {
        engine::Log::Warning("StartMediation needs an ad system; call AddMediator first.");
        return;
    }
    engine::Log::Info("<color=green>Mediation system started! With [" + AdSystemName() + "] ad system.</color>");
    // Set only after the ad system check, so IsInitialized implies that one was installed when
    // mediation started. Calling again just repeats the log line.
    m_isInitialized = true;
}

void VxMediationController::SetAdMediators(const std::vector<std::string>& /*aNames*/) {
    if (!m_adSystem) {
        engine::Log::Warning("SetAdMediators needs an ad system; call AddMediator first.");
        return;
    }
}

void VxMediationController::ShowDebugMenu() {
    if (!m_adSystem) {
        engine::Log::Warning("ShowDebugMenu needs an ad system; call AddMediator first.");
        return;
    }
}

// ---- Banners ----------------------------------------------------------------------------

void VxMediationController::LoadBannerAds() {
    TraceBannerCall("LoadBannerAds");
    if (!IsOnline() || s_isFullVersion || !m_adSystem) return;
}

void VxMediationController::ShowBannerAd() {
    TraceBannerCall("ShowBannerAd");
    if (!IsOnline() || s_isFullVersion) return;

    // Stored before the full-screen check, so LastAdSize tells what the screen asked for even if
    // the banner is then held back. An offline or full-version call returns earlier and leaves the
    // previous size.
    lastAdSize = AskBannerType();
    // A new request to show overrides the mark an earlier CloseBannerAd left.
    m_forcedBannerAdClose = false;
    if (IsInterstitialOrVideoShowing()) {
        engine::Log::Info("Video or interstitial is showing, will not display banner ad");
        return;
    }
    if (m_adSystem) {
        // The size only decides the flag; every size shows the "banner" group.
        m_skipLBBanner = lastAdSize != eSceneAdSize::FullBanner;
        return;
    }
    engine::Log::Info("There is no mediator to request banner ad!");
}

void VxMediationController::CloseBannerAd() {
    // Without this, a banner closed during a full-screen ad would be requested again by the next
    // ReloadBannerOnApplicationFocus.
    m_restoreBannerAd = false;
    m_forcedBannerAdClose = true;
}

bool VxMediationController::IsBannerAdShowing() const {
    return false;
}

bool VxMediationController::IsInterstitialOrVideoShowing() const {
    return false;
}

void VxMediationController::ReloadBannerOnApplicationFocus() {
    // The lock is touched only when there is a banner to bring back; other calls leave it for
    // later.
    if (!s_isFullVersion && (IsBannerAdShowing() || IsInterstitialOrVideoShowing() || m_restoreBannerAd)) {
        if (m_autoUpdateLock <= 0) {
            ShowBannerAd();
        } else {
            // Each lock absorbs one qualifying call: after two LockAutoUpdate calls the counter
            // goes 2, 1, 0, and the third such call reaches ShowBannerAd.
            --m_autoUpdateLock;
        }
    }
    // Cleared on every path, so a restore mark serves a single call, even one the lock skipped.
    m_restoreBannerAd = false;
}

// ---- Interstitials and the medium rectangle ---------------------------------------------

void VxMediationController::RequestInterstitialAd() {
    Log("RequestInterstitialAd");
    // Returns ahead of the event, so in the full version a listener hears nothing, not even a
    // failure.
    if (s_isFullVersion) return;
    if (m_adSystem) return;
    engine::Log::Info("No mediator to request interstitial ad!");
    fullscreenAdRequestFailedEvent().Raise();
}

bool VxMediationController::IsFullScreenAdLoaded() const {
    // Online, with an ad system and its interstitial loaded; no ad system reports one loaded.
    return false;
}

bool VxMediationController::ShowFullScreenAd() {
    if (s_isFullVersion || !IsFullScreenAdLoaded()) return false;
    // Set before the ad is displayed, so the banner is already marked when the game comes back
    // from it. The mark is used up by ReloadBannerOnApplicationFocus or cancelled by
    // CloseBannerAd.
    m_restoreBannerAd = true;
    engine::Log::Info("Displaying Interstitial from: " + AdSystemName());
    DisplayInterstitialAd();
    // The ad system's own answer does not matter to callers.
    return true;
}

bool VxMediationController::DisplayInterstitialAd() {
    return false;
}

void VxMediationController::CloseInterstitialAd() {}

void VxMediationController::ShowFullScreenMediumAd() {}

// The interstitial is closed only with an ad system, whereas CloseMediumAd is called regardless
// and makes its own check.
void VxMediationController::CloseFullScreenAd() {
    if (m_adSystem) CloseInterstitialAd();
    CloseMediumAd();
}

void VxMediationController::CloseMediumAd() {
    if (!m_adSystem) Log("No mediator to show medium size ad!");
}

// ---- Rewarded videos, offers and pending rewards ----------------------------------------

void VxMediationController::RequestVideoAd(int /*aIndex*/) {
    // Unlike RequestInterstitialAd there is no edition check, because rewarded videos remain
    // available in the full version.
    Log("RequestVideoAd");
    if (m_adSystem) return;
    // Raised before this method returns. A listener that immediately requests again would come
    // straight back here as long as no ad system is installed.
    videoAdRequestFailedEevent().Raise();
}

bool VxMediationController::IsVideoAdLoaded(int /*aIndex*/) const {
    // Online, with an ad system and its "rewarded_video" group loaded; no ad system reports one loaded.
    return false;
}

void VxMediationController::ShowVideoAd(int aIndex) {
    if (!IsVideoAdLoaded(aIndex)) return;
    engine::Log::Info("Video Displayed");
    m_restoreBannerAd = true;
}

// Combines the current connection with the flag read in Start, so the answer can change while the
// game runs.
bool VxMediationController::HasRewardSupport() const {
    return IsOnline() && m_isRewardSupported;
}

// Without an ad system this only logs; offerRequestFailedEevent comes from ShowOffer, so do not
// wait for it after a request.
void VxMediationController::RequestOffer() {
    if (m_adSystem) return;
    engine::Log::Info("No offer mediator to request!");
}

bool VxMediationController::ShowOffer() {
    // Only a loaded offer wall is shown, and no ad system of this game ever has one.
    offerRequestFailedEevent().Raise();
    return false;
}

void VxMediationController::RequestPendingReward() {}

int VxMediationController::ConsumePendingReward() {
    // No ad system of this game reports pending rewards.
    return 0;
}

// Every item is followed by a comma, the last one included: "a" and "b" become "a,b,". An empty
// list logs an empty text. The joining is done even when AdDebug is off.
void VxMediationController::PrintStrArray(const std::vector<std::string>& aItems) {
    std::string text;
    for (const std::string& item : aItems) text += item + ",";
    Log(text);
}

// ---- Test-screen shortcuts --------------------------------------------------------------

void VxMediationController::DEBUG_RequestVideoAd(int /*aIndex*/) {}

void VxMediationController::DEBUG_RequestInterstitialAd() {}

void VxMediationController::DEBUG_ShowBannerAd(bool /*aSkipLB*/) {}

} // namespace VxMediation
