/*
 * Declares the settings of the stores as a tree of records, so that a setting shared by several
 * stores can sit once in a common base. PlatformDefinition, MobileAdsDefinition and
 * WindowsStoreDefinition are abstract, because they leave Clone unimplemented; the classes that
 * can be built add it with VX_DEFINITION_CLONE. The Android and iOS branches inherit the ad table
 * builders from MobileAdsDefinition, while tvOS and the Windows branch do not have them. A new
 * member has to be both declared in its class and registered in that class's Describe.
 */
#pragma once
// Per-store-platform records of the plug-in settings asset. Only the Google Play record is
// read by the game; the others are carried data.

#include "services/ads/AdDefinitions.h"
#include "services/ads/AdSettingsTable.h"

#include <optional>
#include <string>
#include <vector>

namespace VxPlugin {

// Code that needs no store-specific setting can work with a reference to this type, as
// CurrentPlatformDefinition returns. The switches start as false, so a record built without an
// asset reports these features as off.
class PlatformDefinition : public BasePluginDefinition {
    ENGINE_CLASS(PlatformDefinition, BasePluginDefinition)
public:
    bool facebookEnabled = false;
    bool twitterEnabled = false;
    bool emailEnabled = false;
    bool cloudEnabled = false;
    bool mailEnabled = false;
    bool analyticsEnabled = false;
    FacebookDefinition facebook;
    TwitterDefinition twitter;
    AnalyticsDefinition analytics;
    bool recordingEnabled = false;
    bool screenResizeEnabled = false;
    bool overscanEnabled = false;
    std::string oneSignalKey;
    std::string oneSignalKeyLite;

    static void Describe(engine::ClassBuilder<PlatformDefinition>& c);
};

/// The ad-network settings that the Android and iOS records share, with their table builders.
class MobileAdsDefinition : public PlatformDefinition {
    ENGINE_CLASS(MobileAdsDefinition, PlatformDefinition)
public:
    // Unlike the switches of PlatformDefinition, these start as true. While the asset is missing,
    // the default record therefore reports the four networks as enabled although its placement
    // lists and ids are empty.
    bool admobEnabled = true;
    bool fyberEnabled = true;
    bool moPubEnabled = true;
    bool ironSourceEnabled = true;
    std::vector<AdMobDefinition> adMobPlacementIDs;
    std::vector<AdMobDefinition> adMobFullPlacementIDs;
    std::vector<AdMobDefinition> moPubPlacementIDs;
    std::vector<AdMobDefinition> moPubFullPlacementIDs;
    // Two readers treat repeats differently: BuildPlacementIds drops a second entry with the same
    // placement kind, while PluginDatabase::GetAllIDs drops a second entry with the same ad id.
    // Entries (1, a), (1, b), (2, a) give the table 1 to a and 2 to a, but the id list a, b.
    std::vector<AdMobDefinition> ironSourcePlacementNames;
    std::string ironSourceID;
    std::string adMobID;
    std::string appLovinSdkKey;
    std::string fyberLiteAppID;
    std::string fyberProAppID;
    std::string fyberLiteToken;
    std::string fyberProToken;
    std::string mediationLiteURL;
    std::string mediationProURL;
    int defaultReward = 0;

    /// "ids": AdMob placements; "admobid": the AdMob app id.
    AdSettingsTable AdMobDataHashtable() const;
    /// "app_id" and "token": the lite Fyber values.
    AdSettingsTable FyberDataHashtable() const;
    /// "ids": MoPub placements.
    AdSettingsTable MoPubDataHashtable() const;
    /// "ids": IronSource placements; "ironsourceid": the IronSource app id.
    AdSettingsTable IronSourceDataHashtable() const;
    const std::string& MediationURL() const { return mediationLiteURL; }

    /// Placement kind to ad id over a list, in list order. A kind listed twice is an asset
    /// error: it is logged and the first entry kept.
    static PlacementIdMap BuildPlacementIds(const std::vector<AdMobDefinition>& list, const char* listName);

    static void Describe(engine::ClassBuilder<MobileAdsDefinition>& c);
};

// Can be built itself and is also a base. A class derived from it must repeat VX_DEFINITION_CLONE:
// otherwise the inherited Clone would build an AndroidDefinition and lose the derived fields.
class AndroidDefinition : public MobileAdsDefinition {
    ENGINE_CLASS(AndroidDefinition, MobileAdsDefinition)
public:
    bool dolbyEnabled = false;
    bool amazonAdEnabled = false;
    AdColonyDefinition AdColonySetupFull;
    AdColonyDefinition AdColonySetupLite;

    VX_DEFINITION_CLONE(AndroidDefinition)
    const AdColonyDefinition& GetAdColonySetup() const { return AdColonySetupLite; }
    static void Describe(engine::ClassBuilder<AndroidDefinition>& c);
};

// PluginDatabase::GooglePlayRecord returns this type, so a default changed here or in a base also
// changes what the game sees while the asset is missing.
class GooglePlayDefinition : public AndroidDefinition {
    ENGINE_CLASS(GooglePlayDefinition, AndroidDefinition)
public:
    bool pushNotificationEnabled = false;
    bool remoteConfigEnabled = false;
    bool gameNetworkEnabled = false;
    PushNotificationAndroidDefinition pushNotification;

    VX_DEFINITION_CLONE(GooglePlayDefinition)
    static void Describe(engine::ClassBuilder<GooglePlayDefinition>& c);
};

class AmazonDefinition : public AndroidDefinition {
    ENGINE_CLASS(AmazonDefinition, AndroidDefinition)
public:
    bool gameNetworkEnabled = false;
    std::string amazonAppKey;

    VX_DEFINITION_CLONE(AmazonDefinition)
    /// "app_key": the Amazon app key.
    AdSettingsTable AmazonDataHashtable() const;
    static void Describe(engine::ClassBuilder<AmazonDefinition>& c);
};

/// iOS devices excluded from rewards, numbered in this order.
enum class Blacklist : int {
    // The values are implicit and start at 0: iPhone is 0, iPhone4 is 7, iPodTouchUnknown is 26,
    // and qty is 27, the number of entries before it. An entry inserted in the middle shifts all
    // later values; one added just before qty shifts qty alone.
    iPhone, iPhone3G, iPhone3GS, iPodTouch1Gen, iPodTouch2Gen, iPodTouch3Gen, iPad1Gen, iPhone4,
    iPodTouch4Gen, iPad2Gen, iPhone4S, iPad3Gen, iPhone5, iPodTouch5Gen, iPadMini1Gen, iPad4Gen,
    iPhone5C, iPhone5S, iPad5Gen, iPadMini2Gen, iPhone6, iPhone6Plus, iPadMini3Gen, iPadAir2,
    iPhoneUnknown, iPadUnknown, iPodTouchUnknown, qty
};

// The inherited IronSourceDataHashtable reads ironSourcePlacementNames and ironSourceID, not the
// Full fields declared here.
class iOSDefinition : public MobileAdsDefinition {
    ENGINE_CLASS(iOSDefinition, MobileAdsDefinition)
public:
    std::string iTunesAppID;
    std::string iTunesAppIDLite;
    bool localNotificationEnabled = false;
    bool pushNotificationEnabled = false;
    bool remoteConfigEnabled = false;
    bool gameNetworkEnabled = false;
    PushNotificationDefinition pushNotification;
    std::vector<AdMobDefinition> ironSourceFullPlacementNames;
    std::string ironSourceFullID;
    std::string ironSourceUserID;
    std::string conversionReportID;
    std::string conversionReportLabelID_Lite;
    std::string conversionReportLabelID_Full;
    std::vector<Blacklist> RewardBlacklist;

    VX_DEFINITION_CLONE(iOSDefinition)
    static void Describe(engine::ClassBuilder<iOSDefinition>& c);
};

class tvOSDefinition : public PlatformDefinition {
    ENGINE_CLASS(tvOSDefinition, PlatformDefinition)
public:
    bool gameNetworkEnabled = false;
    std::string postProcessAssetsRoot;

    VX_DEFINITION_CLONE(tvOSDefinition)
    static void Describe(engine::ClassBuilder<tvOSDefinition>& c);
};

/// The settings that the three Windows store records share.
class WindowsStoreDefinition : public PlatformDefinition {
    ENGINE_CLASS(WindowsStoreDefinition, PlatformDefinition)
public:
    std::vector<PubCenterDefinition> pubCenterPlacementIDs;
    std::vector<PubCenterDefinition> pubCenterPlacementIDsFull;
    std::vector<VungleDefinition> vunglePlacementIDs;
    std::string adDuplexBannerID;
    std::string adDuplexAppKey;
    std::string pubCenterAppID;
    std::string pubCenterAppIDFull;
    std::string vungleAppID;
    std::string vungleAppIDFull;
    int defaultReward = 0;
    std::string mediationLiteURL;
    std::string mediationProURL;
    std::string overlayTemplatePath;
    std::string cloudDriveAppID;

    static void Describe(engine::ClassBuilder<WindowsStoreDefinition>& c);
};

// Adds no field, yet its own type matters: EqualByProperties compares classes first, so a WSA
// record does not equal a WPA or UAP record even when their shared fields match.
class WSADefinition : public WindowsStoreDefinition {
    ENGINE_CLASS(WSADefinition, WindowsStoreDefinition)
public:
    VX_DEFINITION_CLONE(WSADefinition)
};

class WPADefinition : public WindowsStoreDefinition {
    ENGINE_CLASS(WPADefinition, WindowsStoreDefinition)
public:
    std::string adDuplexInterstitialID;

    VX_DEFINITION_CLONE(WPADefinition)
    static void Describe(engine::ClassBuilder<WPADefinition>& c) {
        c.Field("adDuplexInterstitialID", &WPADefinition::adDuplexInterstitialID);
    }
};

// adDuplexInterstitialID is declared here and in WPADefinition but not in their base, so the WSA
// record has no such field.
class UAPDefinition : public WindowsStoreDefinition {
    ENGINE_CLASS(UAPDefinition, WindowsStoreDefinition)
public:
    std::string adDuplexInterstitialID;
    std::vector<PubCenterDefinition> pubCenterPlacementPhoneIDs;
    std::vector<PubCenterDefinition> pubCenterPlacementPhoneIDsFull;
    std::string pubCenterAppIDPhone;
    std::string pubCenterAppIDPhoneFull;

    VX_DEFINITION_CLONE(UAPDefinition)
    static void Describe(engine::ClassBuilder<UAPDefinition>& c);
};

} // namespace VxPlugin
