/*
 * Gives the base car its start-up step and its neutral answers. Start hands straight over to
 * InitForceModel, the light and wheel calls here change no state, and the position queries return
 * a default-constructed vector.
 */
#include "vehicle/carBase.h"

#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

void carBase::Start() { InitForceModel(); }
void carBase::FindParts() {}
void carBase::SetupBrakeLamps() {}
void carBase::ActiveLightSystem(bool) {}
void carBase::UpdateWheels() {}
// Reports no ground contact and hands refPos back unchanged: (3, 1, 8) comes back as (3, 1, 8)
// with isGrounded false. Callers must read the flag before taking the result for a point on the
// ground.
engine::Vector3 carBase::GetPositionFromGround(const engine::Vector3& refPos, const engine::Vector3&, bool& isGrounded,
                                               float) {
    isGrounded = false;
    return refPos;
}
void carBase::ActiveBeamLight(bool) {}
void carBase::ActiveHeadLight(bool) {}
void carBase::ActiveGroundLight(bool) {}
void carBase::ActiveReverseLight(bool) {}
void carBase::ActiveBrakeLight(bool) {}
void carBase::ActivateHeadLightLensFlares(bool) {}
void carBase::ActivateVolumetricLight(bool) {}
void carBase::SetLightSystemShader(engine::Shader*) {}
void carBase::UpdateFlareFade() {}
void carBase::SetLensFlareColor(const engine::Color&) {}
void carBase::DoBurnout() {}
engine::Vector3 carBase::FrontWheelsAveragePosition() const { return {}; }
engine::Vector3 carBase::RearWheelsAveragePosition() const { return {}; }
engine::Vector3 carBase::AllWheelAveragePosition() const { return {}; }
engine::Vector3 carBase::FrontWheelCollidersAveragePosition() const { return {}; }
engine::Vector3 carBase::RearWheelCollidersAveragePosition() const { return {}; }
// Null whichever wheel is asked for, so test the result before using it.
engine::Transform* carBase::GetWheelTransform(eCarWheel) const { return nullptr; }
