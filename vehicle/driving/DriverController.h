#pragma once
// Turns the driver's steering wheel with the car's steering. Added to a race car's body
// ("car_body", two levels below the car's root) outside the main menu.

#include "vehicle/driving/carBase.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

class DriverController : public engine::MonoBehaviour {
    ENGINE_CLASS(DriverController, engine::MonoBehaviour)
public:
    DriverController() = default;

    /// Full steering turns the wheel by this many degrees.
    static constexpr float kMaxWheelAngle = 60.0f;

    /// Takes the carBase of its object's grandparent and the child "steeringwheel_rotation"
    /// (anywhere below). Without either: the error "Cannot find car or steer." and the
    /// component removes itself.
    void Start() override;
    /// Turns the wheel from its starting local rotation about its own right axis by
    /// -steer x kMaxWheelAngle degrees, steer clamped to -1..1.
    void LateUpdate() override;

private:
    engine::Handle<carBase> m_car;
    engine::Handle<engine::Transform> m_steer;
    engine::Quaternion m_startRotation = engine::Quaternion::identity;
};
