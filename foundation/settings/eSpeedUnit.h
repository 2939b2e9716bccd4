#pragma once
// The unit speeds and distances are shown in.

enum class eSpeedUnit : int {
    mph = 0,
    kph = 1,
    /// The number of units.
    qty = 2,
};
