#pragma once
// The user's settings, each read from and written to the preferences store under
// "GAME_SETTINGS" followed by the setting's name. Nothing is cached. Main thread only.

#include "foundation/eCameraMode.h"

class GAME_SETTINGS final {
public:
    GAME_SETTINGS() = delete;

    /// The race's chase-camera mode; Low on a fresh installation.
    static eCameraMode CameraMode();
    static void SetCameraMode(eCameraMode mode);
};
