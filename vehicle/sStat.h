#pragma once
// The statistics of the last race (SESSION::STAT).

#include <cstdint>

struct sStat {
    /// Tournament stages lost in a row: 0 when a tournament starts and after a won stage,
    /// plus 1 after a lost stage.
    int TIMES_LOST = 0;
    /// How often the car left the track.
    int OFF_TRACK = 0;
    /// The car's damage.
    int VEHCLE_DMG = 0;
    /// Seconds the race took; the whole race time when the time ran out.
    float RACE_TIME = 0.0f;
    int LONGEST_DRIFT = 0;
    /// The best combo, in points.
    std::int64_t BEST_COMBO = 0;
};
