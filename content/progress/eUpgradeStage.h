#pragma once
// The stages of one upgrade; None is the stock part.

#include <array>
#include <cstddef>
#include <string_view>

enum class eUpgradeStage : int {
    None = 0,
    Stage1 = 1,
    Stage2 = 2,
    Stage3 = 3,
    Stage4 = 4,
    /// The number of stages, None included.
    qty = 5,
};

/// The member's name as spelt above ("Stage1", "None"); "" for qty and any other number.
inline std::string_view UpgradeStageName(eUpgradeStage value) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(eUpgradeStage::qty)> kNames = {
        "None",
        "Stage1",
        "Stage2",
        "Stage3",
        "Stage4",
    };
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
