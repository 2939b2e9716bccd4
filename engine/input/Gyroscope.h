#pragma once
// The device's gyroscope, reached through Input::Gyro(). Readings are those of the current
// frame; they read as zero (identity attitude) while the gyroscope is off or absent.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Gyroscope {
public:
    /// The game switched the gyroscope on and the device has one.
    bool Enabled() const;
    /// Switching on a device without a gyroscope leaves it off.
    void SetEnabled(bool enabled) const;
    /// Gravity in the device's frame, in units of g (1 at rest).
    Vector3 Gravity() const;
    /// The device's orientation in space.
    Quaternion Attitude() const;
    /// Radians per second about the device's axes.
    Vector3 RotationRate() const;
};

} // namespace engine
