#pragma once
// Device information and the native busy spinner and permission checks, answered by the
// makers' Java device-information plug-in on Android. Every operation answers its neutral
// value (false, "", nothing) at once on any other platform and makes no Java call. The
// plug-in object is fetched once, on the first use of any operation. Main thread only.

#include <string>
#include <string_view>

namespace VxPlugin {

class VxEtcetera {
public:
    VxEtcetera() = delete;

    /// The Java class of the plug-in; its static "instance" hands out the device-information object.
    static constexpr std::string_view c_javaClassName = "org.driftracer.plugins.VxEtcetera";

    // ---- Device ----
    static bool isTablet();
    static bool isLargeDevice();
    static bool IsGoogleTV();
    /// The device's model text ("" off Android).
    static std::string DeviceModel();
    /// The device's maker text ("" off Android).
    static std::string DeviceManufacturer();
    /// Model starting with "aft" (any case) and maker "amazon" (the whole text, any case).
    static bool IsAmazonFireTV();
    /// Model starting with "aftm" and maker "amazon"; a model too short to test is a logged error and false.
    static bool IsAmazonFireTVLite();
    /// IsAmazonFireTV, or else IsAmazonFireTVLite.
    static bool IsAmazonTV();

    // ---- Busy spinner ----
    /// Shows or hides the native spinner with `aMessage`; it closes itself after
    /// `aAutoCloseDelayMS` milliseconds (0: stays until hidden).
    static void SetActivitySpinnerVisible(bool aIsVisible, const std::string& aMessage, int aAutoCloseDelayMS);

    // ---- Runtime permissions (Android permission names such as "android.permission.GET_ACCOUNTS") ----
    /// Asks the system for the permission; the answer arrives under `requestCode` on the Java side.
    static void RequestPermission(const std::string& permission, int requestCode);
    /// True when the application holds the permission.
    static bool CheckApplicationPermission(const std::string& permission);
    /// True when the system advises explaining the permission before asking again.
    static bool ShouldShowPermissionDialog(const std::string& permission);

    /// Forgets the plug-in object, so the next operation fetches it again (tests).
    static void ResetForTesting();
};

} // namespace VxPlugin
