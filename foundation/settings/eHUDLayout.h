#pragma once
// Which hand the touch-control layout is laid out for.

enum class eHUDLayout : int {
    layout_right = 0,
    layout_left = 1,
    /// The number of layouts.
    qty = 2,
};
