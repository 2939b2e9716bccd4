#pragma once
// The race difficulty; the number indexes the reward and ghost-score tables of GAME_SETTINGS
// and the track catalogue's cup thresholds.

enum class eGameDifficulty : int {
    easy = 0,
    medium = 1,
    hard = 2,
    /// The number of difficulties.
    qty = 3,
};
