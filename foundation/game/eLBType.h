#pragma once
// The leaderboard source: the device's own scores or the online board.

enum class eLBType : int {
    local = 0,
    online = 1,
    /// The number of sources.
    qty = 2,
};
