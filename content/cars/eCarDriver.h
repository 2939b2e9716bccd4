#pragma once
// Who drives a race car: the player, the ghost opponent or an online opponent. Every quality
// lookup that takes an is-opponent flag is given driver != player.

enum class eCarDriver : int {
    player = 0,
    ai = 1,
    remote = 2,
    /// The number of drivers.
    qty = 3,
};
