/*
 * Turns the raw statistics of a race into its final record: bonus, penalty, total, cash and career
 * total. Each race ending has its own Compile method, which sets the time left and shown race
 * time, calls CompileRecordsFromStats and then derives the play time. The results stay in the
 * shared RECORD and STAT, where SCORE reads them. Reset clears them for the next race.
 */
#include "vehicle/score/SESSION.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "vehicle/score/SCORE.h"
#include "vehicle/score/ScoreMath.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The game clock runs at this scale during a race, so game seconds are twice real seconds.
constexpr float kRaceTimeScale = 2.0f;

float CheckedMoneyGain(float moneyGain) {
    // NaN and infinity fail isfinite, so neither reaches the conversion of the cash to int.
    if (std::isfinite(moneyGain) && moneyGain >= 0.0f) return moneyGain;
    engine::Log::Warning("SESSION.CompileRecordsFromStats: cash factor " + engine::FormatFloat(moneyGain) +
                         " is outside 0 and above; using 0, so the race earns no cash.");
    return 0.0f;
}

// RACE_TIME of an ending that is not time-up.
float ShownRaceTime(float elapsedTime) {
    const ePlayMode mode = GameManager::Instance().PlayMode();
    if (mode != ePlayMode::playmode_practice && mode != ePlayMode::playmode_tutorial) return elapsedTime;
    // From a start of 10 and an end of 130 game seconds this gives 120 / 2 = 60 real seconds.
    return engine::Mathf::Round((SESSION::END_TIME - SESSION::START_TIME) / kRaceTimeScale);
}

// Reads TIME_LEFT, so each ending must set that first.
void SetPlayTime() { SESSION::STAT.PLAY_TIME = CONST::RACE_TIME - SESSION::STAT.TIME_LEFT; }

} // namespace

// Leaves STAT.RACE_TIME, START_TIME and END_TIME as they were; ResetForTesting clears those too.
void SESSION::Reset() {
    VALID = false;
    IS_TIME_UP = false;
    RECORDING_BEGIN_TIME = 0.0f;
    RECORDING_END_TIME = 0.0f;
    RECORD = sRecords{};
    STAT.BEST_COMBO = 0;
    STAT.LONGEST_DRIFT = 0;
    STAT.OFF_TRACK = 0;
    STAT.OPPONENT_SCORE = 0;
    STAT.PLAY_TIME = 0.0f;
    STAT.TIME_LEFT = 0.0f;
    STAT.TOP_SPEED = 0;
    STAT.TOTAL_DRIFT_LEN = 0.0f;
    STAT.VEHCLE_DMG = 0;
}

void SESSION::CompileRecordsFromStats(std::int64_t raceResult, float moneyGain) {
    using engine::Mathf;
    // 1. Practice keeps only the drift points.
    RECORD.RACE_RESULT = raceResult;
    // Returning here also leaves the career total untouched.
    if (GameManager::Instance().PlayMode() == ePlayMode::playmode_practice) return;

    // 2. Time bonus and damage penalty, in single precision as the results screen shows them.
    RECORD.TIME_BONUS = Mathf::TruncateTo<int>(Mathf::Round(STAT.TIME_LEFT) * static_cast<float>(TIME_PTS_PER_SECOND));
    // Dividing by -100 makes this a negative share of the race result, which is why it is added to
    // the total below and not subtracted.
    RECORD.DMG_PENALTY = Mathf::TruncateTo<int>(static_cast<float>(STAT.VEHCLE_DMG) / -100.0f *
                                                DAMAGE_PENALTY_TOTAL_PERCENT * static_cast<float>(RECORD.RACE_RESULT));

    // 3. Total and cash; the division drops the remainder before the factor applies.
    RECORD.TOTAL_SCORE = AddClamped(AddClamped(RECORD.RACE_RESULT, RECORD.TIME_BONUS), RECORD.DMG_PENALTY);
    const float factor = CheckedMoneyGain(moneyGain);
    // A penalty can outweigh the points. Stopping at 0 keeps a bad race from lowering the career
    // total.
    if (RECORD.TOTAL_SCORE < 0) {
        RECORD.GAIN = 0;
        RECORD.TOTAL_SCORE = 0;
    } else {
        RECORD.GAIN = Mathf::TruncateTo<int>(static_cast<float>(RECORD.TOTAL_SCORE / PTS_PER_GAIN) * factor);
    }

    // 4. The device-wide career total.
    SCORE::SetCareerTotal(AddClamped(SCORE::CareerTotal(), RECORD.TOTAL_SCORE));
}

void SESSION::CompileTimeUp() {
    STAT.TIME_LEFT = 0.0f;
    STAT.RACE_TIME = std::trunc(CONST::RACE_TIME);
    // With no points and no time left, bonus, penalty and total all come to 0.
    CompileRecordsFromStats(0, 0.0f);
    IS_TIME_UP = true;
    SetPlayTime();
}

void SESSION::CompilePracticeEnd(std::int64_t raceResult, float moneyGain) {
    STAT.TIME_LEFT = 0.0f;
    STAT.RACE_TIME = ShownRaceTime(0.0f);
    CompileRecordsFromStats(raceResult, moneyGain);
    SetPlayTime();
}

void SESSION::CompileFinish(std::int64_t raceResult, float moneyGain, float timeLeft, float elapsedTime) {
    STAT.TIME_LEFT = timeLeft;
    STAT.RACE_TIME = ShownRaceTime(elapsedTime);
    CompileRecordsFromStats(raceResult, moneyGain);
    // Applied after compiling, so a finish pays at least MIN_GAIN even when the cash factor is 0.
    RECORD.GAIN = std::max(RECORD.GAIN, MIN_GAIN);
    SetPlayTime();
}

int SESSION::DamagePercent(float damage) {
    // Clamps first, then cuts the fraction: 0.456 gives 45 and 1.3 gives 100.
    return engine::Mathf::TruncateTo<int>(engine::Mathf::Clamp(damage, 0.0f, 1.0f) * 100.0f);
}

// Rounds before converting, so 59.7 seconds become 60 and not 59.
int SESSION::WholeSeconds(float seconds) { return engine::Mathf::TruncateTo<int>(engine::Mathf::Round(seconds)); }

void SESSION::ResetForTesting() {
    Reset();
    STAT = sStat{};
    START_TIME = 0.0f;
    END_TIME = 0.0f;
}
