#pragma once
// The states of a breakable bumper.

enum class eBumperState : int {
    None = 0,
    DamagedLeft = 1,
    DamagedRight = 2,
    BrokenDelay = 3,
    Broken = 4,
    Qty = 5,
};
