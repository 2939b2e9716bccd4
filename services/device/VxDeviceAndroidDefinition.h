#pragma once
// The Android device rule: memory class, graphics API, render-target count, processor cores
// and GPU name give the raw device class (only 6, 7, 9, 10, 12, 13, 15, 16 and 18 come out).
// The device's own answers come from the device-information bridge (VxEtcetera). Main thread only.

#include "services/device/VxDeviceDefinition.h"

#include <array>
#include <string>
#include <string_view>

namespace VxPlugin {

class VxDeviceAndroidDefinition : public VxDeviceDefinition {
    ENGINE_CLASS(VxDeviceAndroidDefinition, VxDeviceDefinition)
public:
    /// The graphics APIs the rule tells apart.
    enum class eGraphicsDeviceType { OpenGLES2, OpenGLES3 };

    /// What one device reports.
    struct VxDeviceAndroid {
        /// Display name; empty for the running device.
        std::string name;
        /// Megabytes the system grants one app.
        int memClass = 0;
        eGraphicsDeviceType deviceType = eGraphicsDeviceType::OpenGLES2;
        std::string GPUName;
        /// Simultaneous render targets.
        int RenderTargetCount = 0;
        /// Shader model times ten.
        int ShaderLevel = 0;

        /// The six fields, one "Label:value" line each in the order above ("Name:", "MemClass:",
        /// "DeviceType:", "GPUName:", "RenderTargetCount:", "ShaderLevel:"); the GPU line ends
        /// with a blank.
        std::string ToString() const;
    };

    /// GPUs that keep their tier on a machine with two cores or fewer (case-sensitive parts of the name).
    static constexpr std::array<std::string_view, 1> c_gpuWhiteList = {"PowerVR"};
    /// GetGLVersion from this value on (3.0) is OpenGL ES 3.
    static constexpr int c_glVersion3 = 0x30000;

    /// Builds the running device's record from the bridge and the engine, logs it with
    /// "\nClass=>" and the class name, and returns its class. Never throws by itself (a failing
    /// plug-in call reaches the caller).
    eDeviceClass GetDeviceClass() const override;
    /// The rule for `device`; the editor, the large-screen test, the core count and the
    /// whitelist test are those of the running machine.
    eDeviceClass GetDeviceClass(const VxDeviceAndroid& device) const;
    /// `GPUName` contains an entry of c_gpuWhiteList.
    static bool IsGPUWhiteListed(std::string_view GPUName);
};

/// "OpenGLES2" or "OpenGLES3".
std::string_view GraphicsDeviceTypeName(VxDeviceAndroidDefinition::eGraphicsDeviceType type);

} // namespace VxPlugin
