#pragma once
// The player's lasting score records in the game's store (PlayerPrefsExt), the local
// high-score tables and the score line of the score server's requests.
//
// Store entries (keys joined without separators; enumeration values by their member names):
//   "SCORE_careertotal"                                 64-bit  career total of all race totals
//   "SCORE_eventwon"                                    int     events won (gold medals)
//   "SCORE_" + eTrack name + "medal"                    int     best eMedal ("SCORE_japan3medal")
//   "SCORE_" + eTrack name + "highscore"                64-bit  best total score of the track
//   "SCORE_" + eTrack name + "upgrade_unlock" + medal   int     1 once that reward was granted
//                                                               ("SCORE_canyon2upgrade_unlockgold")
//   "SCORE_" + player name + "careertotal"              64-bit  career total of one player name
//   "SCORE_" + player name + "careertime"               int     seconds played by one player name
// Every entry reads 0 until written. The player name is the current profile's
// (PlayerProfile::Name).
//
// Local tables: a row count and rows of five entries, row n (from 0) under the table's key +
// "_" + n + field:
//   "LOCAL_SCORE_TRACK_" + t   one per career position t (0..11, decimal): race totals
//   "LOCAL_SCORE_COMBO"        best combos
//   "LOCAL_SCORE_CAREER"       the career row (row 0 in practice: nothing raises its count)
// Fields: "NAME" text, "CARMODEL" text (the current car's display name), "SCORE" 64-bit,
// "TIME" int seconds, "DATE" text (the save date "yy/MM/dd" with the date separator of the
// current language's culture). The first row of track 3 keeps its score under
// "LOCAL_SCORE_TRACK_3_0SCORE". Tables are never trimmed.
//
// A track outside the 13 named tracks (current included) or a medal outside none..gold names
// no entry: reads give the default and writes change nothing, both after a warning. Nothing
// here saves the store to disk. Static class; main thread only.

#include "content/tracks/eTrack.h"
#include "vehicle/score/RecordTemplate.h"
#include "vehicle/score/eMedal.h"
#include "vehicle/score/eServerResuestFor.h"
#include "vehicle/score/eServerResuestType.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SCORE final {
public:
    SCORE() = delete;

    /// Prefix of every score entry.
    static constexpr const char* KEY = "SCORE_";

    // ---- Records ----

    /// The device-wide career total (points of every race added up).
    static std::int64_t CareerTotal();
    static void SetCareerTotal(std::int64_t value);
    /// The number of gold results; the race results screen adds 1 for each.
    static int EventWon();
    static void SetEventWon(int value);
    /// The career total of the current player name.
    static std::int64_t PlayerIndCareerTotal();
    static void SetPlayerIndCareerTotal(std::int64_t value);
    /// The seconds played under the current player name.
    static int PlayerIndCareerTime();
    static void SetPlayerIndCareerTime(int seconds);

    /// The best medal of the track; none when never stored. A stored number outside
    /// none..gold reads as none, with a warning.
    static eMedal GetMedalByTrack(eTrack track);
    /// Stores the medal only when it is better than the stored one.
    static void SetMedalByTrack(eTrack track, eMedal medal);
    /// The best total score of the track; 0 when never stored.
    static std::int64_t GetBestScoreByTrack(eTrack track);
    /// Stores the score only when it is higher than the stored one.
    static void SetBestScoreByTrack(eTrack track, std::int64_t score);

    /// The stored flag (0 or 1) that the upgrade reward of that medal on that track was granted.
    static int GetUpgradeUnlockByTrack(eTrack track, eMedal medal);
    /// Stores 1 as that flag.
    static void SetUpgradeUnlockByTrack(eTrack track, eMedal medal);

    /// Whether the last race's score is plausible enough to post: its PLAY_TIME is not above
    /// the race length CONST::RACE_TIME and round(TOTAL_SCORE / PLAY_TIME), in single
    /// precision with halves to even, is at most SESSION::MAX_SCORE_PER_SEC. False when the
    /// ratio is not finite (no play time).
    static bool IsValidScore();

    // ---- Local tables ----

    /// After a race: the current player name's career total grows by the race's TOTAL_SCORE
    /// and its seconds by the rounded PLAY_TIME; with `submitHighScore` a row is appended to
    /// the table of career position `trackIndex` (0..11; another is a logged warning and
    /// writes no track row) and one to the combo table; and the career row receives `name`,
    /// the car, the updated career total and seconds, and the date.
    static void SaveLocalScore(const std::string& name, int trackIndex, bool submitHighScore);
    /// The rows of the table of career position `trackIndex` (0..11), highest score first
    /// (equal scores in no set order). Another position is a logged warning and gives none.
    static std::vector<RecordTemplate> GetLocalTrackScore(int trackIndex);
    /// The rows of the combo table, highest score first.
    static std::vector<RecordTemplate> GetLocalTrackCombo();
    /// The one career row, with the current player name and the device-wide career total.
    static std::vector<RecordTemplate> GetLocalTrackCareer();

    // ---- Score line ----

    /// The 17 fields of a score-server request joined by "#": device id, device model,
    /// `name`, car, `trackIndex`, play time, score, longest drift, best combo, request for,
    /// request type, "phone", KEYS::FLASH_KEY, KEYS::RESET_DB, digest, `submitHighScore`, date.
    /// "#" is removed from the name, the device model and the car. With `submitScore` 0 the
    /// play time is "0" and the score 0; otherwise they are the last race's PLAY_TIME (general
    /// format, at most 7 significant digits) and TOTAL_SCORE. The digest is the lower-case hex
    /// MD5 of the name, the device id and the server hash key (KEYS::SERVER_HASH_KEY). The
    /// date is today's, "MM/dd/yyyy". Numbers and the date are written in the invariant
    /// culture, whatever the language, because the server parses them.
    static std::string FormatScore(const std::string& name, int trackIndex, std::int64_t submitScore,
                                   int submitHighScore, eServerResuestType type, eServerResuestFor reqfor);
    /// The race's total for the track (`trackIndex`: the career position + 1).
    static std::string FormattedPostDataForTrack(const std::string& name, int trackIndex);
    static std::string FormattedPostDataForCareer(const std::string& name);
    static std::string FormattedGetDataForTrack(const std::string& name, int trackIndex);
    static std::string FormattedGetDataForCareer(const std::string& name);
    static std::string FormattedGetDataForCombo(const std::string& name);
};
