#pragma once
// The static catalogue of the 12 performance upgrades, each with the stages Stage1..Stage4
// (and None, the stock part, worth 0 points at price 0): the stat points and cash price of
// every stage, the car stat each upgrade raises, its category, the share of each car's
// maximum stats that upgrades can add (the ceilings), the cached totals per stat, the preview
// of the upgrade screen and the constants of the tuning sliders.
//
// Points are the stat points one stage adds on its own; the stages of an upgrade add up.
// Whether a stage may be bought is a lock of the whole profile (UNLOCKING); what a car has
// bought is its UpgradeProgress.
//
// An upgrade, stage, stat or car outside its enumeration's range (car_current included) is
// read as index 0, with a warning. Static class; the tables never change. Main thread only.

#include "content/cars/eCarType.h"
#include "content/progress/eUpgrade.h"
#include "content/progress/eUpgradeCategory.h"
#include "content/progress/eUpgradeStage.h"
#include "content/progress/eUpgradeType.h"

#include <array>
#include <string>

class UPGRADES final {
public:
    UPGRADES() = delete;

    static constexpr int kUpgradeCount = static_cast<int>(eUpgrade::qty);
    /// Stages per upgrade, None included.
    static constexpr int kStageCount = static_cast<int>(eUpgradeStage::qty);
    static constexpr int kTypeCount = static_cast<int>(eUpgradeType::qty);
    static constexpr int kCarCount = static_cast<int>(eCarType::car_qty);

    /// Preview gain per eUpgradeType (fraction of a full stat bar) while the upgrade screen
    /// offers a stage; 0 otherwise. Screen state, written by the upgrade screen.
    static inline std::array<float, kTypeCount> TEMP_UPGRADE = {0.0f, 0.0f, 0.0f, 0.0f};

    /// Acceleration slider a: (2a - 1) x this is added to top speed and taken from acceleration.
    static constexpr float SLIDER_ACCEL_TS_VALUE = 0.05f;
    /// Steering slider s: the car model's steering factor is (2s - 1) x this + 1.
    static constexpr float SLIDER_STEERING_OFFSET = 0.2f;
    /// Suspension slider u: the car model's suspension factor is (2u - 1) x this + 1.
    static constexpr float SLIDER_SUSPENSION_OFFSET = 0.6f;
    /// Weight-distribution slider w: the car model keeps 2w - this.
    static constexpr float SLIDER_WEIGHT_OFFSET = 10.0f;

    /// The upgrade's save name ("airfilter"), part of the store keys of Upgrades.
    static std::string GetSaveUpgradeName(eUpgrade upgrade);
    /// The ceiling: the share (0..1) of the car's maximum of the stat that all upgrades of
    /// that stat together add. A car without upgrades has (1 - ceiling) of its maximum.
    static float GetCarUpgradeMaxValue(eCarType car, eUpgradeType type);

    /// Computes the point and price totals per stat. Start-up calls it once.
    static void InitValues();
    /// The points or the price of one stage (None gives 0).
    static int GetUpgradeValue(eUpgrade upgrade, eUpgradeStage stage);
    static int GetUpgradePrice(eUpgrade upgrade, eUpgradeStage stage);
    /// Performance for upgrades 0..3, DriveTrain for 4..7, Handling for 8..11.
    static eUpgradeCategory GetUpgradeCategory(eUpgrade upgrade);
    /// The stat the upgrade raises.
    static eUpgradeType GetUpgradeType(eUpgrade upgrade);
    /// The stage's points divided by the total points of the upgrade's stat.
    static float GetUpgradeValueRatio(eUpgrade upgrade, eUpgradeStage stage);
    /// The total points or price of every stage of every upgrade of the stat. Before
    /// InitValues they compute the totals, with the warning
    /// "Sum is not initialised, call InitValues once first."
    static int GetUpgradeValueTotalSum(eUpgradeType type);
    static int GetUpgradePriceTotalSum(eUpgradeType type);
    /// Sets the four TEMP_UPGRADE entries to 0.
    static void FlushTempUpgrade();

    /// Forgets the totals and clears TEMP_UPGRADE, as at process start (tests).
    static void ResetForTesting();

private:
    /// Totals per eUpgradeType; -1 until computed.
    static inline std::array<int, kTypeCount> arUpgradeValueSums = {-1, -1, -1, -1};
    static inline std::array<int, kTypeCount> arUpgradePriceSums = {-1, -1, -1, -1};
};
