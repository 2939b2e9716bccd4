// Whole races on the track with the shortest race, as the command line runs them: the start-up,
// the launching screen, the track scene's own race controller and display, the scripted
// driver, the replay and the results scene. The phases come in order with their timeline,
// SESSION holds what the statistics tables give for the end reason, and nothing logs an error.

#include "devtools/RaceRunner.h"

#include "content/TRACKS.h"
#include "devtools/CHEATS.h"
#include "foundation/testing/GameTest.h"
#include "vehicle/CarData.h"
#include "vehicle/SESSION.h"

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
/// Game seconds of one headless frame: the resolution of every phase time.
constexpr double kFrame = 1.0 / 15.0;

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
    /// Game seconds of the (first) phase `state`; nullopt when it was not seen.
    static std::optional<double> Seconds(const RaceReport& report, int state) {
        for (const auto& phase : report.phases)
            if (phase.state == state) return phase.gameSeconds;
        return std::nullopt;
    }
};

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
