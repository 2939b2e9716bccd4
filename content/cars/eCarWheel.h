#pragma once
// The four wheels of a car; indexes the wheel names of the car catalogue and the car model's
// wheel tables.

enum class eCarWheel : int {
    wheel_fl = 0,
    wheel_fr = 1,
    wheel_rl = 2,
    wheel_rr = 3,
    /// The number of wheels.
    wheel_qty = 4,
};
