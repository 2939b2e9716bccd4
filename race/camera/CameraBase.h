#pragma once
// The base of every race view behaviour: a behaviour moves and turns the scene's main view
// camera while it is active (one at a time), after all per-frame work of the frame. It keeps
// the player car, a smoothed collision offset from probes against the track's camera
// collision layer, and the activation hooks that switch the car's headlight effects.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

class carBase;

namespace engine {
class Camera;
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

class CameraBase : public engine::MonoBehaviour {
    ENGINE_CLASS(CameraBase, engine::MonoBehaviour)
public:
    /// The collision layer of the track's camera collision meshes; probes test it alone.
    static constexpr int kCameraCollisionLayer = 30;
    /// The layer mask of the probes: bit 30 alone.
    static constexpr int kCameraCollisionMask = 1 << kCameraCollisionLayer;
    /// The name of the scene's view camera object that every behaviour drives.
    static constexpr const char* kMainCameraName = "Main Camera";

    /// The smoothing step shared by the views: with dt the scaled frame time, dt == 0 gives
    /// the target; else t = dt * speed, v = (target - pastTarget) / t, and the result is
    /// (target - v) + ((past - pastTarget) + v) * e^-t. Also used on Euler angle triples.
    /// A rate of 0 (t == 0) leaves the value at `pastPosition`, the limit of the step.
    static engine::Vector3 SmoothApproach(const engine::Vector3& pastPosition,
                                          const engine::Vector3& pastTargetPosition,
                                          const engine::Vector3& targetPosition, float speed);

    /// Whether this behaviour drives the main view. Setting true (also when already active)
    /// runs the activation; setting false runs the deactivation only when it was active.
    bool IsActive() const { return m_isActive; }
    void SetIsActive(bool active);

    /// Takes the player car from the race controller (none: the error "Cannot find car in this
    /// game object!" and the behaviour stays idle), then AwakeImpl.
    void Awake() override;
    /// StartImpl, with a car.
    void Start() override;
    /// The base frame step, while active and with a car: UpdateImpl, UpdateCollisionDetect(20),
    /// the car's replay flare fade.
    void LateUpdate() override;

    /// Places the main view at the goal plus the smoothed collision offset. `speed` is the
    /// offset's approach rate per game second (a fifth of it against a wall).
    virtual void UpdateCollisionDetect(float speed);

    /// The player car; none when the race had none at creation.
    carBase* Car() const;

protected:
    CameraBase() = default;

    virtual void StartImpl() = 0;
    virtual void UpdateImpl() = 0;
    virtual bool HasLensFlares() const = 0;
    virtual bool HasVolumetricLight() const = 0;
    virtual engine::Vector3 GetGoalPosition() const = 0;
    virtual void AwakeImpl() {}
    virtual void OnActivateImpl() {}
    virtual void OnDeactivateImpl() {}

    /// Field of view 30, the car's headlight flares and cone by HasLensFlares and
    /// HasVolumetricLight (the substitute light shader where cones are not shown), then
    /// OnActivateImpl. Nothing without a car.
    void OnActivate();
    /// Zeroes the collision offset, then OnDeactivateImpl. Nothing without a car.
    void OnDeactivate();

    /// The main view's object ("Main Camera"), its transform and its camera; none when the
    /// scene has none. Found at creation and again at each activation, never per frame.
    engine::GameObject* MainView() const;
    engine::Transform* MainViewTransform() const;
    engine::Camera* MainViewCamera() const;
    /// The car's rigid-body velocity in world space (m/s); zero without a car or body.
    engine::Vector3 CarVelocity() const;
    /// One step of the critically damped spring from `current` toward `target` with the
    /// smooth time `smoothTime` (game seconds, raised to at least 0.0001) over the scaled frame
    /// time, starting from zero velocity on every call and without a speed limit.
    static float SmoothDampStep(float current, float target, float smoothTime);

    engine::Vector3 m_realPos;
    bool m_isActive = false;
    engine::Handle<carBase> m_car;
    engine::RaycastHit m_hitInfo;
    engine::Vector3 m_posOffset;
    engine::Vector3 m_lastPosOffset;

private:
    /// Finds "Main Camera" when the handle is stale; `operation` names the caller in the one
    /// warning about a scene without it.
    void ResolveMainView(const char* operation);

    engine::Handle<engine::GameObject> m_mainView;
    engine::Handle<engine::Camera> m_mainViewCamera;
    mutable engine::Handle<engine::Rigidbody> m_carBody;
    bool m_warnedNoMainView = false;
};
