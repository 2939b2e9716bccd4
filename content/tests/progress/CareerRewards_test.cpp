/*
 * Runs the career reward steps on a fresh profile and compares what was opened, which popups were
 * queued and what was logged. Profile, popups and plugin registry are shared static state, so the
 * fixture resets them around each test and most case tables do so again per case. That order is
 * fixed: wipe PlayerPrefsExt, then write the fresh profile, because the wipe would also remove the
 * starter items. The steps are tested one by one, then together through UnlockCareerItem.
 */
#include "content/progress/CareerRewards.h"

#include "content/tests/GameTextsTest.h"

#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/progress/UNLOCKING.h"
#include "content/progress/UPGRADES.h"
#include "services/plugins/VxPlugins.h"
#include "ui/PopUpController.h"
#include "vehicle/score/SCORE.h"

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::LogLevel;
using enum eUpgrade;
// eMedal's qty would clash with eUpgrade's.
constexpr eMedal none = eMedal::none;
constexpr eMedal bronze = eMedal::bronze;
constexpr eMedal silver = eMedal::silver;
constexpr eMedal gold = eMedal::gold;

// Popup bodies as shown (upper case) in the fixture's texts.
constexpr const char* kPerformance = "NEW PERFORMANCE PART";
// Upgrade popups name only the part's category, so an expected list shows categories and their
// order, not which upgrade was opened. The stage maps check that.
constexpr const char* kDriveTrain = "NEW DRIVETRAIN PART";
constexpr const char* kHandling = "NEW HANDLING PART";
constexpr const char* kTrack = "\nNEW TRACK";
constexpr const char* kSecretCar = "SECRET CAR";
constexpr const char* kUnsupported = "This functionality is not supported by this platform.";

// A profile as a new player has it, with the tables filled and no popup shown.
class CareerRewardsTest : public content_testing::GameTextsTest {
protected:
    // The log is cleared last, so that messages from filling the tables and writing the profile
    // stay out of the tests' warning counts.
    void SetUp() override {
        GameTextsTest::SetUp();
        PopUpController::ResetForTesting();
        VxPlugin::VxPlugins::ResetForTesting();
        UNLOCKING::ResetForTesting();
        UNLOCKING::Initialize();
        UNLOCKING::SetFreshProfile();
        log.Clear();
    }
    void TearDown() override {
        UNLOCKING::ResetForTesting();
        VxPlugin::VxPlugins::ResetForTesting();
        PopUpController::ResetForTesting();
        GameTextsTest::TearDown();
    }

    /// The bodies of the queued popups, in order; every title must be the unlock title.
    static std::vector<std::string> PopupBodies() {
        std::vector<std::string> bodies;
        for (const PopUpController::InfoPopup& popup : PopUpController::Popups()) {
            // A wrong title records a failure but does not stop the loop, so the body list stays
            // complete for the caller's comparison.
            EXPECT_EQ(popup.titleText, "UNLOCKED!");
            bodies.push_back(popup.bodyText);
        }
        return bodies;
    }

    /// The highest unlocked stage of every upgrade (Stage1 on a fresh profile).
    static std::map<eUpgrade, eUpgradeStage> UpgradeStages() {
        std::map<eUpgrade, eUpgradeStage> stages;
        for (int u = 0; u < static_cast<int>(eUpgrade::qty); ++u) {
            const auto upgrade = static_cast<eUpgrade>(u);
            // None remains if Stage1 to Stage4 are all locked.
            stages[upgrade] = eUpgradeStage::None;
            // The scan goes upwards without stopping, so the last unlocked stage wins even across
            // a gap: with Stage3 open and Stage2 locked, the result is Stage3.
            for (int s = 1; s <= 4; ++s)
                if (!UNLOCKING::IsLocked(upgrade, static_cast<eUpgradeStage>(s)))
                    stages[upgrade] = static_cast<eUpgradeStage>(s);
        }
        return stages;
    }

    /// Fresh stages with the given changes.
    static std::map<eUpgrade, eUpgradeStage> FreshStagesWith(const std::map<eUpgrade, eUpgradeStage>& changes) {
        std::map<eUpgrade, eUpgradeStage> stages;
        for (int u = 0; u < static_cast<int>(eUpgrade::qty); ++u)
            stages[static_cast<eUpgrade>(u)] = eUpgradeStage::Stage1;
        // Overwrites the Stage1 entries, so a case needs to name only the upgrades that moved.
        for (const auto& [upgrade, stage] : changes) stages[upgrade] = stage;
        return stages;
    }

    /// How often the base analytics service's unsupported line was logged.
    std::size_t AnalyticsCalls() const {
        std::size_t calls = 0;
        // Both level and full text must match, so other info messages are not counted.
        for (const engine::LogMessage& m : log.Messages())
            if (m.level == LogLevel::Info && m.text == kUnsupported) ++calls;
        return calls;
    }

    // Stores gold for the 12 career positions except the given track. Passing eTrack::qty matches
    // none of them, so every career track gets gold.
    static void GoldOnEveryCareerTrackBut(eTrack exception) {
        for (int position = 0; position < 12; ++position) {
            const eTrack track = TRACKS::GetTrackUnlockOrder(position);
            if (track != exception) SCORE::SetMedalByTrack(track, gold);
        }
    }
};

// ---- Medal grants ----

TEST_F(CareerRewardsTest, AMedalGrantsItsColumnAndTheLowerOnesOncePerTrack) {
    using enum eUpgradeStage;
    // One finished race. A case's races run in order on the same profile, so later ones meet the
    // flags and stages left by earlier ones.
    struct Race {
        eTrack track;
        eMedal medal;
    };
    struct Case {
        const char* label;
        std::vector<Race> races;
        std::map<eUpgrade, eUpgradeStage> stages;  // changes from the fresh profile
        std::vector<std::string> popups;
    };
    // Popups run from the earned medal's column down to bronze. Silver on japan2 opens Clutch,
    // then Exhaust, and the later gold adds only Tires, giving drivetrain, performance, handling.
    // Lubricants is in japan3's gold column and japan1's silver column, so those two races take it
    // from Stage1 to Stage3.
    const std::vector<Case> cases = {
        {"gold on a track without medals grants its whole row",
         {{eTrack::japan3, gold}},
         {{Lubricants, Stage2}, {Suspension, Stage2}, {EngineOil, Stage2}},
         {kDriveTrain, kHandling, kPerformance}},
        {"a later silver on the same track grants nothing more",
         {{eTrack::japan3, gold}, {eTrack::japan3, silver}},
         {{Lubricants, Stage2}, {Suspension, Stage2}, {EngineOil, Stage2}},
         {kDriveTrain, kHandling, kPerformance}},
        {"silver, then gold adds the gold column alone",
         {{eTrack::japan2, silver}, {eTrack::japan2, gold}},
         {{Clutch, Stage2}, {Exhaust, Stage2}, {Tires, Stage2}},
         {kDriveTrain, kPerformance, kHandling}},
        {"bronze grants the bronze column", {{eTrack::canyon1, bronze}}, {{Flywheel, Stage2}}, {kDriveTrain}},
        {"no medal grants nothing", {{eTrack::japan3, none}}, {}, {}},
        {"the same upgrade from two tracks climbs one stage each",
         {{eTrack::japan3, gold}, {eTrack::japan1, silver}},
         {{Lubricants, Stage3}, {Suspension, Stage2}, {EngineOil, Stage2}, {AirFilter, Stage2}},
         {kDriveTrain, kHandling, kPerformance, kDriveTrain, kPerformance}},
        {"the last row", {{eTrack::sanfrancisco1, gold}}, {{Tires, Stage2}, {ECU, Stage2}, {Transmission, Stage2}},
         {kHandling, kPerformance, kDriveTrain}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefsExt::DeleteAll();
        UNLOCKING::SetFreshProfile();
        PopUpController::ResetForTesting();
        // The empty last argument means that no upgrade counts as unlocked by force.
        for (const Race& race : c.races) CareerRewards::GrantMedalUpgrades(race.track, race.medal, {});
        EXPECT_EQ(UpgradeStages(), FreshStagesWith(c.stages));
        EXPECT_EQ(PopupBodies(), c.popups);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// A grant is used up even when it opens nothing: the flag for that track and medal is set all the
// same.
TEST_F(CareerRewardsTest, TheFlagIsSetAlsoWhenTheGrantHadNothingToUnlock) {
    struct Case {
        const char* label;
        std::function<void()> prepare;
        // A predicate over upgrades. The second case answers true for the whole Performance
        // category, which makes the grant skip EngineOil although its higher stages are still
        // locked.
        CareerRewards::UnlockedByForce isUnlockedByForce;
    };
    const std::vector<Case> cases = {
        {"stages 2 to 4 already unlocked",
         [] {
             for (eUpgradeStage stage : {eUpgradeStage::Stage2, eUpgradeStage::Stage3, eUpgradeStage::Stage4})
                 UNLOCKING::UnlockUpgrade(EngineOil, stage);
         },
         {}},
        {"category unlocked by force", [] {},
         [](eUpgrade upgrade) { return UPGRADES::GetUpgradeCategory(upgrade) == eUpgradeCategory::Performance; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefsExt::DeleteAll();
        UNLOCKING::SetFreshProfile();
        PopUpController::ResetForTesting();
        c.prepare();
        // Taken after `prepare`, so that only changes made by the grant itself would show.
        const auto before = UpgradeStages();

        // japan3's bronze column is EngineOil, a performance part.
        CareerRewards::GrantMedalUpgrades(eTrack::japan3, bronze, c.isUnlockedByForce);
        EXPECT_EQ(UpgradeStages(), before);
        EXPECT_TRUE(PopUpController::Popups().empty());
        // The flag is kept per medal: bronze is now 1, while silver on the same track stays 0 and
        // can still be granted.
        EXPECT_EQ(SCORE::GetUpgradeUnlockByTrack(eTrack::japan3, bronze), 1);
        EXPECT_EQ(SCORE::GetUpgradeUnlockByTrack(eTrack::japan3, silver), 0);
    }
}

TEST_F(CareerRewardsTest, AGrantOpensTheFirstLockedStageAboveStage1) {
    using enum eUpgradeStage;
    struct Case {
        const char* label;
        std::vector<eUpgradeStage> unlockedBefore;
        std::vector<eUpgradeStage> grants;  // the stage each successive grant opens
    };
    // In the gap case Stage3 is already open. The first grant opens Stage2, the second passes over
    // Stage3 and opens Stage4, and the third finds nothing and returns None.
    const std::vector<Case> cases = {
        {"in order up to the last stage", {}, {Stage2, Stage3, Stage4, None, None}},
        {"a gap below an unlocked stage comes first", {Stage3}, {Stage2, Stage4, None}},
        {"only Stage4 left", {Stage2, Stage3}, {Stage4, None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefsExt::DeleteAll();
        UNLOCKING::SetFreshProfile();
        PopUpController::ResetForTesting();
        for (eUpgradeStage stage : c.unlockedBefore) UNLOCKING::UnlockUpgrade(Tires, stage);
        std::size_t opened = 0;
        for (eUpgradeStage expected : c.grants) {
            EXPECT_EQ(CareerRewards::UpgradeUnlock(Tires, {}), expected);
            if (expected != None) ++opened;
        }
        // One popup per stage opened. Grants that returned None queue nothing.
        EXPECT_EQ(PopupBodies(), std::vector<std::string>(opened, kHandling));
        for (eUpgradeStage stage : {Stage2, Stage3, Stage4}) EXPECT_FALSE(UNLOCKING::IsLocked(Tires, stage));
    }
    log.Clear();
    // An upgrade outside the list returns None like a finished one, but also logs a warning.
    EXPECT_EQ(CareerRewards::UpgradeUnlock(eUpgrade::qty, {}), None);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// ---- Next track ----

TEST_F(CareerRewardsTest, EnoughAchievementsOpenTheNextTrackUpToPosition7) {
    struct Case {
        const char* label;
        eTrack track;
        int achievements;
        bool showPopup;
        std::function<void()> prepare;
        int unlocked;  // the career position opened, -1 for none
    };
    // Four achievements are enough, three are not. japan3 is at position 0 and opens 1, and
    // canyon2 at 6 opens 7. alps1 at 7 would lead to 8, which is past the limit, so even five
    // achievements open nothing.
    const std::vector<Case> cases = {
        {"four of five", eTrack::japan3, 4, true, {}, 1},
        {"all five", eTrack::japan3, 5, true, {}, 1},
        {"three of five", eTrack::japan3, 3, true, {}, -1},
        {"up to position 7", eTrack::canyon2, 4, true, {}, 7},
        {"position 8 is only bought", eTrack::alps1, 5, true, {}, -1},
        {"after the last track", eTrack::sanfrancisco1, 5, true, {}, -1},
        {"already unlocked", eTrack::japan2, 5, true, [] { TRACKS::UnlockTrack(2); }, -1},
        {"leaving from the pause menu shows nothing", eTrack::japan1, 4, false, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefsExt::DeleteAll();
        UNLOCKING::SetFreshProfile();
        PopUpController::ResetForTesting();
        // Most cases have no preparation, and calling an empty std::function throws.
        if (c.prepare) c.prepare();
        std::vector<bool> lockedBefore;
        // Takes in positions 0 to 12, one more than the 12 career tracks, so that an unlock past
        // the end would show as well.
        for (int position = 0; position < 13; ++position) lockedBefore.push_back(TRACKS::IsTrackLocked(position));

        EXPECT_EQ(CareerRewards::UnlockNextTrack(c.track, c.achievements, c.showPopup), c.unlocked >= 0);
        for (int position = 0; position < 13; ++position)
            EXPECT_EQ(TRACKS::IsTrackLocked(position), lockedBefore[position] && position != c.unlocked) << position;
        // Reports the position opened by this step, or -1. Opening a track directly, as the
        // "already unlocked" case does with UnlockTrack, leaves it at -1.
        EXPECT_EQ(TRACKS::GetUnlockedTrackIndex(), c.unlocked);
        EXPECT_EQ(PopupBodies(), c.unlocked >= 0 && c.showPopup ? std::vector<std::string>{kTrack}
                                                                 : std::vector<std::string>{});
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// ---- Secret car ----

TEST_F(CareerRewardsTest, GoldOnEveryCareerTrackOpensTheSecretCar) {
    struct Case {
        const char* label;
        std::function<void()> prepare;
        bool unlocks;
    };
    const std::vector<Case> cases = {
        {"gold everywhere", [] { GoldOnEveryCareerTrackBut(eTrack::qty); }, true},
        {"silver on one track",
         [] {
             GoldOnEveryCareerTrackBut(eTrack::alps3);
             SCORE::SetMedalByTrack(eTrack::alps3, silver);
         },
         false},
        {"gold on the car park does not stand in",
         [] {
             GoldOnEveryCareerTrackBut(eTrack::japan3);
             SCORE::SetMedalByTrack(eTrack::parking, gold);
         },
         false},
        {"the car is already owned",
         [] {
             GoldOnEveryCareerTrackBut(eTrack::qty);
             CAR_SPECS::UnlockCar(20);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefsExt::DeleteAll();
        UNLOCKING::SetFreshProfile();
        PopUpController::ResetForTesting();
        c.prepare();
        // Read before the call, because UnlockSecretCar returns false both when the medals fall
        // short and when the car is already owned. Only the earlier state tells the two apart.
        const bool ownedBefore = !CAR_SPECS::IsCarLocked(20);

        EXPECT_EQ(CareerRewards::UnlockSecretCar(), c.unlocks);
        EXPECT_EQ(!CAR_SPECS::IsCarLocked(20), ownedBefore || c.unlocks);
        // car_vulture's default wheel comes with it.
        EXPECT_EQ(!UNLOCKING::IsLocked(eItemKeys::Wheel38), ownedBefore || c.unlocks);
        EXPECT_EQ(PopupBodies(), c.unlocks ? std::vector<std::string>{kSecretCar} : std::vector<std::string>{});
    }
}

// ---- The whole reward step ----

TEST_F(CareerRewardsTest, TheLastGoldOfTheCareerQueuesOnePopupPerUnlockAndLogsTheMedalEvent) {
    // The registry's services read their settings from the shipped resources.
    engine::Resources::SetRoot("");
    // The analytics event goes through this registry component. Without it the reward step still
    // works but logs no event, as the next test shows.
    engine::GameObject::Create("VxPlugins")->AddComponent<VxPlugin::VxPlugins>();
    GoldOnEveryCareerTrackBut(eTrack::japan3);
    // The medal is stored before the reward step runs, because the secret car check takes no
    // arguments and goes by the stored medals.
    SCORE::SetMedalByTrack(eTrack::japan3, gold);
    log.Clear();

    CareerRewards::UnlockCareerItem(eTrack::japan3, gold, 4, {});
    // The order is upgrades from gold to bronze, then the next track, then the secret car.
    EXPECT_EQ(PopupBodies(), (std::vector<std::string>{kDriveTrain, kHandling, kPerformance, kTrack, kSecretCar}));
    // The base analytics service answers each event with its one unsupported line.
    EXPECT_EQ(AnalyticsCalls(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(CareerRewardsTest, WithoutAnalyticsOrForANonCareerTrackNothingBreaks) {
    struct Case {
        const char* label;
        eTrack track;
        eMedal medal;
        std::size_t popups;
        std::size_t warnings;
    };
    // japan2's bronze opens Exhaust, and five achievements open the next track, hence two popups.
    // A medal outside the list stops the whole step: despite the five achievements, not even the
    // next track opens.
    const std::vector<Case> cases = {
        // The bronze grant and the next track.
        {"no analytics registry", eTrack::japan2, bronze, 2, 0},
        {"car park", eTrack::parking, gold, 0, 1},
        {"current track", eTrack::current, gold, 0, 1},
        {"no such medal", eTrack::japan2, eMedal::qty, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefsExt::DeleteAll();
        UNLOCKING::SetFreshProfile();
        PopUpController::ResetForTesting();
        // Cleared per case because each case has its own expected number of warnings.
        log.Clear();
        CareerRewards::UnlockCareerItem(c.track, c.medal, 5, {});
        EXPECT_EQ(PopUpController::Popups().size(), c.popups);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        EXPECT_EQ(AnalyticsCalls(), 0u);
    }
}

} // namespace
