#pragma once
// The kind of a multiplayer match (CONST::MM_TYPE).

enum class eMMType : int {
    /// Over the local network.
    local = 0,
    /// Over the socket game server, with its network clock.
    online = 1,
    /// The number of kinds.
    qty = 2,
};
