// Whole races on the track with the shortest race, as the command line runs them: the start-up,
// the launching screen, the track scene's own race controller and display, the scripted
// driver, the replay and the results scene. The phases come in order with their timeline,
// SESSION holds what the statistics tables give for the end reason, and nothing logs an error.

#include "devtools/RaceRunner.h"

#include "content/tracks/TRACKS.h"
#include "devtools/CHEATS.h"
#include "foundation/testing/GameTest.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/score/SESSION.h"

#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace race_runner_test {

using drift::content::RaceOptions;
using drift::content::RaceReport;

/// The race track with the shortest race: the least race time (195 s) and the shortest drive
/// (about 90 s). The car park is shorter, but it is the tutorial's loop, with no finish.
constexpr eTrack kShortTrack = eTrack::japan3;

class RaceRunnerTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CHEATS::ResetForTesting();
        CarData::ResetForTesting();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    }
    void TearDown() override {
        engine::Runtime::Get().Reset(); // the cars go before the switches and data they read
        CarData::ResetForTesting();
        CHEATS::ResetForTesting();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    static std::vector<int> States(const RaceReport& report) {
        std::vector<int> states;
        for (const auto& phase : report.phases) states.push_back(phase.state);
        return states;
    }
    /// Game seconds from the track load at which the (first) phase `state` began; -1 when it
    /// was not seen.
    static double Entered(const RaceReport& report, int state) {
        for (const auto& phase : report.phases)
            if (phase.state == state) return phase.enteredAt;
        return -1.0;
    }
    /// Game seconds of the (first) phase `state`; nullopt when it was not seen.
    static std::optional<double> Seconds(const RaceReport& report, int state) {
        for (const auto& phase : report.phases)
            if (phase.state == state) return phase.gameSeconds;
        return std::nullopt;
    }
};

struct EndCase {
    const char* name;
    ePlayMode mode;
    std::optional<float> raceTime;
    const char* reason;
    std::vector<int> states;
    /// The scenes loaded: the track through the loader's intermediate scene, then the results.
    std::vector<std::string> scenes;
    /// Phases whose length the race's timeline fixes: state -> game seconds.
    std::map<int, double> timed;
    friend void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
};

class RaceEnd : public RaceRunnerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RaceEnd, RunsThePhasesInOrderToTheResultsSceneAndLeavesTheStatisticsOfItsEnd) {
    const EndCase& c = GetParam();
    RaceOptions options;
    options.track = kShortTrack;
    options.mode = c.mode;
    options.raceTime = c.raceTime;

    const RaceReport report = drift::content::RunRace(options);

    ASSERT_TRUE(report.resultsLoaded) << drift::content::FormatRaceReport(report);
    EXPECT_EQ(drift::content::RaceExitStatus(report), 0);
    EXPECT_EQ(report.activeScene, "race_results");
    EXPECT_EQ(report.endReason, c.reason);
    EXPECT_EQ(States(report), c.states);
    EXPECT_EQ(report.scenes, c.scenes);
    for (const auto& [state, seconds] : c.timed) {
        SCOPED_TRACE("state " + std::to_string(state));
        const std::optional<double> seen = Seconds(report, state);
        ASSERT_TRUE(seen.has_value());
        EXPECT_NEAR(*seen, seconds, 1e-3);
    }
    EXPECT_EQ(report.errors, 0u) << drift::content::FormatRaceReport(report);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    const auto& s = report.session;
    const sStat& stat = s.STAT;
    const sRecords& record = s.RECORD;
    EXPECT_TRUE(s.VALID) << "the bare results scene pays nothing out";
    // The race record's clock readings: the count-down fade and the end of the race.
    EXPECT_NEAR(s.START_TIME, report.trackLoadedAt + Entered(report, 3), 1e-3);
    EXPECT_NEAR(s.END_TIME, report.trackLoadedAt + Entered(report, 9), 1e-3);
    EXPECT_FLOAT_EQ(stat.PLAY_TIME, report.raceTime - stat.TIME_LEFT);
    EXPECT_GE(stat.VEHCLE_DMG, 0);
    EXPECT_LE(stat.VEHCLE_DMG, 100);
    const bool timeUp = std::string(c.reason) == "Game Time Up";
    EXPECT_EQ(s.IS_TIME_UP, timeUp);
    if (timeUp) {
        // Compiled from no points and no money: nothing is earned.
        EXPECT_EQ(stat.TIME_LEFT, 0.0f);
        EXPECT_EQ(stat.RACE_TIME, std::floor(report.raceTime));
        EXPECT_EQ(record.RACE_RESULT, 0);
        EXPECT_EQ(record.TIME_BONUS, 0);
        EXPECT_EQ(record.TOTAL_SCORE, 0);
        EXPECT_EQ(record.GAIN, 0);
    } else if (c.mode == ePlayMode::playmode_practice) {
        // The practice clock never moves: the time left is its untouched start value, the race
        // time is half the game time since the count-down fade, halves to even.
        EXPECT_EQ(stat.TIME_LEFT, 120.0f);
        EXPECT_EQ(stat.RACE_TIME, static_cast<float>(SESSION::WholeSeconds((s.END_TIME - s.START_TIME) * 0.5f)));
        EXPECT_GT(record.RACE_RESULT, 0) << "the driver drifts";
        EXPECT_EQ(record.TIME_BONUS, 0);
        EXPECT_EQ(record.TOTAL_SCORE, 0);
        EXPECT_EQ(record.GAIN, SESSION::MIN_GAIN);
    } else {
        EXPECT_GT(stat.TIME_LEFT, 0.0f);
        EXPECT_LT(stat.TIME_LEFT, report.raceTime);
        EXPECT_NEAR(stat.RACE_TIME, report.raceTime - stat.TIME_LEFT, 1e-3);
        EXPECT_GT(record.RACE_RESULT, 0) << "the driver drifts";
        EXPECT_EQ(record.TIME_BONUS, SESSION::WholeSeconds(stat.TIME_LEFT) * SESSION::TIME_PTS_PER_SECOND);
        EXPECT_EQ(record.TOTAL_SCORE, record.RACE_RESULT + record.TIME_BONUS + record.DMG_PENALTY);
        EXPECT_GE(record.GAIN, SESSION::MIN_GAIN);
    }
    // A career race replays on a kinematic car; practice has no replay.
    EXPECT_EQ(report.playerKinematicInReplay, c.mode != ePlayMode::playmode_practice);
    // From the end through the replay to the results the car stays on the road: its origin, at
    // the bottom of its body, never sinks below the ground under it.
    ASSERT_TRUE(report.lowestAboveGroundAfterEnd.has_value());
    EXPECT_GT(*report.lowestAboveGroundAfterEnd, -0.1f) << drift::content::FormatRaceReport(report);
}

INSTANTIATE_TEST_SUITE_P(
    ShortTrack, RaceEnd,
    ::testing::Values(EndCase{"CareerFinish",
                              ePlayMode::playmode_career,
                              std::nullopt,
                              "Game Finished",
                              {0, 1, 2, 3, 5, 6, 9, 8, 10},
                              {"dummy_loader", "track_3", "race_results"},
                              {{2, 3.0}, {3, 2.0}, {5, 8.0}, {9, 10.0}, {10, 3.0}}},
                      EndCase{"CareerTimeUp",
                              ePlayMode::playmode_career,
                              4.0f,
                              "Game Time Up",
                              {0, 1, 2, 3, 5, 6, 9, 8, 10},
                              {"dummy_loader", "track_3", "race_results"},
                              {{2, 3.0}, {3, 2.0}, {5, 8.0}, {9, 10.0}, {10, 3.0}}},
                      EndCase{"PracticeFinish",
                              ePlayMode::playmode_practice,
                              std::nullopt,
                              "Game Finished",
                              {0, 1, 2, 3, 5, 6, 9, 10},
                              {"dummy_loader", "track_3", "dummy_loader", "race_results"},
                              {{2, 3.0}, {3, 2.0}, {5, 8.0}, {9, 7.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceRunnerTest, ARaceThatDoesNotReachTheResultsInTimeStopsThereAndFails) {
    RaceOptions options;
    options.track = kShortTrack;
    options.raceTime = 1.0f;
    options.graceSeconds = 1.0; // the intro alone takes longer

    const RaceReport report = drift::content::RunRace(options);

    EXPECT_FALSE(report.resultsLoaded);
    EXPECT_EQ(drift::content::RaceExitStatus(report), 1);
    EXPECT_EQ(report.frames, 60) << "two simulated seconds at 30 frames a second";
    EXPECT_NEAR(report.simulatedSeconds, 2.0, 1e-9);
    EXPECT_EQ(report.activeScene, "track_3");
    EXPECT_THAT(drift::content::FormatRaceReport(report), ::testing::HasSubstr("results:   not loaded"));
}

TEST_F(RaceRunnerTest, TheCommandLinesValuesReadAsNamesOrNumbersAndNothingElse) {
    EXPECT_EQ(drift::content::RaceTrackFromText("japan3"), eTrack::japan3);
    EXPECT_EQ(drift::content::RaceTrackFromText("track_3"), eTrack::japan3);
    EXPECT_EQ(drift::content::RaceTrackFromText("track_13"), eTrack::parking);
    EXPECT_EQ(drift::content::RaceTrackFromText("track_3_lowres"), std::nullopt);
    EXPECT_EQ(drift::content::RaceTrackFromText("current"), std::nullopt);
    EXPECT_EQ(drift::content::RaceCarFromText("car_namazu_gts"), eCarType::car_namazu_gts);
    EXPECT_EQ(drift::content::RaceCarFromText("0"), eCarType::car_mizuchi_srz);
    EXPECT_EQ(drift::content::RaceCarFromText("20"), eCarType::car_namazu_gts);
    EXPECT_EQ(drift::content::RaceCarFromText("21"), std::nullopt);
    EXPECT_EQ(drift::content::RaceCarFromText("-1"), std::nullopt);
    EXPECT_EQ(drift::content::RaceCarFromText("car_current"), std::nullopt);
    EXPECT_EQ(drift::content::RaceModeFromText("practice"), ePlayMode::playmode_practice);
    EXPECT_EQ(drift::content::RaceModeFromText("tutorial"), std::nullopt);
    EXPECT_EQ(drift::content::RaceDifficultyFromText("hard"), eGameDifficulty::hard);
    EXPECT_EQ(drift::content::RaceDifficultyFromText("1"), eGameDifficulty::medium);
    EXPECT_EQ(drift::content::RaceDifficultyFromText("3"), std::nullopt);
}

} // namespace race_runner_test
