#pragma once
// The record of the race in progress and of the last race: whether a result waits for the
// results screen, the race statistics and the result record derived from them. Plain statics
// that live for the whole process, so they cross scene changes; nothing is saved. Main
// thread only.
//
// A screen that starts a race calls Reset and then sets VALID. When the race ends, the race
// controller stores END_TIME and the statistics it reads from the player car and the drift
// scorer (VEHCLE_DMG, BEST_COMBO, TOP_SPEED, LONGEST_DRIFT, OFF_TRACK, TOTAL_DRIFT_LEN), then
// calls the one of CompileTimeUp, CompilePracticeEnd and CompileFinish that fits the ending.

#include "vehicle/score/sRecords.h"
#include "vehicle/score/sStat.h"

#include <cstdint>

class SESSION final {
public:
    SESSION() = delete;

    /// Points of time bonus per second left (the seconds rounded, halves to even).
    static constexpr int TIME_PTS_PER_SECOND = 45;
    /// Share of the race result lost at 100 % damage.
    static constexpr float DAMAGE_PENALTY_TOTAL_PERCENT = 0.05f;
    /// Score points per unit of cash gain.
    static constexpr int PTS_PER_GAIN = 1000;
    /// Cash gain of a race that reached the finish, at least.
    static constexpr int MIN_GAIN = 100;
    /// Score plausibility limit per second of play (SCORE::IsValidScore).
    static constexpr int MAX_SCORE_PER_SEC = 6000;

    /// A result waits for the results screen, which clears it when it pays out.
    static constinit inline bool VALID = false;
    /// The last race ended because its clock ran out.
    static constinit inline bool IS_TIME_UP = false;
    /// The result record.
    static constinit inline sRecords RECORD{};
    /// The race statistics.
    static constinit inline sStat STAT{};
    /// Game-clock seconds when the count-down began (set by the race controller).
    static constinit inline float START_TIME = 0.0f;
    /// Game-clock seconds when the race ended (set by the race controller).
    static constinit inline float END_TIME = 0.0f;
    /// Window of a screen recording of the replay, game-clock seconds. This platform records
    /// no screen, so only Reset writes them.
    static constinit inline float RECORDING_BEGIN_TIME = 0.0f;
    static constinit inline float RECORDING_END_TIME = 0.0f;

    /// Clears VALID, IS_TIME_UP, the recording window, the whole RECORD and the statistics of
    /// one race (BEST_COMBO, LONGEST_DRIFT, OFF_TRACK, OPPONENT_SCORE, PLAY_TIME, TIME_LEFT,
    /// TOP_SPEED, TOTAL_DRIFT_LEN, VEHCLE_DMG). PLAYER_WON, RACE_TIME, TIMES_LOST, START_TIME
    /// and END_TIME keep their values.
    static void Reset();

    /// Builds RECORD from the statistics. In practice (play mode practice) only RACE_RESULT is
    /// set. Otherwise: TIME_BONUS = round(TIME_LEFT) x 45; DMG_PENALTY = VEHCLE_DMG / -100 x 0.05
    /// x RACE_RESULT in single precision, truncated (clamped to the int range); TOTAL_SCORE =
    /// the sum of the three; a negative total gives TOTAL_SCORE 0 and GAIN 0, any other GAIN =
    /// (TOTAL_SCORE integer-divided by 1000) x moneyGain, truncated; and the device-wide career
    /// total (SCORE::CareerTotal) grows by TOTAL_SCORE. `moneyGain` is the track's cash factor;
    /// one that is negative or not finite is a logged warning and counts as 0.
    static void CompileRecordsFromStats(std::int64_t raceResult, float moneyGain);

    // The three endings set, besides what they name, PLAY_TIME = CONST::RACE_TIME - TIME_LEFT.
    // Their RACE_TIME in practice and the tutorial is the real seconds since the count-down
    // began: (END_TIME - START_TIME) / 2 for the race's time scale of 2, rounded.

    /// The end of a race whose clock ran out: TIME_LEFT 0, RACE_TIME the race length
    /// CONST::RACE_TIME without its fraction, CompileRecordsFromStats(0, 0) and IS_TIME_UP:
    /// the race scores 0 and earns nothing.
    static void CompileTimeUp();
    /// The end of a practice run left before the finish: TIME_LEFT 0, RACE_TIME and
    /// CompileRecordsFromStats(raceResult, moneyGain).
    static void CompilePracticeEnd(std::int64_t raceResult, float moneyGain);
    /// The end at the finish: TIME_LEFT = `timeLeft` (seconds on the race clock), RACE_TIME,
    /// CompileRecordsFromStats(raceResult, moneyGain), and GAIN raised to at least MIN_GAIN
    /// (a practice finish included). `elapsedTime` is the race clock's elapsed
    /// seconds, the RACE_TIME of every mode but practice and the tutorial.
    static void CompileFinish(std::int64_t raceResult, float moneyGain, float timeLeft, float elapsedTime);

    /// VEHCLE_DMG of a car's damage (0..1, clamped): whole percent, truncated (0.409 gives 40).
    static int DamagePercent(float damage);
    /// Whole seconds of a duration, rounded with halves to even: LONGEST_DRIFT of the longest
    /// drift, the seconds of PLAY_TIME in the score tables.
    static int WholeSeconds(float seconds);

    /// Restores every default, the kept fields included (tests).
    static void ResetForTesting();
};
