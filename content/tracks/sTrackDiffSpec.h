#pragma once
// A track's cup thresholds at one race difficulty, in points: a plain value record.

struct sTrackDiffSpec {
    /// Points a race total needs for each medal; bronze < silver < gold.
    int m_bronzeCupPts;
    int m_silverCupPts;
    int m_goldCupPts;

    constexpr sTrackDiffSpec(int bronzeCupPts, int silverCupPts, int goldCupPts)
        : m_bronzeCupPts(bronzeCupPts), m_silverCupPts(silverCupPts), m_goldCupPts(goldCupPts) {}
};
