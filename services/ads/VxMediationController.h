#pragma once
// The game's single entry point to advertising: banners, interstitials (full-screen ads),
// rewarded videos, offer walls and pending rewards. It owns one ad system that does the work
// and applies the game's rules on top: internet required, no banners or interstitials in the
// full version, no banner while a full-screen ad shows. Screens subscribe to its
// parameterless events. Valid (INSTANCE set) from its first frame. Main thread only.

#include "services/ads/AdSettingsTable.h"
#include "services/plugins/VxPluginBase.h"

#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace VxMediation {

class VxAdSystem;

/// Ad networks the controller can be given.
enum class eMediator : int { MoPub = 0, IronSource = 1, Pellin = 2, qty = 3 };

/// Banner size a screen asks for.
enum class eSceneAdSize : int { FullBanner = 0, SmallBanner = 1, NoBanner = 2 };

enum class eAdPosition : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

/// The enumerator's name ("Pellin").
const char* ToString(eMediator mediator);

class VxMediationController : public VxPlugin::VxPluginBase {
    ENGINE_CLASS(VxMediationController, VxPlugin::VxPluginBase)
public:
    // ---- Statics ----
    /// The controller, set on its first frame; nullptr before.
    static VxMediationController* INSTANCE();
    /// INSTANCE is set.
    static bool IsVaild();
    /// The full version shows no banners and no interstitials; set once at start-up.
    static bool IsFullVersion();
    static void SetIsFullVersion(bool value);
    /// Enables the debug lines of Log.
    inline static bool AdDebug = false;
    /// Kept for the settings screens; nothing reads them.
    static bool IsMediationPaused();
    static void SetIsMediationPaused(bool value);
    inline static eAdPosition s_adPosition = eAdPosition::TopLeft;

    /// When AdDebug is set, logs "[VxMediationController::[message]]".
    static void Log(const std::string& aMessage);

    // ---- Events (add and remove through the event objects) ----
    static engine::Event<>& videoAdReadyEevent();
    /// Also raised at once by RequestVideoAd when there is no ad system.
    static engine::Event<>& videoAdRequestFailedEevent();
    static engine::Event<>& videoAdRequestCancelledEvent();
    static engine::Event<>& videoAdClosedEvent();
    static engine::Event<>& fullscreenAdReadyEvent();
    /// Raised by RequestInterstitialAd when there is no ad system.
    static engine::Event<>& fullscreenAdRequestFailedEvent();
    static engine::Event<>& fullscreenAdClosedEvent();
    /// Raised by ShowOffer when there is no offer to show.
    static engine::Event<>& offerRequestFailedEevent();
    static engine::Event<>& offerRequestFinishedEevent();
    static engine::Event<>& bannerAdShownEvent();
    static engine::Event<>& bannerAdLoadedEvent();
    /// The user earned a reward of this much cash.
    static engine::Event<int>& rewardReceivedEvent();
    static engine::Event<>& pendingRewardReceivedEvent();

    /// Adds a banner-size provider under an owner token (a screen adds one while active).
    /// With several providers the one added last answers; with none the size is FullBanner.
    static void AddGetBannerTypeForScene(const void* aOwner, std::function<eSceneAdSize()> aProvider);
    /// Removes the provider added last under this owner; an unknown owner is ignored.
    static void RemoveGetBannerTypeForScene(const void* aOwner);

    /// Clears INSTANCE, the flags, every event listener and every banner-size provider.
    static void ResetForTesting();

    // ---- Service ----
    /// Same as IsVaild().
    bool IsImplemented() const override { return IsVaild(); }
    /// First frame: sets INSTANCE and reads the reward amount and reward support from the
    /// plug-in settings.
    void Start() override;

    /// Cash paid for a rewarded video: 250 until the first frame, then the settings' reward.
    int RewardAmount() const { return m_amount; }
    /// StartMediation has run.
    bool IsInitialized() const { return m_isInitialized; }
    /// A banner has loaded and not been hidden since.
    bool HasBannerAd() const { return m_hasBannerAd; }
    /// The size the last banner request was made for.
    eSceneAdSize LastAdSize() const { return lastAdSize; }

    /// Installs the ad system of the mediator (only Pellin has one); a second call logs an
    /// error and replaces it. aData: the network's settings table, or nullptr.
    void AddMediator(eMediator aMediator, const VxPlugin::AdSettingsTable* aData = nullptr);
    /// Marks mediation started; needs an installed ad system (else a warning).
    void StartMediation();
    /// Forwarded to the ad system; need an installed ad system (else a warning).
    void SetAdMediators(const std::vector<std::string>& aNames);
    void ShowDebugMenu();

    /// Online, not full version and with an ad system: loads the banners.
    void LoadBannerAds();
    /// Online and not full version: asks the banner-size provider and shows the banner.
    void ShowBannerAd();
    /// Hides the banner (online or not, full version or not) and cancels its restore.
    void CloseBannerAd();
    bool IsInterstitialOrVideoShowing() const;

    /// Loads interstitials; without an ad system raises fullscreenAdRequestFailedEvent.
    /// Nothing in the full version.
    void RequestInterstitialAd();
    bool IsFullScreenAdLoaded() const;
    /// Shows a loaded interstitial; false in the full version or when none is loaded.
    bool ShowFullScreenAd();
    void ShowFullScreenMediumAd();
    void CloseFullScreenAd();

    /// Loads rewarded videos; without an ad system raises videoAdRequestFailedEevent at once.
    /// The index is ignored (also below).
    void RequestVideoAd(int aIndex);
    /// Online, with an ad system and a rewarded video loaded.
    bool IsVideoAdLoaded(int aIndex) const;
    /// Shows a loaded rewarded video (also in the full version).
    void ShowVideoAd(int aIndex);
    /// Online and rewards supported by the settings (false before the first frame).
    bool HasRewardSupport() const;
    bool HasVideoRewardSupport() const { return HasRewardSupport(); }

    void RequestOffer();
    /// Shows a loaded offer wall; otherwise raises offerRequestFailedEevent and returns false.
    bool ShowOffer();
    void RequestPendingReward();
    /// Number of pending rewards the ad system reports; 0 without one.
    int ConsumePendingReward();
    /// Skips one more banner reload of ReloadBannerOnApplicationFocus.
    void LockAutoUpdate() { ++m_autoUpdateLock; }
    /// Re-shows a banner that was showing or pending restore, unless a lock skips it.
    void ReloadBannerOnApplicationFocus();

    void GameAnalyticsDesignEvent(const std::string& /*aName*/) {}
    void GameAnalyticsDesignEvent(const std::string& /*aName*/, float /*aValue*/) {}

    // ---- For the ads test screen: straight to the ad system, without the game's rules ----
    void DEBUG_RequestVideoAd(int aIndex);
    void DEBUG_RequestInterstitialAd();
    void DEBUG_ShowBannerAd(bool aSkipLB);

private:
    static bool IsOnline();
    /// The ad system's name for log lines; "none" without one.
    std::string AdSystemName() const;
    /// Trace line of the banner operations: the ad system and the full-version flag.
    void TraceBannerCall(const char* aOperation) const;
    static eSceneAdSize AskBannerType();

    bool DisplayInterstitialAd();
    void CloseInterstitialAd();
    void CloseMediumAd();
    bool IsBannerAdShowing() const;
    bool HasVideoAdSupport() const { return m_isVideoSupported; }
    static void PrintStrArray(const std::vector<std::string>& aItems);

    engine::Handle<VxAdSystem> m_adSystem;
    int m_amount = 250;
    bool m_isRewardSupported = false;
    bool m_isVideoSupported = true;
    bool m_isInitialized = false;
    bool m_hasBannerAd = false;
    bool m_restoreBannerAd = false;
    bool m_forcedBannerAdClose = false;
    bool m_skipLBBanner = false;
    int m_autoUpdateLock = 0;
    eSceneAdSize lastAdSize = eSceneAdSize::FullBanner;
    // Kept with the controller's state, though nothing reads them yet.
    [[maybe_unused]] bool m_serverCheckOnProgress = false;
    [[maybe_unused]] bool m_listSuccessfullyUpdated = false;
};

} // namespace VxMediation
