#include "vehicle/driving/carSteering.h"

#include "foundation/game/CONST.h"
#include "input/VxInput.h"
#include "services/device/VxEtcetera.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <cmath>
#include <limits>

engine::Vector3 carSteering::LowPassFilterAccelerometer(const engine::Vector3& a) {
    lowPassValue = engine::Vector3::Lerp(lowPassValue, a, LowPassFilterFactor);
    return lowPassValue;
}

bool carSteering::isEqual(float a, float b) {
    constexpr float smallest = std::numeric_limits<float>::denorm_min();
    return a >= b - smallest && a <= b + smallest;
}

carAndroidSteer::carAndroidSteer(carBase* car) {
    m_lastGyroValue = engine::Vector3::zero;
    m_playerRef = car;
    m_GryoEneable = engine::Input::SupportsGyroscope();
    if (m_GryoEneable) {
        const engine::Gyroscope gyro = engine::Input::Gyro();
        if (!gyro.Enabled()) {
            gyro.SetEnabled(true);
            if (!gyro.Enabled()) m_GryoEneable = false;
        }
    }
    isTV = VxPlugin::VxEtcetera::IsAmazonTV() || VxPlugin::VxEtcetera::IsGoogleTV();
}

void carAndroidSteer::Poll() {
    constexpr VxInput::eAxis Axis0 = VxInput::eAxis::Axis0;
    if (isTV) {
        const float axis = VxInput::GetAxis(Axis0);
        if (std::isnan(axis) && !m_reportedUndefinedAxis) {
            // A TV box has no tilt to fall back on; once per race is enough to tell.
            m_reportedUndefinedAxis = true;
            engine::Log::Warning("carAndroidSteer.Poll: the controller's first axis is undefined (NaN), valid "
                                 "-1..1; steering 0 while it stays undefined.");
        }
        SetSteering(std::isnan(axis) ? 0.0f : axis);
        return;
    }

    m_horizontal = 0.0f;
    if (!VxInput::AnyActiveController()) {
        const float x = getAcceleration().x;
        // Past the dead zone the raw tilt steers: no rescaling from its edge.
        if (std::fabs(x) > ACCELEROMRTER_DEAD_ZONE) m_horizontal = x * CONST::TILT_FACTOR;
        return;
    }

    const float axis = VxInput::GetAxis(Axis0);
    if (axis != 0.0f && !std::isnan(axis))
        SetSteering(axis);
    else if (VxInput::GetKey(VxInput::eKey::Action5))
        SetSteering(-1.0f);
    else if (VxInput::GetKey(VxInput::eKey::Action6))
        SetSteering(1.0f);
    else
        SetSteering(0.0f);
}

engine::Vector3 carAndroidSteer::getAcceleration() {
    if (!m_GryoEneable || !engine::Input::SupportsGyroscope()) return engine::Input::Acceleration();
    const engine::Vector3 gravity = engine::Input::Gyro().Gravity();
    // Readings change only at a frame's input update, and a frame may run two physics steps:
    // only a reading of a later frame tells whether the gyroscope still tracks the device.
    const std::int64_t frame = engine::Time::FrameCount();
    if (frame != m_lastGyroFrame) {
        m_lastGyroFrame = frame;
        // A gyroscope that gives nothing, or the very same gravity again, is not tracking the
        // device; the accelerometer steers from the next poll on.
        const engine::Vector3 change = gravity - m_lastGyroValue;
        if (gravity.Magnitude() == 0.0f || change.Magnitude() == 0.0f) {
            engine::Log::Info(" Falling back to accelerometer! ");
            m_GryoEneable = false;
        }
    }
    m_lastGyroValue = gravity;
    return gravity;
}
