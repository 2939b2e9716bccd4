#pragma once
// Tyre friction along one wheel axis: force per unit of suspension load as a function of
// the slip speed (m/s), rising linearly to the extremum, then linearly to the asymptote,
// then flat; scaled by the stiffness. The default stiffness 0 gives no friction at all.

#include "engine/core/Reflection.h"

namespace engine {

struct WheelFrictionCurve : Reflected {
    ENGINE_CLASS(WheelFrictionCurve, Reflected)
public:
    static void Describe(ClassBuilder<WheelFrictionCurve>& c) {
        c.Field("extremumSlip", &WheelFrictionCurve::extremumSlip);
        c.Field("extremumValue", &WheelFrictionCurve::extremumValue);
        c.Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
        c.Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
        c.Field("stiffness", &WheelFrictionCurve::stiffness);
    }

    float extremumSlip = 1.0f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.5f;
    float stiffness = 0.0f;

    /// The curve's value at `slip` (its magnitude counts), times the stiffness.
    float Evaluate(float slip) const;
};

} // namespace engine
