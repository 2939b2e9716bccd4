/*
 * Finds the transform for a collision's other side, trying the body first and falling back to the
 * collider.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* Collision::GetTransform() const {
    if (const Rigidbody* rb = rigidbody.Get()) return rb->GetTransform();
    const Collider* c = collider.Get();
    return c ? c->GetTransform() : nullptr;
}

} // namespace engine
