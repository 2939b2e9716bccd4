#pragma once
// The tabs of the upgrade screen, each holding four upgrades.

enum class eUpgradeCategory : int {
    Performance = 0,
    DriveTrain = 1,
    Handling = 2,
    /// The number of categories.
    qty = 3,
};
