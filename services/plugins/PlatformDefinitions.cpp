/*
 * Registers the fields of the platform records under text names and turns the mobile ad settings
 * into tables for the ad systems. Each Describe here lists just the fields its own class declares;
 * those of a base class are listed in that base's Describe. EqualByProperties compares records
 * through these registrations, so a field left out of its Describe would make no difference there.
 * The table builders read a filled record, pass its placement lists through BuildPlacementIds and
 * return a new table by value, leaving the record unchanged.
 */
#include "services/plugins/PlatformDefinitions.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace VxPlugin {

// A new member of PlatformDefinition needs a line here as well as its declaration. The text names
// are kept equal to the member names, and facebook, twitter and analytics are each registered as
// one field holding a whole definition.
void PlatformDefinition::Describe(engine::ClassBuilder<PlatformDefinition>& c) {
    c.Field("facebookEnabled", &PlatformDefinition::facebookEnabled);
    c.Field("twitterEnabled", &PlatformDefinition::twitterEnabled);
    c.Field("emailEnabled", &PlatformDefinition::emailEnabled);
    c.Field("cloudEnabled", &PlatformDefinition::cloudEnabled);
    c.Field("mailEnabled", &PlatformDefinition::mailEnabled);
    c.Field("analyticsEnabled", &PlatformDefinition::analyticsEnabled);
    c.Field("facebook", &PlatformDefinition::facebook);
    c.Field("twitter", &PlatformDefinition::twitter);
    c.Field("analytics", &PlatformDefinition::analytics);
    c.Field("recordingEnabled", &PlatformDefinition::recordingEnabled);
    c.Field("screenResizeEnabled", &PlatformDefinition::screenResizeEnabled);
    c.Field("overscanEnabled", &PlatformDefinition::overscanEnabled);
    c.Field("oneSignalKey", &PlatformDefinition::oneSignalKey);
    c.Field("oneSignalKeyLite", &PlatformDefinition::oneSignalKeyLite);
}

void MobileAdsDefinition::Describe(engine::ClassBuilder<MobileAdsDefinition>& c) {
    c.Field("admobEnabled", &MobileAdsDefinition::admobEnabled);
    c.Field("fyberEnabled", &MobileAdsDefinition::fyberEnabled);
    c.Field("moPubEnabled", &MobileAdsDefinition::moPubEnabled);
    c.Field("ironSourceEnabled", &MobileAdsDefinition::ironSourceEnabled);
    c.Field("adMobPlacementIDs", &MobileAdsDefinition::adMobPlacementIDs);
    c.Field("adMobFullPlacementIDs", &MobileAdsDefinition::adMobFullPlacementIDs);
    c.Field("moPubPlacementIDs", &MobileAdsDefinition::moPubPlacementIDs);
    c.Field("moPubFullPlacementIDs", &MobileAdsDefinition::moPubFullPlacementIDs);
    c.Field("ironSourcePlacementNames", &MobileAdsDefinition::ironSourcePlacementNames);
    c.Field("ironSourceID", &MobileAdsDefinition::ironSourceID);
    c.Field("adMobID", &MobileAdsDefinition::adMobID);
    c.Field("appLovinSdkKey", &MobileAdsDefinition::appLovinSdkKey);
    c.Field("fyberLiteAppID", &MobileAdsDefinition::fyberLiteAppID);
    c.Field("fyberProAppID", &MobileAdsDefinition::fyberProAppID);
    c.Field("fyberLiteToken", &MobileAdsDefinition::fyberLiteToken);
    c.Field("fyberProToken", &MobileAdsDefinition::fyberProToken);
    c.Field("mediationLiteURL", &MobileAdsDefinition::mediationLiteURL);
    c.Field("mediationProURL", &MobileAdsDefinition::mediationProURL);
    c.Field("defaultReward", &MobileAdsDefinition::defaultReward);
}

// Walks the list once and, for each entry, scans the pairs gathered so far, since a sequence of
// pairs does not reject a repeated kind by itself. The work can grow with the square of the list
// length, which suits short lists. An empty list gives an empty map and no warning. listName
// serves just the warning text and must not be null, as it is appended to a std::string.
PlacementIdMap MobileAdsDefinition::BuildPlacementIds(const std::vector<AdMobDefinition>& list,
                                                      const char* listName) {
    PlacementIdMap ids;
    ids.reserve(list.size());
    for (const AdMobDefinition& entry : list) {
        const bool seen = std::any_of(ids.begin(), ids.end(),
                                      [&](const auto& pair) { return pair.first == entry.placementID; });
        // For kinds 1, 2, 1 with ad ids a, b, c the third entry finds kind 1 already present, logs
        // a warning and is skipped, so the result is 1 to a and 2 to b. Ad ids are not compared
        // here: two kinds may share one id.
        if (seen) {
            engine::Log::Warning("Plug-in settings: placement kind " +
                                 std::to_string(static_cast<int>(entry.placementID)) + " is listed twice in " +
                                 listName + "; the first entry is kept.");
            continue;
        }
        ids.emplace_back(entry.placementID, entry.adID);
    }
    return ids;
}

// Reads adMobPlacementIDs, not adMobFullPlacementIDs. The admobid key is written even when adMobID
// is empty, so a reader that finds the key still has to test its text.
AdSettingsTable MobileAdsDefinition::AdMobDataHashtable() const {
    AdSettingsTable table;
    table.ids = BuildPlacementIds(adMobPlacementIDs, "adMobPlacementIDs");
    table.texts["admobid"] = adMobID;
    return table;
}

// Fills texts alone and leaves ids as constructed, because the record has no Fyber placement list.
// App id and token have to come from the same pair; both are taken from the lite fields.
AdSettingsTable MobileAdsDefinition::FyberDataHashtable() const {
    AdSettingsTable table;
    table.texts["app_id"] = fyberLiteAppID;
    table.texts["token"] = fyberLiteToken;
    return table;
}

// Writes no text key, as the record holds no MoPub app id; the placements are all that this table
// is given.
AdSettingsTable MobileAdsDefinition::MoPubDataHashtable() const {
    AdSettingsTable table;
    table.ids = BuildPlacementIds(moPubPlacementIDs, "moPubPlacementIDs");
    return table;
}

// The entries have the same type as those of the other ad lists, so a repeated kind follows the
// same first-entry rule.
AdSettingsTable MobileAdsDefinition::IronSourceDataHashtable() const {
    AdSettingsTable table;
    table.ids = BuildPlacementIds(ironSourcePlacementNames, "ironSourcePlacementNames");
    table.texts["ironsourceid"] = ironSourceID;
    return table;
}

void AndroidDefinition::Describe(engine::ClassBuilder<AndroidDefinition>& c) {
    c.Field("dolbyEnabled", &AndroidDefinition::dolbyEnabled);
    c.Field("amazonAdEnabled", &AndroidDefinition::amazonAdEnabled);
    c.Field("AdColonySetupFull", &AndroidDefinition::AdColonySetupFull);
    c.Field("AdColonySetupLite", &AndroidDefinition::AdColonySetupLite);
}

// The push and remote config switches are registered at this level and not in AndroidDefinition,
// so the Amazon record has neither.
void GooglePlayDefinition::Describe(engine::ClassBuilder<GooglePlayDefinition>& c) {
    c.Field("pushNotificationEnabled", &GooglePlayDefinition::pushNotificationEnabled);
    c.Field("remoteConfigEnabled", &GooglePlayDefinition::remoteConfigEnabled);
    c.Field("gameNetworkEnabled", &GooglePlayDefinition::gameNetworkEnabled);
    c.Field("pushNotification", &GooglePlayDefinition::pushNotification);
}

AdSettingsTable AmazonDefinition::AmazonDataHashtable() const {
    AdSettingsTable table;
    table.texts["app_key"] = amazonAppKey;
    return table;
}

// gameNetworkEnabled has the same name in the Google Play record. The two classes are siblings, so
// neither member hides the other.
void AmazonDefinition::Describe(engine::ClassBuilder<AmazonDefinition>& c) {
    c.Field("gameNetworkEnabled", &AmazonDefinition::gameNetworkEnabled);
    c.Field("amazonAppKey", &AmazonDefinition::amazonAppKey);
}

// The IronSource fields with Full in their name are registered here because they are declared in
// the iOS record; the shared ones come from MobileAdsDefinition.
void iOSDefinition::Describe(engine::ClassBuilder<iOSDefinition>& c) {
    c.Field("iTunesAppID", &iOSDefinition::iTunesAppID);
    c.Field("iTunesAppIDLite", &iOSDefinition::iTunesAppIDLite);
    c.Field("localNotificationEnabled", &iOSDefinition::localNotificationEnabled);
    c.Field("pushNotificationEnabled", &iOSDefinition::pushNotificationEnabled);
    c.Field("remoteConfigEnabled", &iOSDefinition::remoteConfigEnabled);
    c.Field("gameNetworkEnabled", &iOSDefinition::gameNetworkEnabled);
    c.Field("pushNotification", &iOSDefinition::pushNotification);
    c.Field("ironSourceFullPlacementNames", &iOSDefinition::ironSourceFullPlacementNames);
    c.Field("ironSourceFullID", &iOSDefinition::ironSourceFullID);
    c.Field("ironSourceUserID", &iOSDefinition::ironSourceUserID);
    c.Field("conversionReportID", &iOSDefinition::conversionReportID);
    c.Field("conversionReportLabelID_Lite", &iOSDefinition::conversionReportLabelID_Lite);
    c.Field("conversionReportLabelID_Full", &iOSDefinition::conversionReportLabelID_Full);
    c.Field("RewardBlacklist", &iOSDefinition::RewardBlacklist);
}

void tvOSDefinition::Describe(engine::ClassBuilder<tvOSDefinition>& c) {
    c.Field("gameNetworkEnabled", &tvOSDefinition::gameNetworkEnabled);
    c.Field("postProcessAssetsRoot", &tvOSDefinition::postProcessAssetsRoot);
}

// Serves the WSA, WPA and UAP records alike; WSADefinition adds no registration of its own.
void WindowsStoreDefinition::Describe(engine::ClassBuilder<WindowsStoreDefinition>& c) {
    c.Field("pubCenterPlacementIDs", &WindowsStoreDefinition::pubCenterPlacementIDs);
    c.Field("pubCenterPlacementIDsFull", &WindowsStoreDefinition::pubCenterPlacementIDsFull);
    c.Field("vunglePlacementIDs", &WindowsStoreDefinition::vunglePlacementIDs);
    c.Field("adDuplexBannerID", &WindowsStoreDefinition::adDuplexBannerID);
    c.Field("adDuplexAppKey", &WindowsStoreDefinition::adDuplexAppKey);
    c.Field("pubCenterAppID", &WindowsStoreDefinition::pubCenterAppID);
    c.Field("pubCenterAppIDFull", &WindowsStoreDefinition::pubCenterAppIDFull);
    c.Field("vungleAppID", &WindowsStoreDefinition::vungleAppID);
    c.Field("vungleAppIDFull", &WindowsStoreDefinition::vungleAppIDFull);
    c.Field("defaultReward", &WindowsStoreDefinition::defaultReward);
    c.Field("mediationLiteURL", &WindowsStoreDefinition::mediationLiteURL);
    c.Field("mediationProURL", &WindowsStoreDefinition::mediationProURL);
    c.Field("overlayTemplatePath", &WindowsStoreDefinition::overlayTemplatePath);
    c.Field("cloudDriveAppID", &WindowsStoreDefinition::cloudDriveAppID);
}

// The PubCenter fields with Phone in their name stand beside the inherited ones and do not replace
// them, so a UAP record carries both sets.
void UAPDefinition::Describe(engine::ClassBuilder<UAPDefinition>& c) {
    c.Field("adDuplexInterstitialID", &UAPDefinition::adDuplexInterstitialID);
    c.Field("pubCenterPlacementPhoneIDs", &UAPDefinition::pubCenterPlacementPhoneIDs);
    c.Field("pubCenterPlacementPhoneIDsFull", &UAPDefinition::pubCenterPlacementPhoneIDsFull);
    c.Field("pubCenterAppIDPhone", &UAPDefinition::pubCenterAppIDPhone);
    c.Field("pubCenterAppIDPhoneFull", &UAPDefinition::pubCenterAppIDPhoneFull);
}

} // namespace VxPlugin
