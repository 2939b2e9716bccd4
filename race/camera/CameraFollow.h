#pragma once
// The chase camera of a race on the main view: the race controller adds it at the count-down
// fade, gives it the player car and activates it. Every late frame it eases toward a goal
// behind the car's camera node (by the mode's constants), faces the car from where it really
// is, keeps within the mode's distance, widens the field of view with speed, rolls against
// the steering while the stabiliser works, and is pulled in past camera obstacles (layer 30)
// and made lazier near walls ahead. It computes whether or not it is active; only the active
// camera moves the view. Main thread only.

#include "foundation/settings/eCameraMode.h"
#include "race/camera/CameraBase.h"

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class GameController;
class carController;

class CameraFollow : public CameraBase {
    ENGINE_CLASS(CameraFollow, CameraBase)
public:
    CameraFollow() = default;

    /// The chase camera of the race, set at creation (only with a player car).
    static inline engine::Handle<CameraFollow> INSTANCE;

    /// Probe radius at rest and from speed 80 on, in metres.
    static constexpr float minCapsuleRad = 0.5f;
    static constexpr float maxCapsuleRad = 4.0f;
    /// Largest field-of-view change per frame, in degrees.
    static constexpr float maxFOVDelta = 0.05f;

    /// The camera node of the player car (tag "cameraNode"); its parent is the car.
    engine::Handle<engine::Transform> target;
    /// The player's driving controller: its speed widens the field of view, its steer rolls
    /// the view.
    engine::Handle<carController> playerRef;
    void setPlayerRef(carController* newRef);

    /// The frame step, after all per-frame work; see the class comment. With the clock
    /// stopped (pause) it runs once and then holds until the clock moves again.
    void LateUpdate() override;

    /// Chase probe, distance h of a hit against the car-to-goal length L: the view is pulled
    /// toward the car by |max(6, L) - max(6, h) + capsuleRad / 2|, half as much vertically;
    /// skipped from slide speed 9. Then the look-ahead probe from ahead of the car: a wall
    /// there drops the approach rate toward 3 at once; otherwise it creeps back toward the
    /// mode's rate. The argument is not used. Nothing in the Hood view, whose offset is zero.
    void UpdateCollisionDetect(float speed) override;

    /// (Re)configures the camera for a mode, whose constants CONST::InitCameraProperty has
    /// just installed: the mode's placement, rates and field of view, the car's light shader,
    /// the camera node when none is set, and whether the stabiliser works. A mode outside
    /// Low..High is a logged warning: the camera keeps its mode and the previous constants.
    /// `isReplay` turns off the stabiliser and the look-ahead probe; `forceUpdate` snaps.
    void InitializeCamera(eCameraMode camMode, bool isReplay, bool forceUpdate);
    /// Snaps position, rotation and field of view to their goals and applies them (active only).
    void ForceUpdate();
    /// The Hood view: the distance factor is negative.
    bool IsHoodCam() const { return distance < 0.0f; }
    /// The mode of the last InitializeCamera (None before the first).
    eCameraMode CameraMode() const { return m_curCamMode; }
    /// Whether the roll stabiliser works (decided by InitializeCamera, suspended by controller
    /// activity for a frame).
    bool IsStabilizerOn() const { return isStablizerOn; }
    /// The approach rate in use (the mode's rate, lower near walls ahead), per game second.
    float RealSmooth() const { return realSmooth; }
    /// The probe radius of the last frame, in metres.
    float CapsuleRadius() const { return capsuleRad; }
    /// The smoothed collision offset added to the goal.
    const engine::Vector3& PositionOffset() const { return m_posOffset; }
    /// Where the camera wants to be: the car plus (node - car) * distance plus height up; the
    /// world origin without a node or without a parent of the node.
    engine::Vector3 GetGoalPosition() const override;

protected:
    void AwakeImpl() override;
    /// Installs the stored camera mode and snaps into place; the depth texture where the
    /// device shows volumetric lights, else a warning.
    void StartImpl() override;
    /// Unused: the chase camera has a frame step of its own.
    void UpdateImpl() override {}
    bool HasLensFlares() const override { return false; }
    bool HasVolumetricLight() const override { return true; }
    /// The field of view at rest, the view applied, the car's light shader.
    void OnActivateImpl() override;
    /// A random mode (Low in the tutorial) set up for the replay, with a snap.
    void OnDeactivateImpl() override;

private:
    /// The driver whose speed and steer the view reads: the player reference, else the car.
    const carBase* Driver() const;
    void UpdatePosition();
    void UpdateDistanceClamp();
    void UpdateRotation(float dt);
    void UpdateFieldOfView();
    void ApplyRealTransform();
    void UpdateLightsShader();

    eCameraMode m_curCamMode = eCameraMode::None;
    engine::Vector3 realForward = engine::Vector3::forward;
    engine::Quaternion realRot = engine::Quaternion::identity;
    float realFOV = 0.0f;
    bool isStablizerOn = true;
    bool oldStabization = false;
    float height = -1.0f;
    float distance = 10.0f;
    float xFactor = 0.0f;
    float maxCamDist = 9.0f;
    float smooth = 20.0f;
    float realSmooth = 20.0f;
    float wantedAngle = 0.0f;
    float prevSteer = 0.0f;
    engine::Vector3 lastRotation;
    engine::Vector3 lastEasedRotation;
    engine::Vector3 lastGoalPos;
    engine::Vector3 adjOffset;
    float maxFOVOffset = 20.0f;
    float initFOV = 0.0f;
    engine::Handle<GameController> m_gameController;
    bool m_isReplayMode = false;
    bool didPauseUpdate = false;
    float capsuleRad = minCapsuleRad;
    /// InitializeCamera has run: before it the camera has no goal worth showing.
    bool m_initialized = false;
};
