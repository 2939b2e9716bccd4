#pragma once
// A view beside the player car's front-right wheel: the goal is the wheel's position moved
// along the car's own axes, the rotation the car's turned about the world up by
// m_rotateAngle radians, and the base collision handling places the view. Not made by the
// program; a scene may place it. Main thread only, in the late-frame pass.

#include "race/camera/CameraBase.h"

#include "content/cars/eCarWheel.h"

#include "engine/core/Handle.h"

namespace engine {
class Transform;
}

class CameraWheel : public CameraBase {
    ENGINE_CLASS(CameraWheel, CameraBase)
public:
    CameraWheel() = default;
    static void Describe(engine::ClassBuilder<CameraWheel>& c);

    /// Kept for the scenes; both wheel views follow the front-right wheel.
    eCarWheel m_wheel = eCarWheel::wheel_fr;
    float m_rightOffset = 1.79f;
    float m_forwardOffset = -8.2f;
    float m_upOffset = 0.23f;
    /// Radians about the world up (12.33 is the same turn as -13.54 degrees).
    float m_rotateAngle = 12.33f;
    /// The front-right wheel, taken at start; without it the car's origin stands in (one warning).
    engine::Handle<engine::Transform> m_wheelTransform;

protected:
    void StartImpl() override;
    /// The car's rotation turned about the world up through the view's own position.
    void UpdateImpl() override;
    bool HasLensFlares() const override { return false; }
    bool HasVolumetricLight() const override { return true; }
    engine::Vector3 GetGoalPosition() const override;

private:
};

/// The wheel view from the other side: the same front-right wheel, other offsets and turn.
class CameraWheelMirror : public CameraWheel {
    ENGINE_CLASS(CameraWheelMirror, CameraWheel)
public:
    CameraWheelMirror() {
        m_wheel = eCarWheel::wheel_fl;
        m_rightOffset = -3.33f;
        m_forwardOffset = -7.26f;
        m_upOffset = 0.23f;
        m_rotateAngle = 12.63f; // the same turn as +3.65 degrees
    }
};
