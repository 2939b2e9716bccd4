#pragma once
// Process-wide constants and run-time globals of the game. The fields are plain statics
// that live for the whole process, so values written before a scene change (the race's car
// and stage, for one) are still there after it. Main thread only.

#include "content/eCarStage.h"
#include "content/eCarType.h"
#include "content/eDeviceClassQvn.h"
#include "foundation/eCameraMode.h"

class CONST final {
public:
    CONST() = delete;

    // ---- Race session (written by the screens before a race scene loads) ----
    /// The player's car; the developer switches overwrite it when they force one.
    static constinit inline eCarType CAR_TYPE = eCarType::car_mizuchi_srz;
    /// The player car's body-kit stage.
    static constinit inline eCarStage CAR_STAGE = eCarStage::stage_default;
    /// Race length in seconds; the track catalogue sets it per track.
    static constinit inline float RACE_TIME = 300.0f;

    // ---- Device ----
    /// Quality class of this device, the column of every quality table; 0 until start-up.
    static constinit inline eDeviceClassQvn DEVICE_CLASS = eDeviceClassQvn::SlowDevice;
    /// Preferences key of the saved device id (GameUtil::GetSavedUDID), kept in the engine's
    /// store directly.
    static constexpr const char* UUID_KEY = "iAD_ID_MAJOR_MINOR";
    /// The saved device id's value that means no id is saved yet.
    static constexpr const char* DEFAULT_UUID = "12345678900987654321";

    // ---- Race camera ----
    /// The chase-camera mode the race camera uses.
    static constinit inline eCameraMode CAMERA_MODE = eCameraMode::Normal;

    /// Selects a race-camera mode. Call when the race starts or the player switches cameras.
    static void InitCameraProperty(eCameraMode mode);

    /// Restores every default (tests).
    static void ResetForTesting();
};
