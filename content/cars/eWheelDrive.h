#pragma once
// Which wheels a car drives. With all-wheel drive the front wheels leave skid marks too.

enum class eWheelDrive : int {
    wheeldrive_all = 0,
    wheeldrive_rear = 1,
    /// The number of drive kinds.
    wheeldrive_qty = 2,
};
