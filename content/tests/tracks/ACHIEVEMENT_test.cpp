/*
 * Checks the five achievements of each track: off-track, damage, race time, longest drift and best
 * combo. UpdateAchievement judges all of them from SESSION::STAT at the end of a race, while
 * CheckLongestDrift and CheckBestCombo judge one from a value passed in during it. A mark is kept
 * in two places: a stored 1 in PlayerPrefsExt, which lasts across runs, and an entry in
 * arReportedAchievements, which lasts for the run. Only when both are there is an achievement
 * skipped, so it is marked and sent to analytics once per run. The state is static, so the fixture
 * resets it around each test.
 */
#include "content/tracks/ACHIEVEMENT.h"

#include "devtools/CHEATS.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/testing/GameTest.h"
#include "services/plugins/PluginDatabase.h"
#include "services/plugins/VxPlugins.h"
#include "vehicle/score/SESSION.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::LogLevel;

// What a base service logs for each call it cannot serve: one line per analytics event sent.
constexpr const char* kServiceCall = "This functionality is not supported by this platform.";

// Time limit 3:30, drift target 6 s, combo target 80000 points.
const sTrackAchievementData kTargets{210, 6, 80000};

// Begins each test with a race that earns nothing, so a test changes only the figures it is about.
class AchievementTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ACHIEVEMENT::ResetForTesting();
        SESSION::ResetForTesting();
        CHEATS::s_easyAchievements = false;
        VxPlugin::VxPlugins::ResetForTesting();
        // Comes after SESSION's reset so that these are the figures the test begins with.
        SESSION::STAT = MissEverything();
    }
    void TearDown() override {
        CHEATS::s_easyAchievements = false;
        SESSION::ResetForTesting();
        ACHIEVEMENT::ResetForTesting();
        VxPlugin::VxPlugins::ResetForTesting();
        // Removes the database that CreateRegistry may have installed, so that the next test again
        // starts without one.
        VxPlugin::PluginDatabase::SetInstanceForTesting(nullptr);
        GameTest::TearDown();
    }

    // A race that earns none of the five achievements.
    static sStat MissEverything() {
        sStat stat;
        // Each figure is on the failing side of its condition: one off-track, damage far above the
        // highest tolerance of 15, 1000 s against a limit of 210, and no drift or combo at all.
        stat.OFF_TRACK = 1;
        stat.VEHCLE_DMG = 100;
        stat.RACE_TIME = 1000.0f;
        stat.LONGEST_DRIFT = 0;
        stat.BEST_COMBO = 0;
        return stat;
    }

    // The plug-in registry with the base services, analytics implemented or not; the log
    // starts empty afterwards.
    void CreateRegistry(bool analyticsImplemented) {
        auto database = std::make_unique<VxPlugin::PluginDatabase>();
        // The other services are switched off so that the Info lines counted by the tests come
        // from analytics alone.
        VxPlugin::GooglePlayDefinition& play = database->GooglePlay;
        play.mailEnabled = play.screenResizeEnabled = play.gameNetworkEnabled = false;
        play.pushNotificationEnabled = play.remoteConfigEnabled = play.cloudEnabled = false;
        play.analyticsEnabled = analyticsImplemented;
        // The database is handed over with its switches already set, and is in place before the
        // VxPlugins component is added.
        VxPlugin::PluginDatabase::SetInstanceForTesting(std::move(database));
        engine::GameObject::Create("VxPlugins")->AddComponent<VxPlugin::VxPlugins>();
        log.Clear();
    }

    // Lists the done achievements by index, not in the order they were earned;
    // arReportedAchievements keeps that order. Comparing names shows which one is wrong, where a
    // count would not.
    static std::vector<std::string> DoneEntries(eTrack track) {
        std::vector<std::string> done;
        for (int i = 0; i < ACHIEVEMENT::kAchievementCount; ++i)
            if (ACHIEVEMENT::IsDone(track, i)) done.push_back(ACHIEVEMENT::TrackAchievementToString(track, i));
        return done;
    }
};

// One figure of the race at the achievement's target (earns it) and one step past it (does not).
struct ConditionCase {
    // The achievement's number, which also becomes the last character of its store key.
    int index;
    const char* label;
    // Each function changes a single figure of a race that otherwise earns nothing, so no other
    // achievement can be marked.
    std::function<void(sStat&)> atTarget;
    std::function<void(sStat&)> pastTarget;
};

TEST_F(AchievementTest, EachConditionHoldsAtItsTargetAndFailsOneStepPastIt) {
    // Damage and time are upper limits, so one step past them is higher: 8 against 7, 210.01
    // against 210. Drift and combo are lower limits, so it is lower: 5 against 6, 79999 against
    // 80000.
    const std::vector<ConditionCase> cases = {
        {0, "no off-track", [](sStat& s) { s.OFF_TRACK = 0; }, [](sStat& s) { s.OFF_TRACK = 1; }},
        {1, "damage at tolerance 7", [](sStat& s) { s.VEHCLE_DMG = 7; }, [](sStat& s) { s.VEHCLE_DMG = 8; }},
        {2, "time at the limit", [](sStat& s) { s.RACE_TIME = 210.0f; }, [](sStat& s) { s.RACE_TIME = 210.01f; }},
        {3, "drift at the target", [](sStat& s) { s.LONGEST_DRIFT = 6; }, [](sStat& s) { s.LONGEST_DRIFT = 5; }},
        {4, "combo at the target", [](sStat& s) { s.BEST_COMBO = 80000; }, [](sStat& s) { s.BEST_COMBO = 79999; }},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Both records have to be cleared between cases: the stored marks would spoil the count of
        // 0 below, and the run's list would not be empty.
        ACHIEVEMENT::RemeveAllAchievement();
        ACHIEVEMENT::ResetForTesting();

        SESSION::STAT = MissEverything();
        c.pastTarget(SESSION::STAT);
        ACHIEVEMENT::UpdateAchievement(eTrack::japan2, kTargets);
        EXPECT_EQ(ACHIEVEMENT::GetAchievementCount(eTrack::japan2), 0);
        EXPECT_TRUE(ACHIEVEMENT::arReportedAchievements.empty());

        // Starts again from the failing race, so that nothing set by pastTarget is left over.
        SESSION::STAT = MissEverything();
        c.atTarget(SESSION::STAT);
        ACHIEVEMENT::UpdateAchievement(eTrack::japan2, kTargets);
        const std::string entry = "japan2" + std::to_string(c.index);
        EXPECT_EQ(DoneEntries(eTrack::japan2), std::vector<std::string>{entry});
        // For case 1 the key is "ACHIEVMENT_Qvt_japan21". The spelling of the prefix is part of
        // the key, so changing it would orphan saved achievements.
        EXPECT_EQ(PlayerPrefsExt::GetInt("ACHIEVMENT_Qvt_" + entry), 1);
        EXPECT_EQ(ACHIEVEMENT::arReportedAchievements, std::vector<std::string>{entry});
    }
}

TEST_F(AchievementTest, TheDamageToleranceIsTheTracksOwn) {
    // Tolerances do not follow the track number: japan1 allows 10 while japan2 and japan3 allow 7,
    // so each track is listed.
    const std::vector<std::pair<eTrack, int>> tolerances = {
        {eTrack::canyon2, 10}, {eTrack::sanfrancisco2, 12}, {eTrack::japan2, 7},   {eTrack::sanfrancisco3, 10},
        {eTrack::alps2, 10},   {eTrack::alps1, 12},         {eTrack::canyon3, 12}, {eTrack::alps3, 15},
        {eTrack::japan1, 10},  {eTrack::sanfrancisco1, 15}, {eTrack::japan3, 7},   {eTrack::canyon1, 10},
        {eTrack::parking, 7},
    };
    for (const auto& [track, tolerance] : tolerances) {
        SCOPED_TRACE(std::string(TrackTypeName(track)));
        SESSION::STAT = MissEverything();
        // The failing damage goes first, while the achievement is still unmarked. In the other
        // order IsDone would already be true when the failing case is checked.
        SESSION::STAT.VEHCLE_DMG = tolerance + 1;
        ACHIEVEMENT::UpdateAchievement(track, kTargets);
        EXPECT_FALSE(ACHIEVEMENT::IsDone(track, 1));
        SESSION::STAT.VEHCLE_DMG = tolerance;
        ACHIEVEMENT::UpdateAchievement(track, kTargets);
        EXPECT_TRUE(ACHIEVEMENT::IsDone(track, 1));
    }
}

TEST_F(AchievementTest, StoreKeysAndListEntriesJoinTheTrackNameAndTheIndex) {
    // Name and index are joined without a separator, so "canyon20" is canyon2 with index 0. With
    // indices 0 to 4 the last character is always the index.
    const std::vector<std::tuple<eTrack, int, std::string>> cases = {
        {eTrack::canyon2, 0, "canyon20"},
        {eTrack::sanfrancisco1, 4, "sanfrancisco14"},
        {eTrack::japan3, 2, "japan32"},
        {eTrack::parking, 3, "parking3"},
    };
    for (const auto& [track, index, entry] : cases) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(ACHIEVEMENT::TrackAchievementToString(track, index), entry);
        ACHIEVEMENT::MarkAchievement(track, index, "message");
        EXPECT_EQ(PlayerPrefsExt::GetInt("ACHIEVMENT_Qvt_" + entry), 1);
        EXPECT_TRUE(ACHIEVEMENT::IsAchievementReportedOnceForThisRun(track, index));
        ACHIEVEMENT::UnMarkAchievement(track, index);
        // Unmarking stores a 0 and keeps the key; RemeveAllAchievement deletes the keys instead.
        // The default of -1 in the next check tells a stored 0 from a missing key.
        EXPECT_TRUE(PlayerPrefsExt::HasKey("ACHIEVMENT_Qvt_" + entry));
        EXPECT_EQ(PlayerPrefsExt::GetInt("ACHIEVMENT_Qvt_" + entry, -1), 0);
        EXPECT_FALSE(ACHIEVEMENT::IsDone(track, index));
    }
    // Marking twice keeps one list entry.
    ACHIEVEMENT::MarkAchievement(eTrack::parking, 3, "message");
    // The entries are in marking order and are still there although each achievement was unmarked:
    // unmarking changes the store, not the run's list.
    EXPECT_EQ(ACHIEVEMENT::arReportedAchievements,
              (std::vector<std::string>{"canyon20", "sanfrancisco14", "japan32", "parking3"}));
}

TEST_F(AchievementTest, OnlyAStoredOneCountsAsDone) {
    // Leaves index 0 at 1, index 1 at 0, index 2 at 2, index 3 without a key and index 4 at 1, so
    // only 0 and 4 may count.
    ACHIEVEMENT::MarkAchievement(eTrack::alps1, 0, "");
    ACHIEVEMENT::MarkAchievement(eTrack::alps1, 1, "");
    ACHIEVEMENT::UnMarkAchievement(eTrack::alps1, 1);
    PlayerPrefsExt::SetInt("ACHIEVMENT_Qvt_alps12", 2); // not a value the game writes
    ACHIEVEMENT::MarkAchievement(eTrack::alps1, 4, "");
    EXPECT_EQ(DoneEntries(eTrack::alps1), (std::vector<std::string>{"alps10", "alps14"}));
    EXPECT_EQ(ACHIEVEMENT::GetAchievementCount(eTrack::alps1), 2);
    EXPECT_EQ(ACHIEVEMENT::GetAchievementCount(eTrack::alps2), 0);
}

TEST_F(AchievementTest, RemoveAllClearsTheCareerTracksAndLeavesTheCarPark) {
    // This loop includes parking, whereas the one that checks for deleted keys stops before it.
    for (int t = 0; t <= static_cast<int>(eTrack::parking); ++t)
        for (int i = 0; i < ACHIEVEMENT::kAchievementCount; ++i)
            ACHIEVEMENT::MarkAchievement(static_cast<eTrack>(t), i, "");
    ACHIEVEMENT::RemeveAllAchievement();
    for (int t = 0; t < static_cast<int>(eTrack::parking); ++t)
        for (int i = 0; i < ACHIEVEMENT::kAchievementCount; ++i)
            EXPECT_FALSE(PlayerPrefsExt::HasKey(
                "ACHIEVMENT_Qvt_" + ACHIEVEMENT::TrackAchievementToString(static_cast<eTrack>(t), i)));
    EXPECT_EQ(ACHIEVEMENT::GetAchievementCount(eTrack::parking), 5);
}

TEST_F(AchievementTest, TheEasyAchievementsSwitchMeetsEveryCondition) {
    // Without the switch the same race earns nothing, which shows that the five below come from
    // the switch alone.
    ACHIEVEMENT::UpdateAchievement(eTrack::canyon1, kTargets);
    EXPECT_EQ(ACHIEVEMENT::GetAchievementCount(eTrack::canyon1), 0);

    CHEATS::s_easyAchievements = true;
    ACHIEVEMENT::UpdateAchievement(eTrack::canyon1, kTargets);
    EXPECT_EQ(ACHIEVEMENT::GetAchievementCount(eTrack::canyon1), 5);
    // The in-race checks obey the switch too: a value of 0 passes for both, though the targets are
    // 6 and 80000.
    ACHIEVEMENT::CheckLongestDrift(0, eTrack::alps3, kTargets);
    ACHIEVEMENT::CheckBestCombo(0, eTrack::alps3, kTargets);
    EXPECT_EQ(DoneEntries(eTrack::alps3), (std::vector<std::string>{"alps33", "alps34"}));
}

TEST_F(AchievementTest, InRaceChecksTestOnlyTheirOwnAchievementAgainstTheValueGiven) {
    SESSION::STAT.OFF_TRACK = 0; // the race statistics play no part here
    // Both values are one short of their targets. Achievement 0 would be met by the statistics, so
    // a count of 0 also shows that these checks do not look at it.
    ACHIEVEMENT::CheckLongestDrift(5, eTrack::japan1, kTargets);
    ACHIEVEMENT::CheckBestCombo(79999, eTrack::japan1, kTargets);
    EXPECT_EQ(ACHIEVEMENT::GetAchievementCount(eTrack::japan1), 0);
    ACHIEVEMENT::CheckBestCombo(80000, eTrack::japan1, kTargets);
    ACHIEVEMENT::CheckLongestDrift(6, eTrack::japan1, kTargets);
    EXPECT_EQ(DoneEntries(eTrack::japan1), (std::vector<std::string>{"japan13", "japan14"}));
}

TEST_F(AchievementTest, EachAchievementIsMarkedAndSentOncePerRun) {
    // With analytics present but only as a base service, each event sent leaves one Info line, so
    // counting those lines counts events.
    CreateRegistry(true);
    // During the race a banked combo earns achievement 4: one analytics event.
    ACHIEVEMENT::CheckBestCombo(90000, eTrack::alps2, kTargets);
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Info, kServiceCall));

    // The end of the same race meets it again, and achievement 0 for the first time.
    SESSION::STAT.BEST_COMBO = 90000;
    SESSION::STAT.OFF_TRACK = 0;
    log.Clear();
    ACHIEVEMENT::UpdateAchievement(eTrack::alps2, kTargets);
    // Only achievement 0 sends an event; number 4 is both stored and on the run's list, so it is
    // skipped.
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_EQ(ACHIEVEMENT::arReportedAchievements, (std::vector<std::string>{"alps24", "alps20"}));

    // A later race in the same run sends nothing more.
    log.Clear();
    ACHIEVEMENT::UpdateAchievement(eTrack::alps2, kTargets);
    EXPECT_EQ(log.Count(LogLevel::Info), 0u);

    // After a restart the first race meeting them marks and sends both once more.
    ACHIEVEMENT::ResetForTesting();
    // The marks are still stored as 1 but the run's list is empty, and that is enough to have both
    // marked and sent again.
    ACHIEVEMENT::UpdateAchievement(eTrack::alps2, kTargets);
    EXPECT_EQ(log.Count(LogLevel::Info), 2u);
    log.Clear();
    ACHIEVEMENT::UpdateAchievement(eTrack::alps2, kTargets);
    EXPECT_EQ(log.Count(LogLevel::Info), 0u);

    // One unmarked since counts as not done, so it is marked again.
    ACHIEVEMENT::UnMarkAchievement(eTrack::alps2, 0);
    // The opposite case: the achievement is on the run's list but stored as 0. It is marked again,
    // so neither record alone is enough to skip it.
    ACHIEVEMENT::UpdateAchievement(eTrack::alps2, kTargets);
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(ACHIEVEMENT::IsDone(eTrack::alps2, 0));
}

TEST_F(AchievementTest, MarkingWorksWithoutTheRegistryOrWithServicesThatAreNotImplemented) {
    SESSION::STAT.OFF_TRACK = 0;
    ACHIEVEMENT::UpdateAchievement(eTrack::sanfrancisco3, kTargets); // no registry yet
    EXPECT_TRUE(ACHIEVEMENT::IsDone(eTrack::sanfrancisco3, 0));

    // With analytics switched off the registry exists but has no such service to call; the mark
    // must still be stored, with no event and no warning.
    CreateRegistry(false);
    ACHIEVEMENT::UpdateAchievement(eTrack::canyon3, kTargets);
    EXPECT_TRUE(ACHIEVEMENT::IsDone(eTrack::canyon3, 0));
    EXPECT_FALSE(log.Has(LogLevel::Info, kServiceCall)); // nothing sent to the null analytics
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(AchievementTest, DescriptionsFillInTheTracksTargets) {
    // The time limit of 210 s is shown as minutes and seconds, 210 = 3 x 60 + 30. Index 5 is one
    // past the last achievement and gives an empty text.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Stay on the track"},  {1, "Keep it pristine"},
        {2, "Finish in 3:30 mins"}, {3, "Drift for 6 secs"},
        {4, "Execute a combo of 80000 Pts"}, {5, ""},
    };
    for (const auto& [index, text] : cases) EXPECT_EQ(ACHIEVEMENT::GetDescription(index, kTargets), text) << index;
}

TEST_F(AchievementTest, TracksAndIndicesOutsideTheTablesChangeNothing) {
    const std::vector<std::pair<eTrack, int>> cases = {{eTrack::qty, 0}, {eTrack::current, 0}, {eTrack::canyon2, 5},
                                                       {eTrack::canyon2, -1}};
    for (const auto& [track, index] : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(track)) + "/" + std::to_string(index));
        log.Clear();
        ACHIEVEMENT::MarkAchievement(track, index, "");
        // Counted before IsDone is called, so the single warning belongs to MarkAchievement.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_FALSE(ACHIEVEMENT::IsDone(track, index));
    }
    // With the switch on every condition is met, so an empty list afterwards can only come from
    // the track being refused.
    CHEATS::s_easyAchievements = true;
    ACHIEVEMENT::UpdateAchievement(eTrack::qty, kTargets);
    ACHIEVEMENT::CheckBestCombo(1, eTrack::current, kTargets);
    EXPECT_TRUE(ACHIEVEMENT::arReportedAchievements.empty());
    EXPECT_EQ(ACHIEVEMENT::GetAchievementCount(eTrack::canyon2), 0);
}

} // namespace
