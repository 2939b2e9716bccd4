#pragma once
// What a ray, line or sphere cast hit. All values in world space.

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    /// Ray casts: where the ray meets the surface. Sphere casts: the contact point on the
    /// surface when the sphere first touches it.
    Vector3 point;
    /// Unit surface normal at the point, facing the caster.
    Vector3 normal;
    /// Along the cast from its origin: to the point for rays, to the sphere's centre at
    /// contact for sphere casts.
    float distance = 0.0f;
    /// None when nothing was hit, or once the collider is destroyed.
    Handle<Collider> collider;

    /// The collider's object and transform, or nullptr.
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
    /// The collider's attached body, or nullptr.
    Rigidbody* GetRigidbody() const;
};

} // namespace engine
