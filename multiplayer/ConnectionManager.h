#pragma once
// The multiplayer connection's shared state. The remote player's data and the connection
// itself come with multiplayer.

class ConnectionManager {
public:
    /// Test switch, off in play: the player's own network messages come back as the
    /// opponent's, and the opponent's car is built without a collider.
    static constinit inline bool USE_LOOP_BACK = false;

    /// Restores the defaults (tests).
    static void ResetForTesting() { USE_LOOP_BACK = false; }
};
