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

class CameraBase : public engine::MonoBehaviour {
    ENGINE_CLASS(CameraBase, engine::MonoBehaviour)
public:
    /// The collision layer of the track's camera collision meshes; probes test it alone.
    static constexpr int kCameraCollisionLayer = 30;

    /// The smoothing step shared by the views: with dt the scaled frame time, dt == 0 gives
    /// the target; else t = dt * speed, v = (target - pastTarget) / t, and the result is
    /// (target - v) + ((past - pastTarget) + v) * e^-t. Also used on Euler angle triples.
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
    void Start() override;
    /// The base frame step, while active and with a car: UpdateImpl, UpdateCollisionDetect(20),
    /// the car's replay flare fade.
    void LateUpdate() override;

    /// Places the main view at the goal plus the smoothed collision offset.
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
    /// OnActivateImpl.
    void OnActivate();
    /// Zeroes the collision offset, then OnDeactivateImpl.
    void OnDeactivate();

    engine::Vector3 m_realPos;
    bool m_isActive = false;
    engine::Handle<carBase> m_car;
    engine::RaycastHit m_hitInfo;
    engine::Vector3 m_posOffset;
    engine::Vector3 m_lastPosOffset;
};
