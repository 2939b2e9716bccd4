/*
 * Looks up a hit's object, transform and body through the collider handle on each call, so the
 * answers turn to nullptr once the collider is destroyed.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject* RaycastHit::GetGameObject() const {
    const Collider* c = collider.Get();
    return c ? c->GetGameObject() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    const Collider* c = collider.Get();
    return c ? c->GetTransform() : nullptr;
}

Rigidbody* RaycastHit::GetRigidbody() const {
    const Collider* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}

} // namespace engine
