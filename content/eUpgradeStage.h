#pragma once
// The stages of one upgrade; None is the stock part.

enum class eUpgradeStage : int {
    None = 0,
    Stage1 = 1,
    Stage2 = 2,
    Stage3 = 3,
    Stage4 = 4,
    /// The number of stages, None included.
    qty = 5,
};
