#pragma once
// The engine clip slots of the car audio: the number indexes its per-type clip table and its
// loaded engine clips. On* clips are recorded on throttle, Off* off throttle.

enum class eCarSound : int {
    OnIdle = 0,
    OnVeryLow = 1,
    OnLow = 2,
    OnMid = 3,
    OnHigh = 4,
    OffIdle = 5,
    OffIdleOffIdle = 6,
    OffVeryLow = 7,
    OffLow = 8,
    OffMid = 9,
    OffHigh = 10,
    OffLimiter = 11,
    OnLimiter = 12,
    TurboDumpLow = 13,
    TurboDumpMed = 14,
    TurboDumpHigh = 15,
    Rumble1 = 16,
    Rumble2 = 17,
    Rumble3 = 18,
    Rumble4 = 19,
    ExhaustResonation = 20,
    /// The number of slots.
    qty = 21,
};
