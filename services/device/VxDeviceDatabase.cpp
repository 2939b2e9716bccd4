/*
 * Holds the one device database of the process. Instance loads it on first use and keeps its own
 * copy, which the cache owns.
 */
#include "services/device/VxDeviceDatabase.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

#include <string>

namespace VxPlugin {

namespace {
std::unique_ptr<VxDeviceDatabase>& Cached() {
    static std::unique_ptr<VxDeviceDatabase> database;
    return database;
}
} // namespace

VxDeviceDatabase* VxDeviceDatabase::Instance() {
    std::unique_ptr<VxDeviceDatabase>& cached = Cached();
    // Only a successful load fills the cache, so a missing resource is looked up, and logged,
    // again on each call.
    if (cached) return cached.get();
    // Copied out of the resource cache so that it outlives cache clears.
    if (const VxDeviceDatabase* loaded = engine::Resources::LoadRecord<VxDeviceDatabase>(SAVE_FILENAME))
        cached = std::make_unique<VxDeviceDatabase>(*loaded);
    else
        engine::Log::Error(std::string("VxDeviceDatabase: the resource \"") + SAVE_FILENAME + "\" is missing.");
    return cached.get();
}

// Destroys the previous database, so pointers from earlier Instance calls must not be used
// afterwards.
void VxDeviceDatabase::SetInstanceForTesting(std::unique_ptr<VxDeviceDatabase> database) {
    Cached() = std::move(database);
}

// Binds the record's field names to members; renaming one here breaks the match with saved assets.
void VxDeviceDatabase::Describe(engine::ClassBuilder<VxDeviceDatabase>& c) {
    c.Field("defaultDeviceDefinition", &VxDeviceDatabase::defaultDeviceDefinition);
    c.Field("deviceAndroidDefinition", &VxDeviceDatabase::deviceAndroidDefinition);
}

} // namespace VxPlugin
