/*
 * Turns a slip speed into a friction value through a three-part curve. With the default points and
 * stiffness 1, a slip of -1.5 gives 0.75.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float value;
    // The inner check avoids 0 / 0 when both slips are 0. The middle branch needs extremumSlip < s
    // < asymptoteSlip, so its divisor is positive.
    if (s <= extremumSlip)
        value = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
    else if (s < asymptoteSlip)
        value = extremumValue + (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    else
        value = asymptoteValue;
    return value * stiffness;
}

} // namespace engine
