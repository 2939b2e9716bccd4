/*
 * Holds the upgrade records of all cars, moves them to and from PlayerPrefsExt, and computes what
 * a car's purchases add to its stats. Queries pick the car's record and let UpgradeProgress do the
 * counting. Load and save walk the same car and upgrade pairs and build their keys with the same
 * two helpers, so what one writes the other finds.
 */
#include "content/progress/Upgrades.h"

#include "content/cars/CAR_SPECS.h"
#include "content/CheckedIndex.h"
#include "content/progress/UPGRADES.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "vehicle/driving/CarStats.h"

#include <cstddef>
#include <string_view>

namespace {

eCarType CheckedCar(eCarType car, std::string_view operation) {
    return static_cast<eCarType>(CheckedIndex(car, UPGRADES::kCarCount, operation, "car"));
}

// Both names are part of the stored format; a change to either makes the saved entry read as
// missing.
std::string MaskKey(eCarType car, eUpgrade upgrade) {
    return CAR_SPECS::GetSaveCarName(car) + UPGRADES::GetSaveUpgradeName(upgrade);
}

std::string FlagKey(eCarType car, eUpgrade upgrade) { return MaskKey(car, upgrade) + Upgrades::c_szAllUnlockedName; }

} // namespace

Upgrades::Upgrades() { Reset(); }

void Upgrades::Reset() {
    for (UpgradeProgress& progress : m_arUpgradeProgress) progress.Reset();
}

// Hands out the live record, so changes made through the reference are what the next save writes.
UpgradeProgress& Upgrades::GetUpgradeProgress(eCarType car) {
    return m_arUpgradeProgress[static_cast<std::size_t>(CheckedCar(car, "Upgrades.GetUpgradeProgress"))];
}

const UpgradeProgress& Upgrades::GetUpgradeProgress(eCarType car) const {
    return m_arUpgradeProgress[static_cast<std::size_t>(CheckedCar(car, "Upgrades.GetUpgradeProgress"))];
}

int Upgrades::GetCarUpgradeValue(eCarType car, eUpgradeType type) const {
    return GetUpgradeProgress(car).GetUpgradeValueSum(type);
}

float Upgrades::GetCarUpgradeRatio(eCarType car, eUpgradeType type) const {
    return GetUpgradeProgress(car).GetUpgradeValueRatio(type);
}

// With Stage1 and Stage2 of the handbrake, car_mizuchi_srz has a Braking ratio of 35 / 150 and a
// ceiling of 0.5, so the gain is about 0.117 of its maximum.
float Upgrades::GetCarUpgradeAdd(eCarType car, eUpgradeType type) const {
    constexpr std::string_view operation = "Upgrades.GetCarUpgradeAdd";
    // One checked car and stat for all three factors, so they always describe the same car.
    const eCarType checkedCar = CheckedCar(car, operation);
    const auto checkedType =
        static_cast<eUpgradeType>(CheckedIndex(type, UPGRADES::kTypeCount, operation, "stat type"));
    const float ratio = GetUpgradeProgress(checkedCar).GetUpgradeValueRatio(checkedType);
    return ratio * UPGRADES::GetCarUpgradeMaxValue(checkedCar, checkedType) *
           CAR_SPECS::GetCarMaxStats(checkedCar).GetStat(checkedType);
}

// Overwrites every mask and flag, so nothing held before the load survives and no Reset is needed
// first.
void Upgrades::LoadValuesFromPlayerPrefsExt() {
    for (int c = 0; c < UPGRADES::kCarCount; ++c) {
        const auto car = static_cast<eCarType>(c);
        UpgradeProgress& progress = m_arUpgradeProgress[static_cast<std::size_t>(c)];
        for (int u = 0; u < UPGRADES::kUpgradeCount; ++u) {
            const auto upgrade = static_cast<eUpgrade>(u);
            progress.SetUpgradeStageBits(upgrade, PlayerPrefsExt::GetInt(MaskKey(car, upgrade), 0));
            progress.SetUpgradeAllUnlocked(upgrade, PlayerPrefsExt::GetInt(FlagKey(car, upgrade), 0) == 1);
        }
    }
}

// Forcing 30 (2 + 4 + 8 + 16) stores Stage1 to Stage4 as bought for every upgrade. The records in
// memory keep their own masks until the next load reads the forced ones.
void Upgrades::SaveValuesToPlayerPrefsExt(int forcedValue) const {
    for (int c = 0; c < UPGRADES::kCarCount; ++c) {
        const auto car = static_cast<eCarType>(c);
        const UpgradeProgress& progress = m_arUpgradeProgress[static_cast<std::size_t>(c)];
        for (int u = 0; u < UPGRADES::kUpgradeCount; ++u) {
            const auto upgrade = static_cast<eUpgrade>(u);
            const int mask = forcedValue != c_noForcedValue ? forcedValue : progress.GetUpgradeStageBits(upgrade);
            PlayerPrefsExt::SetInt(MaskKey(car, upgrade), mask);
            // The flag is written from the record even when the mask is forced.
            PlayerPrefsExt::SetInt(FlagKey(car, upgrade), progress.IsUpgradeAllUnlocked(upgrade) ? 1 : 0);
        }
    }
}
