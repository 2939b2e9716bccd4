#pragma once
// The statistics of a race (SESSION::STAT), filled by the race controller when the race ends.

#include <cstdint>

struct sStat {
    /// The online race was won.
    bool PLAYER_WON = false;
    /// Tournament: the ghost opponent's final total, taken at race start; online: the
    /// opponent's reported final score.
    std::int64_t OPPONENT_SCORE = 0;
    /// Seconds left on the race clock at the end (0 on time-up and at the end of practice).
    float TIME_LEFT = 0.0f;
    /// The car's damage in whole percent, 0..100 (SESSION::DamagePercent).
    int VEHCLE_DMG = 0;
    /// The best banked combo, in points.
    std::int64_t BEST_COMBO = 0;
    /// The highest speedometer value of the race, miles per hour.
    int TOP_SPEED = 0;
    /// The longest banked drift, whole seconds (SESSION::WholeSeconds).
    int LONGEST_DRIFT = 0;
    /// How often the car entered an off-track area.
    int OFF_TRACK = 0;
    /// Seconds of all banked drifts.
    float TOTAL_DRIFT_LEN = 0.0f;
    /// Seconds played: the race length CONST::RACE_TIME minus TIME_LEFT.
    float PLAY_TIME = 0.0f;
    /// Seconds of race time shown: the whole race length on time-up, the real seconds since the
    /// count-down began in practice and the tutorial, else the race clock's elapsed time.
    float RACE_TIME = 0.0f;
    /// Tournament stages lost in a row: 0 when a tournament starts and after a won stage,
    /// plus 1 after a lost stage. Kept across races.
    int TIMES_LOST = 0;
};
