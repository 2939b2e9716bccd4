/*
 * Joins a wheel-collider object to its visible wheel as a sibling at the same spot, taking over
 * the position but not the rotation, so the collider starts unturned in world space however the
 * mesh stands.
 */
#include "vehicle/driving/carWheel.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

void carWheel::SetParent(engine::Transform* wheelMesh) {
    if (!wheelMesh) {
        engine::Log::Warning("carWheel.SetParent: no wheel mesh given for " + GetName() +
                                 "; the wheel collider stays where it is.",
                             this);
        return;
    }
    engine::Transform* self = GetTransform();
    self->SetParent(wheelMesh->GetParent());
    self->SetPositionAndRotation(wheelMesh->Position(), engine::Quaternion::identity);
    if (auto* collider = GetComponentInChildren<engine::WheelCollider>(true)) collider->SetEnabled(true);
}
