#pragma once
// The five achievements of every track: 0 stay on the track (no off-track excursion), 1 keep
// the car's damage within the track's tolerance, 2 finish within the time limit, 3 reach the
// drift target, 4 reach the combo target. The targets come from the track's
// sTrackAchievementData; the race figures from SESSION::STAT.
//
// Done flags live in the game's store: "ACHIEVMENT_Qvt_" + the eTrack name + the index in
// decimal ("ACHIEVMENT_Qvt_canyon20"), an int, 1 done, 0 or missing not done. Marking an
// achievement also logs an analytics event named after the track's English name, with the
// parameter "TrackAchievement" = the achievement's description, and, while the player is
// signed in to the game network, reports the achievement's game-network id (UNLOCKING).
// Services are reached through the plug-in registry; a missing registry or a service that
// is not implemented is skipped silently.
//
// arReportedAchievements lists what was marked in this run of the process, so each
// achievement is marked and reported at most once per run: one done in an earlier run is
// marked once more the first time its condition holds again.
//
// A track outside canyon2..parking or an index outside 0..4 logs a warning: queries answer
// not done, changes do nothing. Static class. Main thread only.

#include "content/tracks/eTrack.h"
#include "content/tracks/sTrackAchievementData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ACHIEVEMENT final {
public:
    ACHIEVEMENT() = delete;

    /// Achievements per track.
    static constexpr int kAchievementCount = 5;
    /// The highest vehicle damage that still earns achievement 1, by eTrack value.
    static constexpr std::array<int, static_cast<std::size_t>(eTrack::qty)> DMG_TOLERANCE = {
        10, 12, 7, 10, 10, 12, 12, 15, 10, 15, 7, 10, 7};
    /// Prefix of the store keys (misspelt on purpose: it is part of stored keys).
    static constexpr const char* KEY = "ACHIEVMENT_Qvt_";
    /// The achievements marked in this run ("canyon23"); starts empty and only grows.
    static inline std::vector<std::string> arReportedAchievements;

    /// After a career race: checks all five against SESSION::STAT and marks and reports each
    /// that holds. The results screen calls it only for a valid race that did not time out.
    static void UpdateAchievement(eTrack track, const sTrackAchievementData& data);
    /// During a race, when a combo is banked: achievement 3 against `drift` (seconds).
    static void CheckLongestDrift(int drift, eTrack track, const sTrackAchievementData& data);
    /// During a race, when a combo is banked: achievement 4 against `combo` (points).
    static void CheckBestCombo(std::int64_t combo, eTrack track, const sTrackAchievementData& data);

    /// Adds it to the reported list, stores it as done and logs the analytics event with
    /// `message` (no game-network report).
    static void MarkAchievement(eTrack track, int index, const std::string& message);
    /// Stores 0 under its key.
    static void UnMarkAchievement(eTrack track, int index);
    /// True when its stored int is 1.
    static bool IsDone(eTrack track, int index);
    /// The number of done achievements of the track, 0..5.
    static int GetAchievementCount(eTrack track);
    /// Adds its entry to arReportedAchievements unless it is there already.
    static void ReportAchievementOnce(eTrack track, int index);
    static bool IsAchievementReportedOnceForThisRun(eTrack track, int index);
    /// The reported-list entry: the eTrack name + the index ("canyon23").
    static std::string TrackAchievementToString(eTrack track, int index);
    /// Deletes the entries of achievements 0..4 of the career tracks canyon2..canyon1.
    static void RemeveAllAchievement();

    /// The achievement's description with its target filled in: "Stay on the track",
    /// "Keep it pristine", "Finish in 3:30 mins", "Drift for 6 secs", "Execute a combo of
    /// 80000 Pts". "" for an index outside 0..4.
    static std::string GetDescription(int index, const sTrackAchievementData& data);

    /// Empties arReportedAchievements, as a restart does (tests).
    static void ResetForTesting() { arReportedAchievements.clear(); }
};
