#pragma once
// What the touch throttle bar does: nothing, accelerate (bar held) or reverse (reverse arrow held).

enum class eThrottleState : int {
    None = 0,
    Acceleration = 1,
    Reverse = 2,
    /// The number of states.
    qty = 3,
};
