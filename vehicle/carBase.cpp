/*
 * Registers the car type and recorder link by name and implements small operations on the base
 * car's state. RigidBody() returns none until InitForceModel has cached the body, so code that
 * needs it must run afterwards.
 */
#include "vehicle/carBase.h"

#include "race/CheckPoint.h"

#include "engine/core/Transform.h"

void carBase::Describe(engine::ClassBuilder<carBase>& c) {
    c.Field("carType", &carBase::carType);
    c.Field("recRef", &carBase::recRef);
}

void carBase::InitForceModel() { m_body = GetComponent<engine::Rigidbody>(); }
void carBase::UpdatePhysics() {}
bool carBase::IsCarReverse(float) const { return speedCurrent < 0.0f; }
void carBase::ResetCarToTrack() {}
engine::Vector3 carBase::GetClosestPointOnTrackCenter(bool& isAtSplit) const {
    isAtSplit = false;
    return {};
}
void carBase::SetSteerSensitivity() {}
void carBase::SetEBrake(bool value) { ebrake = value; }
float carBase::GearTreshMult() const { return 1.0f; }
engine::Transform* carBase::Body() const { return carBody.Get(); }
