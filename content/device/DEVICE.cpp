/*
 * Stores the raw device class by asking the database's Android definition, or a default-built one
 * when there is no database. The class changes only through ProfileDevice and ResetForTesting
 * here, while the large-screen and tablet tests ask VxEtcetera at each call and need no profiling
 * first.
 */
#include "content/device/DEVICE.h"

#include "services/device/VxDeviceDatabase.h"
#include "services/device/VxEtcetera.h"

#include "engine/core/Log.h"

void DEVICE::ProfileDevice() { ProfileAndroidSystem(); }

bool DEVICE::IsLarge() { return VxPlugin::VxEtcetera::isLargeDevice(); }

bool DEVICE::IsTablet() { return VxPlugin::VxEtcetera::isTablet(); }

void DEVICE::ResetForTesting() { DEVICE_CLASS = eDeviceClass::None; }

void DEVICE::ProfileAndroidSystem() {
    if (const VxPlugin::VxDeviceDatabase* database = VxPlugin::VxDeviceDatabase::Instance()) {
        DEVICE_CLASS = database->deviceAndroidDefinition.GetDeviceClass();
        return;
    }
    // The Android rule keeps no data of the asset, so a fresh definition classifies the same.
    engine::Log::Error("DEVICE: no device database; profiling with the built-in Android definition.");
    DEVICE_CLASS = VxPlugin::VxDeviceAndroidDefinition{}.GetDeviceClass();
}
