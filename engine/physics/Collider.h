#pragma once
// Base of every collider: the shape an object occupies for contacts, triggers and queries.
//
// Ownership: a collider belongs to the nearest Rigidbody on its own object or above it (its
// attached body) and moves with it; without one it is static. A collider is in the world only
// while it is enabled and its object is active in the hierarchy. Changes made to colliders
// and objects reach the world at the next physics step (queries see colliders added since
// the last step at once; Physics::SyncTransforms brings in every other change early).
//
// Trigger and collision callbacks (MonoBehaviour::OnTriggerEnter/Exit, OnCollisionEnter/
// Stay/Exit), delivered after each physics step:
// - A side of a pair is a rigid body with all its colliders together, or a collider without
//   a body; each pair of sides reports once, however many of their colliders touch.
// - Only pairs with a rigid body (kinematic counts) on at least one side report. A trigger
//   overlapping anything is a trigger pair; touching solids are a collision pair when one
//   side is a non-kinematic body. The layer collision matrix filters both.
// - Each side hears about it on the objects of its touching colliders and on the object of
//   its body, each object once. All MonoBehaviours of those objects receive it while the
//   object is active in the hierarchy, disabled behaviours included (as messages do), so a
//   callback can enable a behaviour. An exception is logged and delivery goes on.
// - Per step: trigger exits, trigger enters, collision exits, enters, then stays.
// - A pair ends with an exit when it stops touching, when a collider is disabled or its
//   object deactivated, and after a teleport (on the next step). When a collider is
//   destroyed, only the side whose other collider still exists hears the exit.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/PhysicMaterial.h"
#include "engine/math/Bounds.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
class World;
struct ColliderSlot;
struct ColliderGeometry;
} // namespace physics_detail

class Collider : public Behaviour {
    ENGINE_CLASS(Collider, Behaviour)
public:
    ~Collider() override;
    static void Describe(ClassBuilder<Collider>& c);

    /// A trigger senses overlaps but has no contact response, mass or inertia.
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);

    /// Friction (its dynamic friction) and bounce of the surface; nullptr means the
    /// default: friction 0.6, no bounce, both averaged.
    PhysicMaterial* SharedMaterial() const { return m_sharedMaterial.Get(); }
    void SetSharedMaterial(PhysicMaterial* material) { m_sharedMaterial = material; }

    /// The body this collider moves with: the nearest Rigidbody on its object or a parent
    /// (inactive ones included); nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;

    /// World-space box around the collider as the world has it; zero size at the object's
    /// position while the collider is out of the world (disabled or inactive).
    engine::Bounds GetBounds() const;

protected:
    Collider();
    /// Tells the world to look at this collider before the next query.
    void MarkChanged();

private:
    friend class physics_detail::World;
    void EnabledChanged() override;
    /// Describes the shape to build.
    virtual void FillGeometry(physics_detail::ColliderGeometry& out) const = 0;
    /// Runs once when the world first sees the collider on its object: fits unset
    /// dimensions to the object's mesh.
    virtual void FitToObject() {}

    physics_detail::ColliderSlot* m_slot = nullptr; // owned by the world
    bool m_isTrigger = false;
    Handle<PhysicMaterial> m_sharedMaterial;
};

} // namespace engine
