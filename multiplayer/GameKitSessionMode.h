#pragma once
// This device's role in a multiplayer match (CONST::SESSION_MODE).

enum class GameKitSessionMode : int {
    /// The host.
    Server = 0,
    /// The guest.
    Client = 1,
    /// No matchmaking role.
    Peer = 2,
};
