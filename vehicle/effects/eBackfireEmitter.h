#pragma once
// The exhaust emitters of a car's backfire effect.

enum class eBackfireEmitter : int {
    L1 = 0,
    L2 = 1,
    R1 = 2,
    R2 = 3,
    qty = 4,
};
