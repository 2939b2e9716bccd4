#pragma once
// The device profiler: asks the device database's Android definition for the raw device
// class and keeps it. The start-up initialisation profiles once and maps the raw class to the
// game's class in CONST::DEVICE_CLASS, which every quality lookup reads. Main thread only.

#include "content/device/eDeviceClass.h"

class DEVICE final {
public:
    DEVICE() = delete;

    /// The raw class of the last profiling; None until ProfileDevice has run.
    static constinit inline eDeviceClass DEVICE_CLASS = eDeviceClass::None;

    /// Classifies the device anew (every call) and stores the result in DEVICE_CLASS. Without
    /// the database resource the built-in Android definition classifies, after a logged error.
    static void ProfileDevice();
    /// The device has a large screen (the device-information bridge's test).
    static bool IsLarge();
    /// The device is a tablet (the bridge's test).
    static bool IsTablet();

    /// DEVICE_CLASS back to None (tests).
    static void ResetForTesting();

private:
    static void ProfileAndroidSystem();
};
