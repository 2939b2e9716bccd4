#pragma once
// A point moved along an object's own axes, as the replay views place themselves relative to
// the car. Header only.

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// `origin` moved by `right`, `forward` and `up` metres along the world-space axes of `frame`.
inline engine::Vector3 AlongAxes(const engine::Transform& frame, const engine::Vector3& origin, float right,
                                 float forward, float up) {
    return origin + frame.Right() * right + frame.Forward() * forward + frame.Up() * up;
}
