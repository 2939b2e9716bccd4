/*
 * Keeps the stages bought for one car as bit masks and turns them into points and ratios per stat.
 * Writers change a mask or a flag; the sums are worked out from the masks on each call, so nothing
 * cached can go stale. Stage points and stat totals come from UPGRADES, while this object holds
 * only what was bought.
 */
#include "content/progress/UpgradeProgress.h"

#include "content/CheckedIndex.h"

#include <cstddef>
#include <string_view>

namespace {

// For reads only: a bad upgrade falls back to entry 0, so a getter still has a value to return.
std::size_t ReadIndex(eUpgrade upgrade, std::string_view operation) {
    return static_cast<std::size_t>(CheckedIndex(upgrade, UPGRADES::kUpgradeCount, operation, "upgrade"));
}

// For writes, which are dropped instead of redirected; falling back to entry 0 would change the
// air filter's record by mistake.
bool IsUpgradeInRange(eUpgrade upgrade, std::string_view operation) {
    return IsIndexInRange(static_cast<int>(upgrade), UPGRADES::kUpgradeCount, operation, "upgrade");
}

bool IsStageInRange(eUpgradeStage stage, std::string_view operation) {
    return IsIndexInRange(static_cast<int>(stage), UPGRADES::kStageCount, operation, "stage");
}

// Shifting by a stage taken from outside is done only after the range check: a shift by a
// negative count or by 32 or more is undefined.
int StageBit(int stage) { return 1 << stage; }

} // namespace

UpgradeProgress::UpgradeProgress() { Reset(); }

void UpgradeProgress::Reset() {
    m_upgradeStages.fill(0);
    m_upgradeAllUnlocked.fill(false);
}

int UpgradeProgress::GetUpgradeStageBits(eUpgrade upgrade) const {
    return m_upgradeStages[ReadIndex(upgrade, "UpgradeProgress.GetUpgradeStageBits")];
}

void UpgradeProgress::SetUpgradeStageBits(eUpgrade upgrade, int bits) {
    if (!IsUpgradeInRange(upgrade, "UpgradeProgress.SetUpgradeStageBits")) return;
    m_upgradeStages[static_cast<std::size_t>(upgrade)] = bits;
}

void UpgradeProgress::SetUpgradeStagePurchased(eUpgrade upgrade, eUpgradeStage stage) {
    constexpr std::string_view operation = "UpgradeProgress.SetUpgradeStagePurchased";
    if (!IsUpgradeInRange(upgrade, operation) || !IsStageInRange(stage, operation)) return;
    // OR keeps the stages bought earlier, and buying the same stage twice changes nothing. No
    // lower stage is required first.
    m_upgradeStages[static_cast<std::size_t>(upgrade)] |= StageBit(static_cast<int>(stage));
}

bool UpgradeProgress::IsUpgradeStagePurchased(eUpgrade upgrade, eUpgradeStage stage) const {
    constexpr std::string_view operation = "UpgradeProgress.IsUpgradeStagePurchased";
    const std::size_t u = ReadIndex(upgrade, operation);
    const int s = CheckedIndex(stage, UPGRADES::kStageCount, operation, "stage");
    return (m_upgradeStages[u] & StageBit(s)) != 0;
}

void UpgradeProgress::SetUpgradeAllUnlocked(eUpgrade upgrade, bool isAllUnlocked) {
    if (!IsUpgradeInRange(upgrade, "UpgradeProgress.SetUpgradeAllUnlocked")) return;
    // Leaves the stage mask alone, so the flag adds no points by itself.
    m_upgradeAllUnlocked[static_cast<std::size_t>(upgrade)] = isAllUnlocked;
}

bool UpgradeProgress::IsUpgradeAllUnlocked(eUpgrade upgrade) const {
    return m_upgradeAllUnlocked[ReadIndex(upgrade, "UpgradeProgress.IsUpgradeAllUnlocked")];
}

// A handbrake mask of 6 has bits 1 and 2 set, Stage1 and Stage2, so Braking gives 10 + 25 = 35
// points.
int UpgradeProgress::GetUpgradeValueSum(eUpgradeType type) const {
    const eUpgradeType checked = static_cast<eUpgradeType>(
        CheckedIndex(type, UPGRADES::kTypeCount, "UpgradeProgress.GetUpgradeValueSum", "stat type"));
    int sum = 0;
    for (int u = 0; u < UPGRADES::kUpgradeCount; ++u) {
        const auto upgrade = static_cast<eUpgrade>(u);
        if (UPGRADES::GetUpgradeType(upgrade) != checked) continue;
        const int bits = m_upgradeStages[static_cast<std::size_t>(u)];
        // Stops at the last known stage, so higher bits in a stored mask add nothing and the sum
        // cannot exceed the stat's total.
        for (int s = 0; s < UPGRADES::kStageCount; ++s)
            if ((bits & StageBit(s)) != 0) sum += UPGRADES::GetUpgradeValue(upgrade, static_cast<eUpgradeStage>(s));
    }
    return sum;
}

float UpgradeProgress::GetUpgradeValueRatio(eUpgradeType type) const {
    // Checked once up front, so the sum and the total below refer to the same stat even when the
    // argument was out of range.
    const eUpgradeType checked = static_cast<eUpgradeType>(
        CheckedIndex(type, UPGRADES::kTypeCount, "UpgradeProgress.GetUpgradeValueRatio", "stat type"));
    return static_cast<float>(GetUpgradeValueSum(checked)) /
           static_cast<float>(UPGRADES::GetUpgradeValueTotalSum(checked));
}
