/*
 * Turns the running device's answers into a device class. The parameterless GetDeviceClass gathers
 * them from VxEtcetera into a record, and the overload applies the rule: editor, low memory and
 * many render targets decide at once, otherwise the graphics API and memory choose a tier. The
 * large-screen variant and a possible demotion for few cores are then applied to that tier, in
 * that order.
 */
#include "services/device/VxDeviceAndroidDefinition.h"

#include "services/device/VxEtcetera.h"

#include "engine/core/Log.h"
#include "engine/data/Application.h"

#include <algorithm>

namespace VxPlugin {

namespace {

// One tier down with the large flag kept: two cores or fewer cannot feed the tier's GPU.
eDeviceClass Demoted(eDeviceClass deviceClass) {
    switch (deviceClass) {
    case eDeviceClass::AndroidFastDevice: return eDeviceClass::AndroidMediumHighDevice;
    case eDeviceClass::AndroidFastLargeDevice: return eDeviceClass::AndroidMediumHighLargeDevice;
    case eDeviceClass::AndroidMediumHighDevice: return eDeviceClass::AndroidMediumDevice;
    case eDeviceClass::AndroidMediumHighLargeDevice: return eDeviceClass::AndroidMediumLargeDevice;
    case eDeviceClass::AndroidMediumDevice: return eDeviceClass::AndroidSlowDevice;
    case eDeviceClass::AndroidMediumLargeDevice: return eDeviceClass::AndroidSlowLargeDevice;
    // Slow and ultra classes have no lower step here and come back unchanged.
    default: return deviceClass;
    }
}

// Depends on each large class being numbered exactly one above its normal class; a new enumerator
// placed between such a pair would break it.
eDeviceClass LargeVariant(eDeviceClass tier) { return static_cast<eDeviceClass>(static_cast<int>(tier) + 1); }

} // namespace

std::string_view GraphicsDeviceTypeName(VxDeviceAndroidDefinition::eGraphicsDeviceType type) {
    return type == VxDeviceAndroidDefinition::eGraphicsDeviceType::OpenGLES2 ? "OpenGLES2" : "OpenGLES3";
}

std::string VxDeviceAndroidDefinition::VxDeviceAndroid::ToString() const {
    return "Name:" + name + "\nMemClass:" + std::to_string(memClass) + "\nDeviceType:" +
           std::string(GraphicsDeviceTypeName(deviceType)) + "\nGPUName:" + GPUName +
           " \nRenderTargetCount:" + std::to_string(RenderTargetCount) + "\nShaderLevel:" +
           std::to_string(ShaderLevel);
}

eDeviceClass VxDeviceAndroidDefinition::GetDeviceClass() const {
    VxDeviceAndroid device;
    device.memClass = VxEtcetera::GetMemoryClass();
    // The packed version compares as a plain integer: 3.2 is 0x30002 and counts as OpenGL ES 3,
    // while 2.0 is 0x20000 and falls below the limit.
    device.deviceType = VxEtcetera::GetGLVersion() < c_glVersion3 ? eGraphicsDeviceType::OpenGLES2
                                                                  : eGraphicsDeviceType::OpenGLES3;
    device.GPUName = VxEtcetera::GetGPUName();
    // The plug-in has two render-target counts; the larger one is used, so one low answer does not
    // hide the ultra class.
    device.RenderTargetCount = std::max(VxEtcetera::GetSupportedRenderTargetCount(), VxEtcetera::GetRenderTargetCount());
    device.ShaderLevel = VxEtcetera::GetShaderLevel();
    // Classified once and the result both logged and returned, so the plug-in hears each
    // question once per profiling.
    const eDeviceClass deviceClass = GetDeviceClass(device);
    engine::Log::Info(device.ToString() + "\nClass=>" + DeviceClassName(deviceClass));
    return deviceClass;
}

eDeviceClass VxDeviceAndroidDefinition::GetDeviceClass(const VxDeviceAndroid& device) const {
    // Comes first, so in the editor the record's values do not matter.
    if (engine::Application::IsEditor()) return eDeviceClass::AndroidUltraDevice;
    // 95 MB is slow and 96 MB is not. This returns before the render-target test, so low memory
    // outweighs any number of targets.
    if (device.memClass < 96)
        return VxEtcetera::isLargeDevice() ? eDeviceClass::AndroidSlowLargeDevice : eDeviceClass::AndroidSlowDevice;
    // Eight or more render targets is the ultra class, never its large variant.
    if (device.RenderTargetCount > 7) return eDeviceClass::AndroidUltraDevice;

    // OpenGL ES 3 devices start here whatever their memory; only OpenGL ES 2 is split by memory
    // below.
    eDeviceClass tier = eDeviceClass::AndroidFastDevice;
    // 128 MB still gives the medium tier, 129 MB the medium-high one.
    if (device.deviceType == eGraphicsDeviceType::OpenGLES2)
        tier = device.memClass > 128 ? eDeviceClass::AndroidMediumHighDevice : eDeviceClass::AndroidMediumDevice;
    // Chosen before the demotion, which maps large classes to large ones. For example OpenGL ES 2,
    // 192 MB, a large screen, two cores and an unlisted GPU give AndroidMediumHighLargeDevice,
    // then AndroidMediumLargeDevice.
    eDeviceClass deviceClass = VxEtcetera::isLargeDevice() ? LargeVariant(tier) : tier;

    // The running machine's GPU, not the record's.
    if (VxEtcetera::GetProcessorCount() <= 2 && !IsGPUWhiteListed(VxEtcetera::GetGPUName()))
        deviceClass = Demoted(deviceClass);
    return deviceClass;
}

bool VxDeviceAndroidDefinition::IsGPUWhiteListed(std::string_view GPUName) {
    // An entry may stand anywhere in the name, so "PowerVR Rogue" matches; an empty name matches
    // nothing.
    return std::any_of(c_gpuWhiteList.begin(), c_gpuWhiteList.end(),
                       [&](std::string_view entry) { return GPUName.find(entry) != std::string_view::npos; });
}

} // namespace VxPlugin
