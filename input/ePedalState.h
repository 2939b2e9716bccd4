#pragma once
// What the touch pedals do: nothing, accelerate (gas pedal held) or reverse (reverse pedal held).

enum class ePedalState : int {
    None = 0,
    Accel = 1,
    Reverse = 2,
    /// The number of states.
    qty = 3,
};
