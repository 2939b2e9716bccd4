/*
 * Passes the gyroscope switch to the input system and serves readings from the shared input state,
 * with each reading checking Enabled() first and falling back to zero or the identity rotation.
 */
#include "engine/input/Gyroscope.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
const InputState& S() { return InputSystem::Get().State(); }
} // namespace

bool Gyroscope::Enabled() const { return InputSystem::Get().GyroEnabled(); }
void Gyroscope::SetEnabled(bool enabled) const { InputSystem::Get().SetGyroEnabled(enabled); }
Vector3 Gyroscope::Gravity() const { return Enabled() ? S().GyroGravity() : Vector3::zero; }
Quaternion Gyroscope::Attitude() const { return Enabled() ? S().GyroAttitude() : Quaternion::identity; }
Vector3 Gyroscope::RotationRate() const { return Enabled() ? S().GyroRotationRate() : Vector3::zero; }

} // namespace engine
