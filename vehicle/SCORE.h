#pragma once
// The player's lasting score records in the game's store (PlayerPrefsExt): the device-wide
// career total, the number of events won, the best medal of each track and which medal
// rewards of each track were already granted.
//
// Store entries (keys joined without separators; enumeration values by their member names):
//   "SCORE_careertotal"                                 64-bit  career total of all race totals
//   "SCORE_eventwon"                                    int     events won (gold medals)
//   "SCORE_" + eTrack name + "medal"                    int     best eMedal ("SCORE_japan3medal")
//   "SCORE_" + eTrack name + "upgrade_unlock" + medal   int     1 once that reward was granted
//                                                               ("SCORE_canyon2upgrade_unlockgold")
// Every entry reads 0 until written.
//
// A track outside the 13 named tracks (current included) or a medal outside none..gold names
// no entry: reads give the default and writes change nothing, both after a warning. Nothing
// here saves the store to disk. Static class; main thread only.

#include "content/eTrack.h"
#include "vehicle/eMedal.h"

#include <cstdint>

class SCORE final {
public:
    SCORE() = delete;

    /// Prefix of every score entry.
    static constexpr const char* KEY = "SCORE_";

    /// The device-wide career total (points of every race added up).
    static std::int64_t CareerTotal();
    static void SetCareerTotal(std::int64_t value);
    /// The number of gold results; the race results screen adds 1 for each.
    static int EventWon();
    static void SetEventWon(int value);

    /// The best medal of the track; none when never stored. A stored number outside
    /// none..gold reads as none, with a warning.
    static eMedal GetMedalByTrack(eTrack track);
    /// Stores the medal only when it is better than the stored one.
    static void SetMedalByTrack(eTrack track, eMedal medal);

    /// The stored flag (0 or 1) that the upgrade reward of that medal on that track was granted.
    static int GetUpgradeUnlockByTrack(eTrack track, eMedal medal);
    /// Stores 1 as that flag.
    static void SetUpgradeUnlockByTrack(eTrack track, eMedal medal);
};
