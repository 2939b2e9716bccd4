#pragma once
// Lock state of everything the player can own, kept in the engine's preferences store.
// Locks belong to the profile as a whole: an upgrade stage unlocked once is unlocked for
// every car. Main thread only.

#include "content/eUpgrade.h"
#include "content/eUpgradeStage.h"

#include <string>

class UNLOCKING final {
public:
    UNLOCKING() = delete;

    /// True while the stage of the upgrade is locked (key part name + "_" + stage name,
    /// for example "Exhaust_Stage2"). Values outside the enumerations read as locked.
    static bool IsLocked(eUpgrade upgrade, eUpgradeStage stage);
    /// Unlocks the stage of the upgrade; values outside the enumerations are refused with a
    /// logged warning.
    static void UnlockUpgrade(eUpgrade upgrade, eUpgradeStage stage);
};
