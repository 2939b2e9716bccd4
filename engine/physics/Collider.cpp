/*
 * Ties the lifetime and state of a collider to the single physics world. The constructor registers
 * it and the destructor removes it; in between, changes are passed on as notices, and the bounds
 * are read back from the world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

Collider::Collider() { physics_detail::World::Get().AddCollider(this); }

Collider::~Collider() { physics_detail::World::Get().RemoveCollider(this); }

void Collider::Describe(ClassBuilder<Collider>& c) {
    c.Field("isTrigger", &Collider::m_isTrigger);
    c.Field("sharedMaterial", &Collider::m_sharedMaterial);
}

void Collider::SetIsTrigger(bool trigger) {
    m_isTrigger = trigger;
    MarkChanged();
}

void Collider::MarkChanged() { physics_detail::World::Get().ColliderChanged(this); }

void Collider::EnabledChanged() { physics_detail::World::Get().ColliderToggled(this); }

// Searched anew on each call, so the answer follows changes of parent; a collider without an
// object yields nullptr.
Rigidbody* Collider::AttachedRigidbody() const {
    return m_gameObject ? m_gameObject->GetComponentInParent<Rigidbody>(true) : nullptr;
}

Bounds Collider::GetBounds() const {
    physics_detail::World& world = physics_detail::World::Get();
    // Pending changes go in first, so that a collider added since the last step already has bounds
    // to report.
    world.FlushPending();
    btVector3 min, max;
    if (!world.ColliderBounds(this, min, max)) {
        const Transform* t = GetTransform();
        return Bounds(t ? t->Position() : Vector3::zero, Vector3::zero);
    }
    Bounds b;
    b.SetMinMax(Vector3(min.x(), min.y(), min.z()), Vector3(max.x(), max.y(), max.z()));
    return b;
}

} // namespace engine
