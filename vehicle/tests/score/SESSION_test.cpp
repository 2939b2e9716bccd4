/*
 * Checks how a race's result, time left and damage turn into a score record, a cash gain and a
 * higher career total. The tests set the static SESSION::STAT fields, the play mode and the career
 * total, call one of SESSION's compile functions, then read back SESSION::RECORD, SESSION::STAT
 * and SCORE::CareerTotal(). This state is global, so inputs must be in place before the compile
 * call, and both tables that compile records reset SESSION before each row. The other tests cover
 * what Reset clears or keeps and how damage and seconds become whole numbers.
 */
#include "vehicle/score/SESSION.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/testing/GameTest.h"
#include "vehicle/score/SCORE.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using engine::LogLevel;

// Starts each test in career mode, where CompileRecordsFromStats fills the bonus, penalty, total
// and gain; a test that needs another mode sets it itself.
class SessionTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
    }
};

// Not zero, so a total that was overwritten rather than added to shows up: 540 points must give
// 1,540, not 540.
constexpr std::int64_t kCareerBefore = 1'000;

// The total is the result plus the bonus plus the negative penalty, with a floor of zero. In the
// last row -5,000 + 450 is -4,550, so the total is 0 and the career total stays at 1,000.
TEST_F(SessionTest, TheRecordFollowsTheResultArithmetic) {
    struct Case {
        const char* label;
        std::int64_t raceResult;
        float timeLeft;
        int damage;
        // Cash per full thousand points of the total: 125,999 gives 125 thousands, and 125 * 6 is
        // 750, where multiplying first would give 755.
        float moneyGain;
        int timeBonus;
        // Zero or negative, because it is added to the result. At the cap it stops at INT_MIN,
        // which leaves 99,999,999,999 - 2,147,483,648 = 97,852,516,351.
        int penalty;
        std::int64_t total;
        int gain;
    };
    const std::vector<Case> cases = {
        // Seconds left round with halves to even before the 45 points per second.
        {"12.5 s left", 0, 12.5f, 0, 0.0f, 540, 0, 540, 0},
        {"13.5 s left", 0, 13.5f, 0, 0.0f, 630, 0, 630, 0},
        {"12.6 s left", 0, 12.6f, 0, 0.0f, 585, 0, 585, 0},
        // The penalty is worked out in single precision and truncated.
        {"40 % damage", 100'000, 0.0f, 40, 0.0f, 0, -2'000, 98'000, 0},
        {"9 % damage, in float", 100'000, 0.0f, 9, 0.0f, 0, -450, 99'550, 0},
        {"no damage", 100'000, 0.0f, 0, 0.0f, 0, 0, 100'000, 0},
        {"full damage", 100'000, 0.0f, 100, 0.0f, 0, -5'000, 95'000, 0},
        // 5 % of a result at the race total's cap does not fit an int: the penalty clamps.
        {"full damage at the cap", 99'999'999'999, 0.0f, 100, 0.0f, 0, INT_MIN, 97'852'516'351, 0},
        // The cash gain divides by 1000 first, then applies the factor, then truncates.
        {"125,999 at factor 6", 125'999, 0.0f, 0, 6.0f, 0, 0, 125'999, 750},
        {"50,000 at factor 6", 50'000, 0.0f, 0, 6.0f, 0, 0, 50'000, 300},
        {"fractional factor", 5'000'000'000, 0.0f, 0, 1.5f, 0, 0, 5'000'000'000, 7'500'000},
        {"gain beyond an int", 99'999'999'999, 0.0f, 0, 100.0f, 0, 0, 99'999'999'999, INT_MAX},
        {"negative total", -5'000, 10.0f, 0, 6.0f, 450, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SESSION::ResetForTesting();
        SCORE::SetCareerTotal(kCareerBefore);
        SESSION::STAT.TIME_LEFT = c.timeLeft;
        SESSION::STAT.VEHCLE_DMG = c.damage;
        SESSION::CompileRecordsFromStats(c.raceResult, c.moneyGain);
        EXPECT_EQ(SESSION::RECORD.RACE_RESULT, c.raceResult);
        EXPECT_EQ(SESSION::RECORD.TIME_BONUS, c.timeBonus);
        EXPECT_EQ(SESSION::RECORD.DMG_PENALTY, c.penalty);
        EXPECT_EQ(SESSION::RECORD.TOTAL_SCORE, c.total);
        EXPECT_EQ(SESSION::RECORD.GAIN, c.gain);
        EXPECT_EQ(SCORE::CareerTotal(), kCareerBefore + c.total);
    }
    // Covers the whole table: clamping the penalty, the gain or a negative total happens without a
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// The same inputs in career mode would give a bonus of 30 * 45 = 1,350 and a penalty of -2,000, so
// the zeros here come from the mode.
TEST_F(SessionTest, PracticeSetsOnlyTheRaceResult) {
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_practice);
    SCORE::SetCareerTotal(kCareerBefore);
    SESSION::STAT.TIME_LEFT = 30.0f;
    SESSION::STAT.VEHCLE_DMG = 50;
    SESSION::CompileRecordsFromStats(80'000, 6.0f);
    EXPECT_EQ(SESSION::RECORD.RACE_RESULT, 80'000);
    EXPECT_EQ(SESSION::RECORD.TIME_BONUS, 0);
    EXPECT_EQ(SESSION::RECORD.DMG_PENALTY, 0);
    EXPECT_EQ(SESSION::RECORD.TOTAL_SCORE, 0);
    EXPECT_EQ(SESSION::RECORD.GAIN, 0);
    EXPECT_EQ(SCORE::CareerTotal(), kCareerBefore);
}

// The two results add up to 100,000,000,000 on top of the largest 32-bit value, so a sum held in
// an int anywhere on the way would fail.
TEST_F(SessionTest, TheCareerTotalAddsUpAcrossRacesPastTheIntRange) {
    SCORE::SetCareerTotal(std::numeric_limits<std::int32_t>::max());
    SESSION::CompileRecordsFromStats(99'999'999'999, 0.0f);
    SESSION::CompileRecordsFromStats(1, 0.0f);
    EXPECT_EQ(SCORE::CareerTotal(), std::int64_t{std::numeric_limits<std::int32_t>::max()} + 100'000'000'000);

    // An edited store near the 64-bit limit stops there instead of wrapping round.
    SCORE::SetCareerTotal(std::numeric_limits<std::int64_t>::max() - 10);
    // Only 10 points of room are left, so adding 1,000 must saturate.
    SESSION::CompileRecordsFromStats(1'000, 0.0f);
    EXPECT_EQ(SCORE::CareerTotal(), std::numeric_limits<std::int64_t>::max());
}

// A bad factor costs the cash only; the race total is still recorded in full.
TEST_F(SessionTest, AFactorThatIsNoCashFactorEarnsNothingWithAWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float factor : {nan, -2.0f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(factor);
        // Without this, the warning from the previous factor would satisfy the checks for the next
        // one.
        log.Clear();
        SESSION::CompileRecordsFromStats(50'000, factor);
        EXPECT_EQ(SESSION::RECORD.TOTAL_SCORE, 50'000);
        EXPECT_EQ(SESSION::RECORD.GAIN, 0);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "SESSION.CompileRecordsFromStats: cash factor"));
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "is outside 0 and above; using 0, so the race earns no cash."));
    }
}

// Career finishes take RACE_TIME from the race clock, while practice and tutorial use the clock
// marks, cut to whole seconds: (131 - 10) / 2 = 60.5 becomes 60. A finish pays at least 100 cash:
// 10,000 points at factor 6 would earn 60, so 100 is expected. For 50,000 points, 40.25 s adds
// 1,800, and 51 * 6 gives 306.
TEST_F(SessionTest, EachEndingOfARaceFillsTheTimesAndTheRecord) {
    enum class Ending { TimeUp, PracticeEnd, Finish };
    struct Case {
        const char* label;
        ePlayMode mode;
        Ending ending;
        std::int64_t raceResult;
        float timeLeft;       // the race clock's, at a finish
        float elapsed;        // the race clock's, at a finish
        float expectedTimeLeft;
        float raceTime;
        float playTime;
        std::int64_t total;
        int gain;
        bool timeUp;
    };
    // Race length 180.75 s; count-down at 10 s, end at 131 s of game time: 60.5 real seconds.
    const std::vector<Case> cases = {
        {"time-up", ePlayMode::playmode_career, Ending::TimeUp, 0, 0.0f, 0.0f, 0.0f, 180.0f, 180.75f, 0, 0, true},
        {"practice left from the pause menu", ePlayMode::playmode_practice, Ending::PracticeEnd, 70'000, 0.0f, 0.0f,
         0.0f, 60.0f, 180.75f, 0, 0, false},
        {"career finish", ePlayMode::playmode_career, Ending::Finish, 50'000, 40.25f, 140.5f, 40.25f, 140.5f, 140.5f,
         51'800, 306, false},
        {"career finish below the cash floor", ePlayMode::playmode_career, Ending::Finish, 10'000, 0.0f, 180.75f, 0.0f,
         180.75f, 180.75f, 10'000, 100, false},
        {"practice finish", ePlayMode::playmode_practice, Ending::Finish, 70'000, 40.25f, 140.5f, 40.25f, 60.0f, 140.5f,
         0, 100, false},
        {"tutorial finish", ePlayMode::playmode_tutorial, Ending::Finish, 0, 40.25f, 140.5f, 40.25f, 60.0f, 140.5f,
         1'800, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SESSION::ResetForTesting();
        GameManager::Instance().SetPlayMode(c.mode);
        // A time-up or an abandoned practice reports this full length as PLAY_TIME; the time-up's
        // RACE_TIME drops the fraction and becomes 180.
        CONST::RACE_TIME = 180.75f;
        SCORE::SetCareerTotal(kCareerBefore);
        SESSION::START_TIME = 10.0f;
        SESSION::END_TIME = 131.0f;
        switch (c.ending) {
        case Ending::TimeUp: SESSION::CompileTimeUp(); break;
        // The factor of 6 is passed but must earn nothing: leaving practice early pays no cash,
        // unlike finishing it.
        case Ending::PracticeEnd: SESSION::CompilePracticeEnd(c.raceResult, 6.0f); break;
        case Ending::Finish: SESSION::CompileFinish(c.raceResult, 6.0f, c.timeLeft, c.elapsed); break;
        }
        // Exact float comparison works here because the fractions used, such as .25, .5 and .75,
        // have exact binary forms.
        EXPECT_EQ(SESSION::STAT.TIME_LEFT, c.expectedTimeLeft);
        EXPECT_EQ(SESSION::STAT.RACE_TIME, c.raceTime);
        EXPECT_EQ(SESSION::STAT.PLAY_TIME, c.playTime);
        EXPECT_EQ(SESSION::RECORD.RACE_RESULT, c.raceResult);
        EXPECT_EQ(SESSION::RECORD.TOTAL_SCORE, c.total);
        EXPECT_EQ(SESSION::RECORD.GAIN, c.gain);
        EXPECT_EQ(SESSION::IS_TIME_UP, c.timeUp);
        // The career total grows when the record is compiled, by the total.
        EXPECT_EQ(SCORE::CareerTotal(), kCareerBefore + c.total);
    }
}

// Every field gets a value other than its cleared one, so a field that Reset misses cannot pass by
// accident.
TEST_F(SessionTest, ResetClearsTheRaceAndKeepsWhatOutlivesIt) {
    SESSION::VALID = true;
    SESSION::IS_TIME_UP = true;
    SESSION::RECORDING_BEGIN_TIME = 3.0f;
    SESSION::RECORDING_END_TIME = 4.0f;
    SESSION::RECORD = sRecords{1, 2, -3, 4, 5};
    // Filled by position, so a change to the field order of sStat must be carried over here.
    SESSION::STAT = sStat{true, 6, 7.0f, 8, 9, 10, 11, 12, 13.0f, 14.0f, 15.0f, 16};
    SESSION::START_TIME = 17.0f;
    SESSION::END_TIME = 18.0f;

    SESSION::Reset();

    EXPECT_FALSE(SESSION::VALID);
    EXPECT_FALSE(SESSION::IS_TIME_UP);
    EXPECT_EQ(SESSION::RECORDING_BEGIN_TIME, 0.0f);
    EXPECT_EQ(SESSION::RECORDING_END_TIME, 0.0f);
    EXPECT_EQ(SESSION::RECORD.RACE_RESULT, 0);
    EXPECT_EQ(SESSION::RECORD.TIME_BONUS, 0);
    EXPECT_EQ(SESSION::RECORD.DMG_PENALTY, 0);
    EXPECT_EQ(SESSION::RECORD.TOTAL_SCORE, 0);
    EXPECT_EQ(SESSION::RECORD.GAIN, 0);
    const sStat& stat = SESSION::STAT;
    EXPECT_EQ(stat.OPPONENT_SCORE, 0);
    EXPECT_EQ(stat.TIME_LEFT, 0.0f);
    EXPECT_EQ(stat.VEHCLE_DMG, 0);
    EXPECT_EQ(stat.BEST_COMBO, 0);
    EXPECT_EQ(stat.TOP_SPEED, 0);
    EXPECT_EQ(stat.LONGEST_DRIFT, 0);
    EXPECT_EQ(stat.OFF_TRACK, 0);
    EXPECT_EQ(stat.TOTAL_DRIFT_LEN, 0.0f);
    EXPECT_EQ(stat.PLAY_TIME, 0.0f);
    // Kept: the online result, the race time shown, the tournament's losses, the clock marks.
    EXPECT_TRUE(stat.PLAYER_WON);
    EXPECT_EQ(stat.RACE_TIME, 15.0f);
    EXPECT_EQ(stat.TIMES_LOST, 16);
    EXPECT_EQ(SESSION::START_TIME, 17.0f);
    EXPECT_EQ(SESSION::END_TIME, 18.0f);
}

TEST_F(SessionTest, DamageTruncatesToAPercentAndDriftLengthsRoundToSeconds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        int damagePercent;
        int wholeSeconds;
    };
    const std::vector<Case> cases = {
        {0.409f, 40, 0}, {0.999f, 99, 1},  {1.0f, 100, 1}, {1.7f, 100, 2}, {-0.3f, 0, 0},
        {2.5f, 100, 2},  {3.5f, 100, 4},   {6.49f, 100, 6}, {nan, 0, 0},
    };
    for (const Case& c : cases) {
        // The value is streamed into the failure message because the rows have no label.
        EXPECT_EQ(SESSION::DamagePercent(c.value), c.damagePercent) << c.value;
        EXPECT_EQ(SESSION::WholeSeconds(c.value), c.wholeSeconds) << c.value;
    }
}

} // namespace
