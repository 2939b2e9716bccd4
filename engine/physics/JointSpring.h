#pragma once
// Spring settings of a wheel suspension.

#include "engine/core/Reflection.h"

namespace engine {

struct JointSpring : Reflected {
    ENGINE_CLASS(JointSpring, Reflected)
public:
    static void Describe(ClassBuilder<JointSpring>& c) {
        c.Field("spring", &JointSpring::spring);
        c.Field("damper", &JointSpring::damper);
        c.Field("targetPosition", &JointSpring::targetPosition);
    }

    /// Newtons per metre of travel away from the target position.
    float spring = 35000.0f;
    /// Newtons per metre per second of travel speed.
    float damper = 4500.0f;
    /// Rest point along the travel: 0 fully compressed, 1 fully extended.
    float targetPosition = 0.5f;
};

} // namespace engine
