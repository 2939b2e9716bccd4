/*
 * Computes a goal beside a wheel and a rotation derived from the car's. The update sets only the
 * rotation; the goal position is left for the base class to use. The wheel is looked up once at
 * start, and the car's origin replaces it whenever the handle is empty.
 */
#include "race/camera/CameraWheel.h"

#include "race/camera/CarAxes.h"
#include "vehicle/driving/carBase.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

void CameraWheel::Describe(engine::ClassBuilder<CameraWheel>& c) {
    c.Field("m_wheel", &CameraWheel::m_wheel);
    c.Field("m_rightOffset", &CameraWheel::m_rightOffset);
    c.Field("m_forwardOffset", &CameraWheel::m_forwardOffset);
    c.Field("m_upOffset", &CameraWheel::m_upOffset);
    c.Field("m_rotateAngle", &CameraWheel::m_rotateAngle);
}

void CameraWheel::StartImpl() {
    const carBase* car = Car();
    if (!car) return; // reported at creation
    m_wheelTransform = car->GetWheelTransform(eCarWheel::wheel_fr);
    if (!m_wheelTransform.Get())
        engine::Log::Warning("CameraWheel.Start: the car \"" + car->GetGameObject()->GetName() +
                                 "\" has no front-right wheel; the view follows the car's origin instead.",
                             this);
}

engine::Vector3 CameraWheel::GetGoalPosition() const {
    const carBase* car = Car();
    if (!car) return engine::Vector3::zero;
    const engine::Transform* t = car->GetTransform();
    const engine::Transform* wheel = m_wheelTransform.Get();
    // The wheel supplies only the starting point, while the axes come from the car, so the wheel's
    // spin and steering do not swing the offset around.
    const engine::Vector3 origin = wheel ? wheel->Position() : t->Position();
    return AlongAxes(*t, origin, m_rightOffset, m_forwardOffset, m_upOffset);
}

void CameraWheel::UpdateImpl() {
    const carBase* car = Car();
    engine::Transform* view = MainViewTransform();
    if (!car || !view) return;
    // A turn about the world up through the view's own position leaves the position alone.
    const float degrees = m_rotateAngle * engine::Mathf::Rad2Deg;
    // The turn stands on the left of the product, so it is about the world's up axis; on the right
    // it would be about the car's own, which differs on a slope. The default 12.33 radians is
    // about 706.46 degrees, two full turns less 13.54.
    view->SetRotation(engine::Quaternion::AngleAxis(degrees, engine::Vector3::up) * car->GetTransform()->Rotation());
}
