#pragma once
// What one car has of the performance upgrades: per upgrade, a bit mask of the stages bought
// (bit s, the value 1 << s, set means stage s was bought) and a flag that opens every stage
// of that upgrade to this car whatever the profile's stage locks say. A bought stage is always
// in effect; the stages of one upgrade need not be contiguous. Plain value object; Upgrades
// keeps one per car and saves them.
//
// Reading with an upgrade, stage or stat outside its enumeration reads index 0, with a
// warning; writing with one changes nothing, with a warning.

#include "content/progress/UPGRADES.h"
#include "content/progress/eUpgrade.h"
#include "content/progress/eUpgradeStage.h"
#include "content/progress/eUpgradeType.h"

#include <array>

class UpgradeProgress {
public:
    /// Nothing bought, no flag set.
    UpgradeProgress();

    /// Clears every mask and flag.
    void Reset();

    /// The upgrade's whole stage mask.
    int GetUpgradeStageBits(eUpgrade upgrade) const;
    /// Replaces the upgrade's whole stage mask (bits above Stage4 are kept but count for nothing).
    void SetUpgradeStageBits(eUpgrade upgrade, int bits);
    /// Sets the stage's bit.
    void SetUpgradeStagePurchased(eUpgrade upgrade, eUpgradeStage stage);
    /// Whether the stage's bit is set.
    bool IsUpgradeStagePurchased(eUpgrade upgrade, eUpgradeStage stage) const;
    void SetUpgradeAllUnlocked(eUpgrade upgrade, bool isAllUnlocked);
    /// Whether every stage of the upgrade is open to this car.
    bool IsUpgradeAllUnlocked(eUpgrade upgrade) const;

    /// The points of every bought stage of every upgrade of the stat.
    int GetUpgradeValueSum(eUpgradeType type) const;
    /// GetUpgradeValueSum divided by the stat's total points: 0..1, and 1 only when every
    /// stage of every upgrade of the stat is bought.
    float GetUpgradeValueRatio(eUpgradeType type) const;

private:
    std::array<int, UPGRADES::kUpgradeCount> m_upgradeStages{};
    std::array<bool, UPGRADES::kUpgradeCount> m_upgradeAllUnlocked{};
};
