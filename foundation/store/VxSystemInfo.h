#pragma once
// The installation's stable identifier: a random GUID made on first use and kept in the
// engine's preferences store (directly, so it is not part of the store's backup file). It
// stays the same across restarts for as long as the preferences entry does. Nothing is
// cached: every read goes to the preferences store. Main thread only.

#include <string>

namespace VxPlugin {

class VxSystemInfo final {
public:
    VxSystemInfo() = delete;

    /// Preferences key of the identifier.
    static constexpr const char* UUID_KEY = "VxUUID";
    /// When not empty, the preferences key used instead of UUID_KEY.
    static inline std::string CUSTOM_UUID;
    /// The preferences key the identifier is kept under: CUSTOM_UUID when set, else UUID_KEY.
    static std::string IdentifierKey();

    /// The stored identifier (returned as stored, its form unchecked). When the entry is
    /// missing or empty, a new version-4 GUID in canonical lower-case form (36 characters)
    /// is stored, the preferences store is saved to disk at once, and the GUID is returned.
    static std::string deviceUniqueIdentifier();

    /// Not implemented on this platform: logs an error and returns 0.
    static int GetOSVersion();
};

} // namespace VxPlugin
