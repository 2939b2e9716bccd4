#pragma once
// The player's performance upgrades: one UpgradeProgress per car, and their load and save
// through the game's store. The player profile owns the one instance for the life of the
// process.
//
// Store entries per car c and upgrade u, keys joined without separator from the car's save
// name (CAR_SPECS::GetSaveCarName) and the upgrade's (UPGRADES::GetSaveUpgradeName):
//   save name of c + save name of u                 int  the stage bit mask ("mizuchiairfilter")
//   save name of c + save name of u + "allunlocked" int  1 when the all-unlocked flag is set, else 0
//
// A car outside car_mizuchi_srz..car_namazu_gts (car_current included) reads as
// car_mizuchi_srz, with a warning. Nothing here saves the store to disk. Main thread only.

#include "content/progress/UpgradeProgress.h"
#include "content/cars/eCarType.h"
#include "content/progress/eUpgrade.h"
#include "content/progress/eUpgradeType.h"

#include <array>
#include <string>

class Upgrades {
public:
    /// Suffix of the all-unlocked flag's store key.
    static constexpr const char* c_szAllUnlockedName = "allunlocked";
    /// The forced value that saves every car's own masks.
    static constexpr int c_noForcedValue = -1;

    /// Nothing bought for any car.
    Upgrades();

    /// Resets every car's record.
    void Reset();

    /// The car's record (the same object for the life of this instance).
    UpgradeProgress& GetUpgradeProgress(eCarType car);
    const UpgradeProgress& GetUpgradeProgress(eCarType car) const;

    /// The car's bought points of the stat.
    int GetCarUpgradeValue(eCarType car, eUpgradeType type) const;
    /// The car's bought share of the stat's total points (0..1).
    float GetCarUpgradeRatio(eCarType car, eUpgradeType type) const;
    /// The stat gain of the bought stages (fraction of a full bar): bought ratio x the car's
    /// ceiling (UPGRADES::GetCarUpgradeMaxValue) x the car's maximum of the stat.
    float GetCarUpgradeAdd(eCarType car, eUpgradeType type) const;

    /// Reads every car's masks and flags from the store: a missing mask is 0; a flag is set
    /// only when its entry is exactly 1.
    void LoadValuesFromPlayerPrefsExt();
    /// Writes the 21 x 12 masks and flags into the store, for owned cars and others alike;
    /// with a forcedValue other than c_noForcedValue that value is written in place of every
    /// mask (a developer override).
    void SaveValuesToPlayerPrefsExt(int forcedValue) const;

private:
    std::array<UpgradeProgress, UPGRADES::kCarCount> m_arUpgradeProgress;
};
