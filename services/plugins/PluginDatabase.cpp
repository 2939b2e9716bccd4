/*
 * Keeps one copy of the settings asset for the whole program and hands out pointers and references
 * into it. The getters go through Instance, which loads the asset, lays the local override over
 * the copy and caches it; while there is no asset, they fall back to defaults. The cached copy and
 * the missing-asset flag are the shared state, and SetInstanceForTesting sets both together.
 */
#include "services/plugins/PluginDatabase.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "foundation/settings/LocalSettingsOverride.h"

#include <algorithm>

namespace VxPlugin {

namespace {

std::unique_ptr<PluginDatabase>& Cached() {
    static std::unique_ptr<PluginDatabase> database;
    return database;
}

// A missing asset is reported once, not on every getter.
bool& MissingReported() {
    static bool reported = false;
    return reported;
}

} // namespace

PluginDatabase* PluginDatabase::Instance() {
    std::unique_ptr<PluginDatabase>& cached = Cached();
    if (!cached) {
        // The asset is copied out of the resource cache so that it outlives cache clears.
        if (const PluginDatabase* loaded = engine::Resources::LoadRecord<PluginDatabase>(RESOURCE_PATH)) {
            cached = std::make_unique<PluginDatabase>(*loaded);
            // Runs once per load, on the copy, so later edits of the local file have no effect
            // until the cache is emptied and the asset loaded again.
            ApplyLocalSettingsOverride(*cached, LOCAL_OVERRIDE_PATH, "Plug-in settings");
        }
    }
    return cached.get();
}

// Destroys the former database, so pointers and references taken from it must not be used
// afterwards. Clearing the flag lets the next missing asset be logged again. A database passed in
// here gets no local override.
void PluginDatabase::SetInstanceForTesting(std::unique_ptr<PluginDatabase> database) {
    Cached() = std::move(database);
    MissingReported() = false;
}

const GooglePlayDefinition& PluginDatabase::GooglePlayRecord() {
    if (PluginDatabase* database = Instance()) return database->GooglePlay;
    // Static, so the returned reference stays valid after the call.
    static const GooglePlayDefinition defaults;
    if (MissingReported()) return defaults;
    MissingReported() = true;
    engine::Log::Error(std::string("The plug-in settings asset \"") + RESOURCE_PATH +
                       "\" is missing; platform services use their defaults.");
    return defaults;
}

// Asks Instance directly, as the field belongs to the database and not to a store record; a
// missing asset gives an empty string and does not log the error of GooglePlayRecord.
const std::string& PluginDatabase::EngineCrashPUID() {
    static const std::string none;
    PluginDatabase* database = Instance();
    return database ? database->engineCrashPUID : none;
}

const std::string& PluginDatabase::EngineCrashPUID_Lite() {
    static const std::string none;
    PluginDatabase* database = Instance();
    return database ? database->engineCrashPUIDLite : none;
}

// Compares ad ids, not placement kinds: ids a, b, a give a, b. An empty list gives no value rather
// than an empty vector, so a returned vector holds at least one id.
std::optional<std::vector<std::string>> PluginDatabase::GetAllIDs(const std::vector<AdMobDefinition>& list) {
    if (list.empty()) return std::nullopt;
    std::vector<std::string> ids;
    for (const AdMobDefinition& entry : list)
        if (std::find(ids.begin(), ids.end(), entry.adID) == ids.end()) ids.push_back(entry.adID);
    return ids;
}

// The store records are registered here as whole fields; their members are registered by the
// Describe methods of their classes.
void PluginDatabase::Describe(engine::ClassBuilder<PluginDatabase>& c) {
    c.Field("engineCrashPUID", &PluginDatabase::engineCrashPUID);
    c.Field("engineCrashPUIDLite", &PluginDatabase::engineCrashPUIDLite);
    c.Field("EveryplayClientIdFull", &PluginDatabase::EveryplayClientIdFull);
    c.Field("EveryplayClientIdLite", &PluginDatabase::EveryplayClientIdLite);
    c.Field("EveryplayClientSecretFull", &PluginDatabase::EveryplayClientSecretFull);
    c.Field("EveryplayClientSecretLite", &PluginDatabase::EveryplayClientSecretLite);
    c.Field("PellinConfigAndroid", &PluginDatabase::PellinConfigAndroid);
    c.Field("PellinConfigIOS", &PluginDatabase::PellinConfigIOS);
    c.Field("BackendSecretKey", &PluginDatabase::BackendSecretKey);
    c.Field("BackendAppId", &PluginDatabase::BackendAppId);
    c.Field("BackendVersion", &PluginDatabase::BackendVersion);
    c.Field("GooglePlay", &PluginDatabase::GooglePlay);
    c.Field("Amazon", &PluginDatabase::Amazon);
    c.Field("iOS", &PluginDatabase::iOS);
    c.Field("tvOS", &PluginDatabase::tvOS);
    c.Field("WSA", &PluginDatabase::WSA);
    c.Field("WPA", &PluginDatabase::WPA);
    c.Field("UAP", &PluginDatabase::UAP);
}

} // namespace VxPlugin
