#pragma once
// The look of the on-screen throttle bar ("THROTTLEBAR_A" or "THROTTLEBAR_B").

enum class eThrottleStyle : int {
    style_a = 0,
    style_b = 1,
    /// The number of styles.
    qty = 2,
};
