#pragma once
// The race's chase-camera modes; the number is stored by the camera setting.

enum class eCameraMode : int {
    None = -1,
    Low = 0,
    Hood = 1,
    Normal = 2,
    High = 3,
};
