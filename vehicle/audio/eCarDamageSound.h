#pragma once
// The car audio's collision sounds; the number indexes its damage clips.

enum class eCarDamageSound : int {
    Barrier = 0,
    Car = 1,
    Cone = 2,
    HayStack = 3,
    /// The loop while the car scrapes along a wall.
    ScrapeBarrier = 4,
};
