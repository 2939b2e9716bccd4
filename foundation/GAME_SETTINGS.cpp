#include "foundation/GAME_SETTINGS.h"

#include "engine/data/PlayerPrefs.h"

namespace {
// The key prefix "GAME_SETTINGS" followed directly by the setting's name.
const char* const kCameraModeKey = "GAME_SETTINGS" "camera_mode";
} // namespace

eCameraMode GAME_SETTINGS::CameraMode() {
    return static_cast<eCameraMode>(engine::PlayerPrefs::GetInt(kCameraModeKey, static_cast<int>(eCameraMode::Low)));
}

void GAME_SETTINGS::SetCameraMode(eCameraMode mode) {
    engine::PlayerPrefs::SetInt(kCameraModeKey, static_cast<int>(mode));
}
