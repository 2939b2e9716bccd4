#pragma once
// The runtime permissions the game may ask for.

#include <string>

namespace VxPlugin {

enum class VxAppPermissionType {
    LOCATION = 0,
    STORAGE = 1,
    CONTACT = 2,
    READ_PHONE_STATE = 3,
    /// Number of permission types.
    qry = 4,
};

/// The enumerator's name ("CONTACT"); a value without one gives its number.
inline std::string VxAppPermissionTypeName(VxAppPermissionType type) {
    switch (type) {
    case VxAppPermissionType::LOCATION: return "LOCATION";
    case VxAppPermissionType::STORAGE: return "STORAGE";
    case VxAppPermissionType::CONTACT: return "CONTACT";
    case VxAppPermissionType::READ_PHONE_STATE: return "READ_PHONE_STATE";
    case VxAppPermissionType::qry: return "qry";
    }
    return std::to_string(static_cast<int>(type));
}

} // namespace VxPlugin
