#pragma once
// One point of a collision, as seen by the side that receives it. World space.

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

struct ContactPoint {
    /// Midway between the two surfaces.
    Vector3 point;
    /// Unit normal pointing from the other side toward the receiving side.
    Vector3 normal;
    /// Distance between the surfaces: negative when they overlap.
    float separation = 0.0f;
    /// The receiving side's collider and the other side's collider at this point.
    Handle<Collider> thisCollider;
    Handle<Collider> otherCollider;
};

} // namespace engine
