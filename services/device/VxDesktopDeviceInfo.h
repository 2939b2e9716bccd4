#pragma once
// What the device-information bridge (VxEtcetera) reports of the device when the game does not
// run on Android, where no plug-in answers: memory class, OpenGL ES version, render-target
// count and screen size. A data record loaded from the resource "Settings/DesktopDeviceInfo"
// (the engine's record format). The defaults, which the shipped record repeats, profile a
// desktop machine as a capable large-screen device: the raw class AndroidUltraDevice, which
// the start-up maps to the game's class AndroidFastLargeDevice.

#include "engine/core/Reflection.h"

#include <memory>

namespace VxPlugin {

class VxDesktopDeviceInfo : public engine::Reflected {
    ENGINE_CLASS(VxDesktopDeviceInfo, engine::Reflected)
public:
    static constexpr const char* RESOURCE_PATH = "Settings/DesktopDeviceInfo";

    /// Megabytes the system grants one app (below 96 is a slow device).
    int memoryClass = 512;
    /// OpenGL ES version (3.0 and later is the OpenGL ES 3 tier).
    int glVersionMajor = 3;
    int glVersionMinor = 2;
    /// Simultaneous render targets (above 7 is the ultra class).
    int renderTargetCount = 8;
    /// The screen counts as large (a desktop monitor does).
    bool largeScreen = true;

    /// The version as the bridge reports it: major in the upper 16 bits, minor in the lower.
    int PackedGLVersion() const;

    /// The record, loaded on first use and cached. While the resource is missing the defaults
    /// above answer (with one logged warning); a negative or oversized number in the record is
    /// a logged warning and keeps that field's default.
    static const VxDesktopDeviceInfo& Get();
    /// Replaces the cached record, checked as a loaded one (tests); nullptr forgets it, so the
    /// next Get() loads again.
    static void SetForTesting(std::unique_ptr<VxDesktopDeviceInfo> info);

    static void Describe(engine::ClassBuilder<VxDesktopDeviceInfo>& c);
};

} // namespace VxPlugin
