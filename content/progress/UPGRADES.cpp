/*
 * Answers questions about upgrade stages and car ceilings from two constant tables, and derives
 * totals per stat from the first one. A query turns its enum arguments into array indices through
 * small checking helpers and then reads one cell. The totals sit in two static arrays that
 * InitValues fills together; a total getter that finds them unset runs InitValues itself.
 * UpgradeProgress and Upgrades build their sums, ratios and store keys on these answers.
 */
#include "content/progress/UPGRADES.h"

#include "content/CheckedIndex.h"

#include "engine/core/Log.h"

#include <cstddef>
#include <string_view>

namespace {

using Type = eUpgradeType;

constexpr std::size_t kUpgrades = static_cast<std::size_t>(UPGRADES::kUpgradeCount);
constexpr std::size_t kStages = static_cast<std::size_t>(UPGRADES::kStageCount);
constexpr std::size_t kTypes = static_cast<std::size_t>(UPGRADES::kTypeCount);
constexpr std::size_t kCars = static_cast<std::size_t>(UPGRADES::kCarCount);

// Points and prices are both indexed by stage, so cell 0 belongs to None and adds nothing to a
// sum.
struct UpgradeRow {
    eUpgrade upgrade;
    eUpgradeType type;
    // Becomes part of the store keys built in Upgrades, so changing a text here leaves values
    // saved under the old key unread.
    const char* saveName;
    // Stages None, Stage1..Stage4.
    std::array<int, kStages> points;
    std::array<int, kStages> prices;
};

// The prices are exactly these, although a few are not ordered by stage (Exhaust and
// Suspension stage 3 cost less than stage 2) and some cost tens rather than hundreds.
constexpr std::array<UpgradeRow, kUpgrades> kUpgradeTable = {{
    // upgrade                    stat               save name          points               prices
    {eUpgrade::AirFilter,       Type::Acceleration, "airfilter",       {0, 3, 8, 18, 30},   {0, 50, 60, 350, 400}},
    {eUpgrade::Exhaust,         Type::Acceleration, "exhaust",         {0, 5, 15, 30, 50},  {0, 50, 500, 250, 1000}},
    {eUpgrade::ECU,             Type::TopSpeed,     "ecu",             {0, 10, 25, 45, 70}, {0, 16, 600, 450, 1100}},
    {eUpgrade::EngineOil,       Type::Acceleration, "engineoil",       {0, 3, 8, 16, 28},   {0, 15, 14, 11, 21}},
    {eUpgrade::Clutch,          Type::Acceleration, "clutch",          {0, 5, 15, 30, 50},  {0, 400, 500, 700, 1500}},
    {eUpgrade::Lubricants,      Type::TopSpeed,     "lubricants",      {0, 5, 15, 30, 50},  {0, 6, 13, 23, 20}},
    {eUpgrade::Transmission,    Type::TopSpeed,     "transmission",    {0, 5, 15, 30, 50},  {0, 600, 1200, 2400, 3000}},
    {eUpgrade::Flywheel,        Type::Acceleration, "flywheel",        {0, 10, 25, 45, 70}, {0, 150, 300, 400, 450}},
    {eUpgrade::Tires,           Type::Handling,     "tires",           {0, 10, 25, 45, 70}, {0, 900, 1200, 1500, 1900}},
    {eUpgrade::Suspension,      Type::Handling,     "suspension",      {0, 10, 25, 45, 70}, {0, 250, 650, 450, 1200}},
    {eUpgrade::Handbrake,       Type::Braking,      "handbrake",       {0, 10, 25, 45, 70}, {0, 250, 500, 600, 800}},
    {eUpgrade::WeightReduction, Type::Handling,     "weightreduction", {0, 5, 15, 30, 50},  {0, 600, 1000, 1400, 1800}},
}};

// Ceilings per eCarType: Acceleration, TopSpeed, Handling, Braking.
constexpr std::array<std::array<float, kTypes>, kCars> kCeilings = {{
    {0.45f, 0.5f, 0.6f, 0.5f},    // car_mizuchi_srz
    {0.45f, 0.55f, 0.6f, 0.65f},  // car_rohr_turbo
    {0.45f, 0.4f, 0.65f, 0.6f},   // car_wada_r2
    {0.5f, 0.5f, 0.55f, 0.45f},   // car_hydra_gsr
    {0.4f, 0.5f, 0.6f, 0.55f},    // car_vampire_svx
    {0.55f, 0.5f, 0.4f, 0.45f},   // car_stinger_gts
    {0.55f, 0.5f, 0.6f, 0.55f},   // car_tomahawk_69
    {0.55f, 0.5f, 0.65f, 0.6f},   // car_vulture
    {0.4f, 0.5f, 0.6f, 0.55f},    // car_tomahawk_600gt
    {0.4f, 0.45f, 0.6f, 0.55f},   // car_intenza_gs
    {0.5f, 0.45f, 0.4f, 0.5f},    // car_tensio_gtx
    {0.35f, 0.4f, 0.55f, 0.5f},   // car_elixa_m12
    {0.35f, 0.4f, 0.55f, 0.5f},   // car_radia_helix
    {0.55f, 0.5f, 0.4f, 0.45f},   // car_kodora_turbo
    {0.45f, 0.5f, 0.6f, 0.55f},   // car_kommando_gto
    {0.55f, 0.5f, 0.65f, 0.6f},   // car_kunna_zxr
    {0.5f, 0.45f, 0.4f, 0.5f},    // car_avaneo_turbo
    {0.5f, 0.45f, 0.5f, 0.45f},   // car_combusta_ls
    {0.55f, 0.55f, 0.6f, 0.55f},  // car_macero_gt
    {0.45f, 0.5f, 0.6f, 0.5f},    // car_oceana_lx
    {0.5f, 0.45f, 0.5f, 0.55f},   // car_namazu_gts
}};

// Evaluated at compile time. A missing row is caught as well as a swapped one: the unfilled tail
// of the array would hold upgrade 0, which differs from its position.
constexpr bool RowsFollowTheEnumeration() {
    for (std::size_t u = 0; u < kUpgrades; ++u)
        if (static_cast<std::size_t>(kUpgradeTable[u].upgrade) != u) return false;
    return true;
}
// The getters index the table by enum value without searching, so they return the right row only
// while this order holds.
static_assert(RowsFollowTheEnumeration(), "one row per eUpgrade, in order");

// The result can index the table without another bounds check; for an out-of-range upgrade the
// getters answer for AirFilter, row 0.
std::size_t Upgrade(eUpgrade upgrade, std::string_view operation) {
    return static_cast<std::size_t>(CheckedIndex(upgrade, UPGRADES::kUpgradeCount, operation, "upgrade"));
}
std::size_t Stage(eUpgradeStage stage, std::string_view operation) {
    return static_cast<std::size_t>(CheckedIndex(stage, UPGRADES::kStageCount, operation, "stage"));
}
std::size_t StatType(eUpgradeType type, std::string_view operation) {
    return static_cast<std::size_t>(CheckedIndex(type, UPGRADES::kTypeCount, operation, "stat type"));
}

} // namespace

std::string UPGRADES::GetSaveUpgradeName(eUpgrade upgrade) {
    return kUpgradeTable[Upgrade(upgrade, "UPGRADES.GetSaveUpgradeName")].saveName;
}

float UPGRADES::GetCarUpgradeMaxValue(eCarType car, eUpgradeType type) {
    constexpr std::string_view operation = "UPGRADES.GetCarUpgradeMaxValue";
    const auto carIndex = static_cast<std::size_t>(CheckedIndex(car, kCarCount, operation, "car"));
    // The rows of kCeilings hold no car value to compare, so their order has to follow eCarType,
    // and the columns have to follow eUpgradeType.
    return kCeilings[carIndex][StatType(type, operation)];
}

// Sums every stage of every upgrade, stat by stat. Braking has only the handbrake, so its totals
// are 10 + 25 + 45 + 70 = 150 points and 250 + 500 + 600 + 800 = 2150 in price.
void UPGRADES::InitValues() {
    for (std::size_t t = 0; t < kTypes; ++t) {
        // Starting from 0 removes the -1 marker, which would otherwise make the total one too
        // small, and lets a repeated call give the same totals.
        arUpgradeValueSums[t] = 0;
        arUpgradePriceSums[t] = 0;
        for (const UpgradeRow& row : kUpgradeTable) {
            if (static_cast<std::size_t>(row.type) != t) continue;
            for (std::size_t s = 0; s < kStages; ++s) {
                arUpgradeValueSums[t] += row.points[s];
                arUpgradePriceSums[t] += row.prices[s];
            }
        }
    }
}

int UPGRADES::GetUpgradeValue(eUpgrade upgrade, eUpgradeStage stage) {
    constexpr std::string_view operation = "UPGRADES.GetUpgradeValue";
    return kUpgradeTable[Upgrade(upgrade, operation)].points[Stage(stage, operation)];
}

int UPGRADES::GetUpgradePrice(eUpgrade upgrade, eUpgradeStage stage) {
    constexpr std::string_view operation = "UPGRADES.GetUpgradePrice";
    return kUpgradeTable[Upgrade(upgrade, operation)].prices[Stage(stage, operation)];
}

// Derived from the position in eUpgrade, not from the table, so inserting or moving an upgrade
// shifts these borders. The category is independent of the stat: Handbrake falls under Handling
// here, while its stat is Braking.
eUpgradeCategory UPGRADES::GetUpgradeCategory(eUpgrade upgrade) {
    const std::size_t index = Upgrade(upgrade, "UPGRADES.GetUpgradeCategory");
    if (index <= static_cast<std::size_t>(eUpgrade::EngineOil)) return eUpgradeCategory::Performance;
    if (index <= static_cast<std::size_t>(eUpgrade::Flywheel)) return eUpgradeCategory::DriveTrain;
    return eUpgradeCategory::Handling;
}

eUpgradeType UPGRADES::GetUpgradeType(eUpgrade upgrade) {
    return kUpgradeTable[Upgrade(upgrade, "UPGRADES.GetUpgradeType")].type;
}

// Handbrake Stage1 gives 10 / 150, about 0.067. The divisor is never 0, because each stat has at
// least one upgrade with points in the table.
float UPGRADES::GetUpgradeValueRatio(eUpgrade upgrade, eUpgradeStage stage) {
    constexpr std::string_view operation = "UPGRADES.GetUpgradeValueRatio";
    const UpgradeRow& row = kUpgradeTable[Upgrade(upgrade, operation)];
    const int points = row.points[Stage(stage, operation)];
    // Both operands are converted first, since an integer division would give 0 for any stage
    // worth less than the whole total.
    return static_cast<float>(points) / static_cast<float>(GetUpgradeValueTotalSum(row.type));
}

int UPGRADES::GetUpgradeValueTotalSum(eUpgradeType type) {
    const std::size_t t = StatType(type, "UPGRADES.GetUpgradeValueTotalSum");
    // No real total can be -1, as the table holds no negative points or prices, so the value works
    // as a "not computed" marker.
    if (arUpgradeValueSums[t] == -1) {
        engine::Log::Warning("Sum is not initialised, call InitValues once first.");
        // Fills the totals of all stats, points and prices alike, so the warning does not come
        // again for another stat or from the price getter.
        InitValues();
    }
    return arUpgradeValueSums[t];
}

int UPGRADES::GetUpgradePriceTotalSum(eUpgradeType type) {
    const std::size_t t = StatType(type, "UPGRADES.GetUpgradePriceTotalSum");
    // The same marker and fallback as for the points; either getter may be the first one called.
    if (arUpgradePriceSums[t] == -1) {
        engine::Log::Warning("Sum is not initialised, call InitValues once first.");
        InitValues();
    }
    return arUpgradePriceSums[t];
}

void UPGRADES::FlushTempUpgrade() { TEMP_UPGRADE.fill(0.0f); }

// The totals go back to -1 and not to 0: a 0 would pass for a computed total and end up as a
// divisor in the ratios.
void UPGRADES::ResetForTesting() {
    arUpgradeValueSums.fill(-1);
    arUpgradePriceSums.fill(-1);
    FlushTempUpgrade();
}
