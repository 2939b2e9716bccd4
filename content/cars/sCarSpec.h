#pragma once
// A car's drivetrain, gearbox and selectable body colours: a plain value record that the car
// catalogue builds once per car and hands out as copies.

#include "content/cars/eCarSoundType.h"
#include "content/cars/eWheelDrive.h"

#include "engine/math/Color.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

struct sCarSpec {
    /// Every car has four forward gears; each gear array holds one entry per gear, gear 1 first.
    static constexpr std::size_t GEAR_COUNT = 4;
    using GearTable = std::array<float, GEAR_COUNT>;

    /// Engine sound family.
    eCarSoundType CarSoundType;
    eWheelDrive WheelDrive;
    /// Torque scale of the car model.
    float TorqueMultiplier;
    /// Duration of a gear change, seconds of game time.
    float GearChangeTime;
    /// Per gear, the normalised speed (share of top speed) at which the gear begins; after an
    /// up-shift the speed continues from the next gear's entry.
    GearTable GearLowThresholds;
    /// Per gear, the normalised speed above which the motor shifts up.
    GearTable GearHighThresholds;
    /// Per gear, the factor on the engine-sound revolutions.
    GearTable GearAudioMult;
    /// Per gear, the factor on acceleration.
    GearTable GearAccelMult;
    /// The body colours the player can choose (RGBA); a costume's body-colour number indexes
    /// it, and its length is the car's colour count.
    std::vector<engine::Color> Colors;

    sCarSpec(eCarSoundType carSoundType, eWheelDrive wheelDrive, float torqueMultiplier, float gearChangeTime,
             const GearTable& gearLowThresholds, const GearTable& gearHighThresholds, const GearTable& gearAudioMult,
             const GearTable& gearAccelMult, std::vector<engine::Color> colors)
        : CarSoundType(carSoundType),
          WheelDrive(wheelDrive),
          TorqueMultiplier(torqueMultiplier),
          GearChangeTime(gearChangeTime),
          GearLowThresholds(gearLowThresholds),
          GearHighThresholds(gearHighThresholds),
          GearAudioMult(gearAudioMult),
          GearAccelMult(gearAccelMult),
          Colors(std::move(colors)) {}
};
