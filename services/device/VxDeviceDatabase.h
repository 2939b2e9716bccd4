#pragma once
// The device-quality database: the settings asset that keeps the device definitions, one
// per build, loaded from the resource "VxDeviceDatabase" (the engine's record format).
// The device profiler asks its Android definition on every platform.

#include "services/device/VxDeviceAndroidDefinition.h"
#include "services/device/VxDeviceDefinition.h"

#include "engine/core/Reflection.h"

#include <memory>

namespace VxPlugin {

class VxDeviceDatabase : public engine::Reflected {
    ENGINE_CLASS(VxDeviceDatabase, engine::Reflected)
public:
    /// Where the editor tooling saves the asset; unused by the game.
    static constexpr const char* SAVE_PATH = "Assets/Resources/";
    /// The asset's resource name.
    static constexpr const char* SAVE_FILENAME = "VxDeviceDatabase";

    /// The generic definition (it has no rule).
    VxDeviceDefinition defaultDeviceDefinition;
    /// The Android definition.
    VxDeviceAndroidDefinition deviceAndroidDefinition;

    /// The asset, loaded on first use and cached; nullptr while the resource is missing (logged
    /// as an error, and tried again on the next call).
    static VxDeviceDatabase* Instance();
    /// Replaces the cached asset (tests); nullptr forgets it, so the next Instance() loads again.
    static void SetInstanceForTesting(std::unique_ptr<VxDeviceDatabase> database);

    static void Describe(engine::ClassBuilder<VxDeviceDatabase>& c);
};

} // namespace VxPlugin
