#pragma once
// The on-screen throttle control: a throttle bar or a pair of pedals.

enum class eControlType : int {
    throttle = 0,
    pedal = 1,
    /// The number of control types.
    qty = 2,
};
