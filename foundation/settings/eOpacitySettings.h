#pragma once
// The opacity levels of the touch controls; level k draws them with alpha (k + 1) / 5.

enum class eOpacitySettings : int {
    min = 0,
    low = 1,
    medium = 2,
    high = 3,
    max = 4,
    /// The number of levels.
    qty = 5,
};
