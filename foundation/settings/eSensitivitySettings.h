#pragma once
// The steering sensitivity levels of the driving controls.

enum class eSensitivitySettings : int {
    min = 0,
    low = 1,
    medium = 2,
    high = 3,
    max = 4,
    /// The number of levels.
    qty = 5,
};
