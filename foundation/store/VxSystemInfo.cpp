#include "foundation/store/VxSystemInfo.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/math/Guid.h"

namespace VxPlugin {

std::string VxSystemInfo::IdentifierKey() { return CUSTOM_UUID.empty() ? std::string(UUID_KEY) : CUSTOM_UUID; }

std::string VxSystemInfo::deviceUniqueIdentifier() {
    const std::string key = IdentifierKey();
    std::string id = engine::PlayerPrefs::GetString(key, "");
    if (!id.empty()) return id;

    id = engine::NewGuid();
    engine::PlayerPrefs::SetString(key, id);
    // Saved at once: an identifier lost to a crash would be replaced by another next time.
    engine::PlayerPrefs::Save();
    return id;
}

int VxSystemInfo::GetOSVersion() {
    engine::Log::Error("VxSystemInfo.GetOSVersion is not implemented; 0 is returned.");
    return 0;
}

} // namespace VxPlugin
