#pragma once
// A car's four performance ratings, each 0..1 when valid: the catalogue's maxima of a car, or
// the current values the player profile forms before a race. A plain value class; the
// constructor stores the four values and nothing else.

#include "content/progress/eUpgradeType.h"

class CarStats {
public:
    float MaxAcceleration;
    float MaxTopSpeed;
    float MaxHandling;
    float MaxBrake;

    CarStats(float maxAcceleration, float maxTopSpeed, float maxHandling, float maxBrake)
        : MaxAcceleration(maxAcceleration), MaxTopSpeed(maxTopSpeed), MaxHandling(maxHandling), MaxBrake(maxBrake) {}

    /// The rating of one stat: Acceleration, TopSpeed, Handling or Braking; 0 for any other value.
    float GetStat(eUpgradeType type) const {
        switch (type) {
        case eUpgradeType::Acceleration: return MaxAcceleration;
        case eUpgradeType::TopSpeed: return MaxTopSpeed;
        case eUpgradeType::Handling: return MaxHandling;
        case eUpgradeType::Braking: return MaxBrake;
        default: return 0.0f;
        }
    }
};
