#include "content/UNLOCKING.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"

#include <array>
#include <optional>
#include <string_view>

namespace {

constexpr std::array<std::string_view, static_cast<int>(eUpgrade::qty)> kUpgradeNames{
    "AirFilter", "Exhaust", "ECU", "EngineOil", "Clutch", "Lubricants",
    "Transmission", "Flywheel", "Tires", "Suspension", "Handbrake", "WeightReduction"};

constexpr std::array<std::string_view, static_cast<int>(eUpgradeStage::qty)> kStageNames{
    "None", "Stage1", "Stage2", "Stage3", "Stage4"};

constexpr int kUnlockedFlag = 1;

std::optional<std::string> UpgradeKey(eUpgrade upgrade, eUpgradeStage stage) {
    const int u = static_cast<int>(upgrade);
    const int s = static_cast<int>(stage);
    if (u < 0 || u >= static_cast<int>(kUpgradeNames.size()) || s < 0 || s >= static_cast<int>(kStageNames.size()))
        return std::nullopt;
    std::string key(kUpgradeNames[static_cast<std::size_t>(u)]);
    key += '_';
    key += kStageNames[static_cast<std::size_t>(s)];
    return key;
}

} // namespace

bool UNLOCKING::IsLocked(eUpgrade upgrade, eUpgradeStage stage) {
    const std::optional<std::string> key = UpgradeKey(upgrade, stage);
    return !key || engine::PlayerPrefs::GetInt(*key, 0) != kUnlockedFlag;
}

void UNLOCKING::UnlockUpgrade(eUpgrade upgrade, eUpgradeStage stage) {
    const std::optional<std::string> key = UpgradeKey(upgrade, stage);
    if (!key) {
        engine::Log::Warning("UNLOCKING.UnlockUpgrade: no such upgrade stage (" +
                             std::to_string(static_cast<int>(upgrade)) + ", " +
                             std::to_string(static_cast<int>(stage)) + "); nothing unlocked.");
        return;
    }
    engine::PlayerPrefs::SetInt(*key, kUnlockedFlag);
}
