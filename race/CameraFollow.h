#pragma once
// The chase camera of a race on the main view: the race controller adds it at the count-down
// fade and gives it the player car. Following the car comes with the race cameras; until
// then it keeps its target, its car, its camera mode and whether it is the active view.

#include "foundation/eCameraMode.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

class carController;

class CameraFollow : public engine::MonoBehaviour {
    ENGINE_CLASS(CameraFollow, engine::MonoBehaviour)
public:
    CameraFollow() = default;

    /// The chase camera of the race, set at creation.
    static inline engine::Handle<CameraFollow> INSTANCE;
    void Awake() override { INSTANCE = this; }

    /// The camera node of the player car (tag "cameraNode").
    engine::Handle<engine::Transform> target;
    engine::Handle<carController> playerRef;

    bool IsActive() const { return m_isActive; }
    void SetIsActive(bool active) { m_isActive = active; }
    /// Snaps the view to its goal (after the car was put back on the track).
    void ForceUpdate() {}
    /// (Re)configures the camera for a mode, whose constants CONST::InitCameraProperty has
    /// just installed; for now it keeps the mode.
    void InitializeCamera(eCameraMode camMode, bool /*isReplay*/, bool /*forceUpdate*/) { m_cameraMode = camMode; }
    /// The mode of the last InitializeCamera (None before the first).
    eCameraMode CameraMode() const { return m_cameraMode; }

private:
    bool m_isActive = false;
    eCameraMode m_cameraMode = eCameraMode::None;
};
