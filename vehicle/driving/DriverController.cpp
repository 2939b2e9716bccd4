/*
 * Start caches the car, the wheel and its resting rotation; LateUpdate rebuilds the pose from that
 * rest each frame, so turns never accumulate.
 */
#include "vehicle/driving/DriverController.h"

#include "foundation/game/GameUtil.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

void DriverController::Start() {
    engine::Transform* parent = GetTransform()->GetParent();
    engine::Transform* root = parent ? parent->GetParent() : nullptr;
    carBase* car = root ? root->GetGameObject()->GetComponent<carBase>() : nullptr;
    engine::GameObject* steer = GameUtil::FindChildByName(GetGameObject(), "steeringwheel_rotation");
    if (!car || !steer) {
        engine::Log::Error("Cannot find car or steer.", this);
        engine::Object::Destroy(this);
        return;
    }
    m_car = car;
    m_steer = steer->GetTransform();
    m_startRotation = steer->GetTransform()->LocalRotation();
}

void DriverController::LateUpdate() {
    const carBase* car = m_car.Get();
    engine::Transform* steer = m_steer.Get();
    // Start sets both handles or neither, so after a failed lookup this returns.
    if (!car || !steer) return;
    // Steer() includes the sensitivity factor and can pass 1: 0.5 gives -30 degrees, 1.4 is held
    // at -60.
    const float angle = -engine::Mathf::Clamp(car->Steer(), -1.0f, 1.0f) * kMaxWheelAngle;
    steer->SetLocalRotation(m_startRotation * engine::Quaternion::AngleAxis(angle, engine::Vector3::right));
}
