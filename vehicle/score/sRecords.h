#pragma once
// The result record of a race (SESSION::RECORD), derived from its statistics by
// SESSION::CompileRecordsFromStats.

#include <cstdint>

struct sRecords {
    /// The banked drift points of the race.
    std::int64_t RACE_RESULT = 0;
    /// Points for the seconds left.
    int TIME_BONUS = 0;
    /// Points lost for damage: zero or negative.
    int DMG_PENALTY = 0;
    /// RACE_RESULT + TIME_BONUS + DMG_PENALTY, never below 0.
    std::int64_t TOTAL_SCORE = 0;
    /// Cash earned.
    int GAIN = 0;
};
