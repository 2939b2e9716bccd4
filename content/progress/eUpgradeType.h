#pragma once
// The car stat an upgrade raises; also the index of the four stats of a car's ratings.

enum class eUpgradeType : int {
    Acceleration = 0,
    TopSpeed = 1,
    Handling = 2,
    Braking = 3,
    /// The number of stats.
    qty = 4,
};
