/*
 * Switches the chase-camera mode and puts the race, device and camera fields back to their
 * starting values.
 */
#include "foundation/CONST.h"

void CONST::InitCameraProperty(eCameraMode mode) { CAMERA_MODE = mode; }

void CONST::ResetForTesting() {
    CAR_TYPE = eCarType::car_mizuchi_srz;
    CAR_STAGE = eCarStage::stage_default;
    RACE_TIME = 300.0f;
    DEVICE_CLASS = eDeviceClassQvn::SlowDevice;
    CAMERA_MODE = eCameraMode::Normal;
}
