#pragma once
// The four skid-mark locators of a car, one per wheel in eCarWheel order.

enum class eSkidmark : int {
    skidmark_fl = 0,
    skidmark_fr = 1,
    skidmark_rl = 2,
    skidmark_rr = 3,
    /// The number of locators.
    skidmark_qty = 4,
};
