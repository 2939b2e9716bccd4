#pragma once
// The performance upgrades; parts 0-3 are Performance, 4-7 DriveTrain, 8-11 Handling.

enum class eUpgrade : int {
    AirFilter = 0,
    Exhaust = 1,
    ECU = 2,
    EngineOil = 3,
    Clutch = 4,
    Lubricants = 5,
    Transmission = 6,
    Flywheel = 7,
    Tires = 8,
    Suspension = 9,
    Handbrake = 10,
    WeightReduction = 11,
    /// The number of upgrades.
    qty = 12,
};
