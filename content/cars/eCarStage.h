#pragma once
// A car's body-kit stage.

enum class eCarStage : int {
    /// The stage of the race being set up (CONST::CAR_STAGE).
    stage_current = -1,
    stage_default = 0,
    stage_1 = 1,
    stage_2 = 2,
    stage_3 = 3,
    /// The number of stages.
    stage_qty = 4,
};
