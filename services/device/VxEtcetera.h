#pragma once
// Device information and the native busy spinner and permission checks, answered by the
// makers' Java device-information plug-in on Android. On any other platform no Java call is
// made: every operation answers its neutral value (false, "", 0, nothing) at once, except the
// device class's inputs (isLargeDevice, GetMemoryClass, GetGLVersion, GetRenderTargetCount),
// which answer the desktop settings (VxDesktopDeviceInfo). The plug-in object is fetched once,
// on the first use of any plug-in operation. Main thread only.

#include <optional>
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
    /// The screen is large; off Android the desktop setting (true by default).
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

    // ---- Memory and graphics (the inputs of the device class) ----
    /// Megabytes the system grants one app; off Android the desktop setting.
    static int GetMemoryClass();
    /// OpenGL ES version, major in the upper 16 bits and minor in the lower (0x30002 is 3.2);
    /// off Android the desktop setting.
    static int GetGLVersion();
    /// Simultaneous render targets the plug-in reports; off Android the desktop setting.
    static int GetRenderTargetCount();

    // ---- What the engine reports of the machine (no Java call on any platform) ----
    /// The machine as the engine's system information describes it.
    struct Machine {
        /// Name of the graphics device.
        std::string gpuName = "Headless";
        /// Shader model times ten.
        int shaderLevel = 50;
        /// Simultaneous render targets the engine's renderer supports.
        int supportedRenderTargetCount = 1;
        /// Processor cores.
        int processorCount = 1;
    };
    /// The graphics device's name ("Headless": this engine's renderer draws without a GPU).
    static std::string GetGPUName();
    /// Shader model times ten (50).
    static int GetShaderLevel();
    /// Simultaneous render targets the engine's renderer supports (1).
    static int GetSupportedRenderTargetCount();
    /// Processor cores of this machine (at least 1).
    static int GetProcessorCount();
    /// Makes the four calls above answer `machine` (tests); std::nullopt gives back the
    /// machine's own answers. ResetForTesting also gives them back.
    static void SetMachineForTesting(std::optional<Machine> machine);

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

    /// Forgets the plug-in object, so the next operation fetches it again, and the machine set
    /// for a test (tests).
    static void ResetForTesting();
};

} // namespace VxPlugin
