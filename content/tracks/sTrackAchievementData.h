#pragma once
// A track's three achievement targets: a plain value record. Each record owns its own list,
// so copies never share it.

#include <array>

struct sTrackAchievementData {
    /// [0] time limit in whole seconds (finish within it), [1] drift target in seconds (a
    /// longest drift at least that long), [2] minimum combo points (a best combo at least that
    /// large).
    std::array<int, 3> m_dataList;

    constexpr sTrackAchievementData(int timeLimit, int driftTarget, int comboTarget)
        : m_dataList{timeLimit, driftTarget, comboTarget} {}
};
