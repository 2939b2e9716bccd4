#pragma once
// A banked points total and the replay time (seconds) at which it was first seen.

#include <cstdint>

struct ScoreTime {
    std::int64_t score = 0;
    float time = 0.0f;
};
