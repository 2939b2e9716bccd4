/*
 * Gives the cameras' base class neutral behaviour: approaching a target jumps straight to it, and
 * the frame and activation hooks do nothing.
 */
#include "race/CameraBase.h"

#include "vehicle/carBase.h"

// Placeholder bodies; the view behaviours are completed with the race cameras.

engine::Vector3 CameraBase::SmoothApproach(const engine::Vector3&, const engine::Vector3&,
                                           const engine::Vector3& targetPosition, float) {
    return targetPosition;
}

// Only stores the flag; OnActivate and OnDeactivate are not called from here.
void CameraBase::SetIsActive(bool active) { m_isActive = active; }
void CameraBase::Awake() {}
void CameraBase::Start() {}
void CameraBase::LateUpdate() {}
void CameraBase::UpdateCollisionDetect(float) {}
carBase* CameraBase::Car() const { return m_car.Get(); }
void CameraBase::OnActivate() {}
void CameraBase::OnDeactivate() {}
