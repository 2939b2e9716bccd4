#pragma once
// Where a wheel touches the ground, from its last physics step. World space.

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

struct WheelHit {
    Vector3 point;
    /// Unit normal of the ground.
    Vector3 normal;
    /// From the wheel's centre along its ray to the point, in metres.
    float distance = 0.0f;
    /// The suspension force pushing the body up, in newtons.
    float force = 0.0f;
    Handle<Collider> collider;
};

} // namespace engine
