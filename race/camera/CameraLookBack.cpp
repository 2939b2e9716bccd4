/*
 * Places the main view at a fixed offset along the car's own axes each update and aims it at a
 * point above the car's origin. The update writes the position directly from the goal, with no
 * easing, and does nothing without a car or a main view.
 */
#include "race/camera/CameraLookBack.h"

#include "race/camera/CameraMyspace.h"
#include "race/camera/CarAxes.h"
#include "vehicle/driving/carBase.h"

#include "engine/core/Transform.h"

void CameraLookBack::Describe(engine::ClassBuilder<CameraLookBack>& c) {
    c.Field("m_rightOffset", &CameraLookBack::m_rightOffset);
    c.Field("m_forwardOffset", &CameraLookBack::m_forwardOffset);
    c.Field("m_upOffset", &CameraLookBack::m_upOffset);
    c.Field("m_YOffset", &CameraLookBack::m_YOffset);
    c.Field("m_rotateAngleY", &CameraLookBack::m_rotateAngleY);
    c.Field("m_rotateAngleX", &CameraLookBack::m_rotateAngleX);
}

void CameraLookBack::StartImpl() { m_YOffset = CameraMyspace::LayoutLookHeight(); }

engine::Vector3 CameraLookBack::GetGoalPosition() const {
    const carBase* car = Car();
    if (!car) return engine::Vector3::zero;
    const engine::Transform* t = car->GetTransform();
    return AlongAxes(*t, t->Position(), m_rightOffset, m_forwardOffset, m_upOffset);
}

void CameraLookBack::UpdateImpl() {
    const carBase* car = Car();
    engine::Transform* view = MainViewTransform();
    if (!car || !view) return;
    const engine::Transform* t = car->GetTransform();
    // The position is set before the look-at because the aim direction depends on where the view
    // stands.
    view->SetPosition(GetGoalPosition());
    view->LookAt(t->Position() + t->Up() * m_YOffset);
}

// Empty on purpose of the override: the base handling does not run, so the view stays exactly on
// the goal.
void CameraLookBack::UpdateCollisionDetect(float) {}
