#pragma once
// One row of a local high-score table as SCORE reads it back.

#include <cstdint>
#include <string>

struct RecordTemplate {
    /// The player name; "EMPTY" when not stored.
    std::string name;
    /// The car's display name; "EMPTY" when not stored.
    std::string car_model;
    std::int64_t score = 0;
    /// Seconds.
    int time = 0;
    /// The save date as written ("yy/MM/dd" with the culture's separator); "00/00/00" when
    /// not stored.
    std::string date;
};
