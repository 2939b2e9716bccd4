#pragma once
// A collision as one side receives it in OnCollisionEnter/Stay/Exit: everything describes
// the other side, except the contact points, which name both colliders.

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    /// The other side's collider (its first touching one).
    Handle<Collider> collider;
    /// That collider's object (read its layer, tag and name here).
    Handle<GameObject> gameObject;
    /// The other side's body, none when it is static.
    Handle<Rigidbody> rigidbody;
    /// This side's velocity minus the other side's, taken before the contact was resolved,
    /// so its magnitude is the full impact speed. Zero in OnCollisionExit.
    Vector3 relativeVelocity;
    /// Empty in OnCollisionExit.
    std::vector<ContactPoint> contacts;

    /// The other body's transform when it has one, else the other collider's; or nullptr.
    Transform* GetTransform() const;
};

} // namespace engine
