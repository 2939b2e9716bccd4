/*
 * Supplies the device values that stand in for the Android plug-in's answers on other platforms.
 * Get loads the record once, copies it, replaces out-of-range numbers with the defaults and
 * returns the cached copy from then on. SetForTesting swaps that copy after the same check.
 */
#include "services/device/VxDesktopDeviceInfo.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

#include <limits>
#include <string>

namespace VxPlugin {

namespace {

// Owns the single cached record; empty means that the next Get loads.
std::unique_ptr<VxDesktopDeviceInfo>& Cached() {
    static std::unique_ptr<VxDesktopDeviceInfo> info;
    return info;
}

// The version fields are packed into 16 bits each; the counts only need to be non-negative.
void KeepInRange(int& value, int defaultValue, int maximum, const char* field) {
    // Both limits are inclusive. A bad value is replaced by the default, not clamped to the
    // nearest limit.
    if (value >= 0 && value <= maximum) return;
    engine::Log::Warning(std::string("DesktopDeviceInfo: ") + field + " " + std::to_string(value) +
                         " is out of range; using " + std::to_string(defaultValue) + ".");
    value = defaultValue;
}

void Validate(VxDesktopDeviceInfo& info) {
    // A fresh object carries the member initialisers, so the fallback values are written in one
    // place, the header.
    const VxDesktopDeviceInfo defaults;
    constexpr int kAnyCount = std::numeric_limits<int>::max();
    KeepInRange(info.memoryClass, defaults.memoryClass, kAnyCount, "memoryClass");
    // At most 0x7FFF, since a larger major version would reach the sign bit once shifted left by
    // 16.
    KeepInRange(info.glVersionMajor, defaults.glVersionMajor, 0x7FFF, "glVersionMajor");
    // A minor version above 0xFFFF would spill into the major half.
    KeepInRange(info.glVersionMinor, defaults.glVersionMinor, 0xFFFF, "glVersionMinor");
    KeepInRange(info.renderTargetCount, defaults.renderTargetCount, kAnyCount, "renderTargetCount");
}

} // namespace

// Version 3.2 gives 0x30000 | 2 = 0x30002. The ranges kept by Validate stop the halves from
// overlapping.
int VxDesktopDeviceInfo::PackedGLVersion() const { return (glVersionMajor << 16) | glVersionMinor; }

const VxDesktopDeviceInfo& VxDesktopDeviceInfo::Get() {
    std::unique_ptr<VxDesktopDeviceInfo>& cached = Cached();
    if (cached) return *cached;
    // Copied out of the resource cache so that it outlives cache clears.
    if (const VxDesktopDeviceInfo* loaded = engine::Resources::LoadRecord<VxDesktopDeviceInfo>(RESOURCE_PATH)) {
        cached = std::make_unique<VxDesktopDeviceInfo>(*loaded);
    } else {
        engine::Log::Warning(std::string("DesktopDeviceInfo: the resource \"") + RESOURCE_PATH +
                             "\" is missing; using the built-in desktop values.");
        cached = std::make_unique<VxDesktopDeviceInfo>();
    }
    // Works on the copy, so the record in the resource cache stays as loaded and warnings appear
    // once per load.
    Validate(*cached);
    return *cached;
}

// References obtained from Get earlier dangle after this call, because the old record is
// destroyed.
void VxDesktopDeviceInfo::SetForTesting(std::unique_ptr<VxDesktopDeviceInfo> info) {
    if (info) Validate(*info);
    Cached() = std::move(info);
}

void VxDesktopDeviceInfo::Describe(engine::ClassBuilder<VxDesktopDeviceInfo>& c) {
    c.Field("memoryClass", &VxDesktopDeviceInfo::memoryClass);
    c.Field("glVersionMajor", &VxDesktopDeviceInfo::glVersionMajor);
    c.Field("glVersionMinor", &VxDesktopDeviceInfo::glVersionMinor);
    c.Field("renderTargetCount", &VxDesktopDeviceInfo::renderTargetCount);
    c.Field("largeScreen", &VxDesktopDeviceInfo::largeScreen);
}

} // namespace VxPlugin
