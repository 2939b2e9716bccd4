#pragma once
// The four bumper attachment nodes of a car model.

enum class eCarBumperNode : int {
    bumpernode_fl = 0,
    bumpernode_fr = 1,
    bumpernode_rl = 2,
    bumpernode_rr = 3,
    /// The number of nodes.
    bumpernode_qty = 4,
};
