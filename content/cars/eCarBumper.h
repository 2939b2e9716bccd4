#pragma once
// The two bumpers of a car.

enum class eCarBumper : int {
    bumper_front = 0,
    bumper_rear = 1,
    /// The number of bumpers (the name is kept as its users spell it).
    bumper_qrt = 2,
};
