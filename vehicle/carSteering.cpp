/*
 * Smooths accelerometer readings by blending them into a running value, and ties the Android
 * steering object to its car.
 */
#include "vehicle/carSteering.h"

engine::Vector3 carSteering::LowPassFilterAccelerometer(const engine::Vector3& a) {
    // The result is the next call's starting point, so smoothing depends on how often this is
    // called.
    lowPassValue = engine::Vector3::Lerp(lowPassValue, a, LowPassFilterFactor);
    return lowPassValue;
}
bool carSteering::isEqual(float, float) { return false; }
carAndroidSteer::carAndroidSteer(carBase* car) { m_playerRef = car; }
void carAndroidSteer::Poll() {}
engine::Vector3 carAndroidSteer::getAcceleration() { return {}; }
