#pragma once
// An on/off user setting (camera stabiliser, sounds, automatic leaderboard submission).

enum class eActiveState : int {
    disabled = 0,
    enabled = 1,
    /// The number of states.
    qty = 2,
};
