#pragma once
// Steering sources: the player car polls one every physics step when the on-screen wheel is
// not its steering control (or a game controller is active) and steers by its value,
// -1 (left) .. +1 (right). carAndroidSteer steers by tilting the device, or from a game
// controller's first axis and its two steering keys; on TV devices always from the controller.
// Main thread only.

#include "engine/math/Vector3.h"

#include <cstdint>

class carBase;

class carSteering {
public:
    /// A tilt of this size or less is ignored.
    static constexpr float ACCELEROMRTER_DEAD_ZONE = 0.05f;
    static constexpr float AccelerometerUpdateInterval = 1.0f / 60.0f;
    static constexpr float LowPassKernelWidthInSeconds = 1.0f;

    carSteering() = default;
    virtual ~carSteering() = default;
    carSteering(const carSteering&) = delete;
    carSteering& operator=(const carSteering&) = delete;

    virtual void SetSteering(float value) { m_horizontal = value; }
    virtual float SteerValue() const { return m_horizontal; }
    virtual void Poll() {}

    /// lowPassValue = lerp(lowPassValue, a, LowPassFilterFactor); returns it.
    engine::Vector3 LowPassFilterAccelerometer(const engine::Vector3& a);
    /// True when a lies within the smallest positive float of b on either side.
    static bool isEqual(float a, float b);

protected:
    carBase* m_playerRef = nullptr;
    float m_horizontal = 0.0f;
    float LowPassFilterFactor = AccelerometerUpdateInterval / LowPassKernelWidthInSeconds;
    engine::Vector3 lowPassValue;
};

class carAndroidSteer final : public carSteering {
public:
    /// Takes the car and chooses tilt by gyroscope (enabling it when needed) or accelerometer;
    /// asks the device-information service once whether the device is a TV box.
    explicit carAndroidSteer(carBase* car);

    void SetSteering(float value) override { m_horizontal = value; }
    float SteerValue() const override { return m_horizontal; }
    /// Reads this step's steering: on a TV box the controller's first axis; otherwise the
    /// device's tilt (x, dead zone 0.05) without a game controller, or the controller's first
    /// axis and, while it rests at 0 or is undefined, its two steering keys (left wins).
    void Poll() override;
    /// The tilt vector, in g in the device's frame: the gyroscope's gravity, or the
    /// accelerometer reading. A gravity reading of zero, or equal to the one of the previous
    /// frame's poll, switches this source to the accelerometer for good (that reading is still
    /// returned).
    engine::Vector3 getAcceleration();

    bool GyroEnabled() const { return m_GryoEneable; }
    bool IsTV() const { return isTV; }

private:
    bool m_GryoEneable = false;
    engine::Vector3 m_lastGyroValue;
    bool isTV = false;
    /// The frame of the last gravity reading compared (polls of one frame see one reading).
    std::int64_t m_lastGyroFrame = -1;
    bool m_reportedUndefinedAxis = false;
};
