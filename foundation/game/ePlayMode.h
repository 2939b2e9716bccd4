#pragma once
// The play mode the player chose; the number indexes the quality tables (five per device class).

enum class ePlayMode : int {
    playmode_none = -1,
    playmode_career = 0,
    playmode_multiplayer = 1,
    playmode_practice = 2,
    playmode_tournament = 3,
    playmode_tutorial = 4,
    /// The number of play modes.
    playmode_qty = 5,
};
