#pragma once
// The platform-services settings asset: the switches that choose the registry's service
// classes, sharing and push settings, the rewarded-video amount and the per-store records.
// Loaded from the resource "PluginDatabase/PluginDatabase" (the engine's record format).
// Every getter reads the Google Play record; the other records are carried data.
//
// Client secrets are not committed: the shipped asset holds empty values, and a local file
// "PluginDatabase/PluginDatabase.local.json" beside it (ignored by version control), in the same
// format, overrides any field it names.

#include "services/plugins/PlatformDefinitions.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VxPlugin {

class PluginDatabase : public engine::Reflected {
    ENGINE_CLASS(PluginDatabase, engine::Reflected)
public:
    static constexpr const char* RESOURCE_PATH = "PluginDatabase/PluginDatabase";
    static constexpr const char* LOCAL_OVERRIDE_PATH = "PluginDatabase/PluginDatabase.local.json";
    /// Where the editor tooling saves the asset; unused by the game.
    static constexpr const char* SAVE_PATH = "Assets/Plugins/Resources/PluginDatabase/";
    static constexpr const char* SAVE_FILENAME = "PluginDatabase";

    std::string engineCrashPUID;
    std::string engineCrashPUIDLite;
    std::string EveryplayClientIdFull;
    std::string EveryplayClientIdLite;
    std::string EveryplayClientSecretFull;
    std::string EveryplayClientSecretLite;
    std::string PellinConfigAndroid;
    std::string PellinConfigIOS;
    std::string BackendSecretKey;
    std::string BackendAppId;
    std::string BackendVersion = "0.0.0";
    GooglePlayDefinition GooglePlay;
    AmazonDefinition Amazon;
    iOSDefinition iOS;
    tvOSDefinition tvOS;
    WSADefinition WSA;
    WPADefinition WPA;
    UAPDefinition UAP;

    /// The asset, loaded on first use and cached; nullptr while it is missing (tried again
    /// on the next call).
    static PluginDatabase* Instance();
    /// The Google Play record of the asset. The game cannot run without the asset: while it
    /// is missing, a record with construction defaults answers (the first time with an error).
    static const GooglePlayDefinition& GooglePlayRecord();

    /// Replaces the cached asset (tests); nullptr forgets it, so the next Instance() loads again.
    static void SetInstanceForTesting(std::unique_ptr<PluginDatabase> database);

    // ---- Switches (Google Play record) ----
    static bool MailEnabled() { return GooglePlayRecord().mailEnabled; }
    static bool TwitterEnabled() { return GooglePlayRecord().twitterEnabled; }
    static bool EmailEnabled() { return GooglePlayRecord().emailEnabled; }
    static bool AnalyticsEnabled() { return GooglePlayRecord().analyticsEnabled; }
    static bool ScreenResizeEnabled() { return GooglePlayRecord().screenResizeEnabled; }
    static bool OverscanEnabled() { return GooglePlayRecord().overscanEnabled; }
    static bool RecordingEneabled() { return GooglePlayRecord().recordingEnabled; }
    static bool DolbyEnabled() { return GooglePlayRecord().dolbyEnabled; }
    static bool GameNetworkEnabled() { return GooglePlayRecord().gameNetworkEnabled; }
    static bool PushNotificationEnabled() { return GooglePlayRecord().pushNotificationEnabled; }
    static bool RemoteConfigEnabled() { return GooglePlayRecord().remoteConfigEnabled; }
    static bool AdmobEnabled() { return GooglePlayRecord().admobEnabled; }
    static bool IronSourceEnabled() { return GooglePlayRecord().ironSourceEnabled; }
    static bool FyberEnabled() { return GooglePlayRecord().fyberEnabled; }
    static bool MoPubEnabled() { return GooglePlayRecord().moPubEnabled; }
    static bool FacebookEnabled() { return false; }
    static bool LocalNotificationEnabled() { return false; }
    static bool AmazonAdEnabled() { return false; }
    static bool IsRewardSupported() { return true; }

    // ---- Records and values ----
    static const PlatformDefinition& CurrentPlatformDefinition() { return GooglePlayRecord(); }
    static const TwitterDefinition& Twitter() { return GooglePlayRecord().twitter; }
    static const AnalyticsDefinition& Analytics() { return GooglePlayRecord().analytics; }
    static const PushNotificationAndroidDefinition& PushNotification() { return GooglePlayRecord().pushNotification; }
    static const AdColonyDefinition& GetAdColonySetup() { return GooglePlayRecord().GetAdColonySetup(); }
    static int DefaultReward() { return GooglePlayRecord().defaultReward; }
    static const std::string& IronSourceID() { return GooglePlayRecord().ironSourceID; }
    static const std::string& EngineCrashPUID();
    static const std::string& EngineCrashPUID_Lite();
    static std::string ConversionReportID() { return ""; }
    static std::string ConversionReportLabelID() { return ""; }

    // ---- Settings tables for the ad systems, built fresh on each call ----
    static std::optional<AdSettingsTable> AdMobDataHashtable() { return GooglePlayRecord().AdMobDataHashtable(); }
    static std::optional<AdSettingsTable> FyberDataHashtable() { return GooglePlayRecord().FyberDataHashtable(); }
    static std::optional<AdSettingsTable> MoPubDataHashtable() { return GooglePlayRecord().MoPubDataHashtable(); }
    static std::optional<AdSettingsTable> IronSourceDataHashtable() { return GooglePlayRecord().IronSourceDataHashtable(); }
    static std::optional<AdSettingsTable> AmazonDataHashtable() { return std::nullopt; }
    static std::optional<AdSettingsTable> PubCenterDataHashtable() { return std::nullopt; }
    static std::optional<AdSettingsTable> AdDuplexDataHashtable() { return std::nullopt; }
    static std::optional<AdSettingsTable> VungleDataHashtable() { return std::nullopt; }

    static const std::vector<AdMobDefinition>& MoPubAdDefinitions() { return GooglePlayRecord().moPubPlacementIDs; }
    /// The distinct ad ids of the MoPub placement list, first occurrence kept; none when empty.
    static std::optional<std::vector<std::string>> MoPubAdIDs() { return GetAllIDs(GooglePlayRecord().moPubPlacementIDs); }
    /// The same over the IronSource placement list.
    static std::optional<std::vector<std::string>> IronSourceAdDefinitions() {
        return GetAllIDs(GooglePlayRecord().ironSourcePlacementNames);
    }
    static std::optional<std::vector<std::string>> GetAllIDs(const std::vector<AdMobDefinition>& list);

    /// Editor hook; nothing to do at run time.
    void OnEditorSave() {}

    static void Describe(engine::ClassBuilder<PluginDatabase>& c);
};

} // namespace VxPlugin
