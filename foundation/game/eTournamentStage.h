#pragma once
// Progress of the running tournament; qty means the final was won.

enum class eTournamentStage : int {
    none = 0,
    quater_final = 1,
    semi_final = 2,
    final = 3,
    qty = 4,
};
