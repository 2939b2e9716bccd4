/*
 * Checks the process-wide GameManager: its current and previous state, its play mode, and the
 * table that maps states to scene names and back. Loaded scene names lose their quality suffixes
 * before the lookup, and the play mode combines with the device class into one table offset. The
 * last fixture runs Initialize under different launch counts and developer switches and looks at
 * the locks, account and store it leaves. Since nearly all of this lives in statics, the fixtures
 * reset it around each test and, for Initialize, between cases too.
 */
#include "foundation/game/GameManager.h"

#include "foundation/tests/store/StoreTestFolder.h"

#include "content/progress/UNLOCKING.h"
#include "content/progress/UPGRADES.h"
#include "devtools/CHEATS.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/store/PlayerProfile.h"
#include "content/progress/eUpgrade.h"
#include "content/progress/eUpgradeStage.h"
#include "foundation/game/CONST.h"

#include "engine/core/Runtime.h"
#include "engine/data/Application.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;

class GameManagerTest : public storetest::StoreTestFolder {
protected:
    // The store folder is set up first and taken down last, so the resets in between run while it
    // exists. CONST is among them because tests write its DEVICE_CLASS and APP_RUN_COUNT, which
    // would otherwise carry over into the next test.
    void SetUp() override {
        StoreTestFolder::SetUp();
        engine::Runtime::Get().Reset();
        GameManager::ResetForTesting();
        CONST::ResetForTesting();
    }
    void TearDown() override {
        GameManager::ResetForTesting();
        CONST::ResetForTesting();
        engine::Runtime::Get().Reset();
        StoreTestFolder::TearDown();
    }

    // Asks for the instance at each call instead of keeping a reference, so it can be used right
    // after ResetForTesting.
    static GameManager& gm() { return GameManager::Instance(); }

    // Loads an empty scene of that name, as the scene loader would.
    static void LoadScene(const std::string& name) {
        // The scene's build function does nothing, because only the name of the active scene
        // matters to these tests.
        engine::SceneManager::RegisterScene(name, [] {});
        engine::SceneManager::LoadScene(name);
        ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->GetName(), name);
    }
};

TEST_F(GameManagerTest, StartsWithNoStateAndNoPlayModeAndResetsToThem) {
    EXPECT_EQ(&GameManager::Instance(), &gm()) << "one object for the whole process";
    EXPECT_EQ(gm().GameState(), eGameState::gamestate_none);
    EXPECT_EQ(gm().GamePrevState(), eGameState::gamestate_none);
    EXPECT_EQ(gm().PlayMode(), ePlayMode::playmode_none);
    EXPECT_TRUE(gm().IsInMenu());
    EXPECT_FALSE(gm().IsPlayingLevel());

    gm().SetGameState(eGameState::gamestate_track_3);
    gm().SetGamePrevState(eGameState::gamestate_select_course);
    gm().SetPlayMode(ePlayMode::playmode_tournament);
    // The setters write straight to the public fields. Setting the current state does not move the
    // old one into the previous state; the two are set independently.
    EXPECT_EQ(gm().m_CurrentGameState, eGameState::gamestate_track_3);
    EXPECT_EQ(gm().m_PreviousGameState, eGameState::gamestate_select_course);
    EXPECT_EQ(gm().m_PlayMode, ePlayMode::playmode_tournament);

    GameManager::ResetForTesting();
    EXPECT_EQ(gm().GameState(), eGameState::gamestate_none);
    EXPECT_EQ(gm().GamePrevState(), eGameState::gamestate_none);
    EXPECT_EQ(gm().PlayMode(), ePlayMode::playmode_none);
}

// The cases sit at the edges of the ranges. States up to 12 count as menu and so does 14, while 15
// and 26 are levels. 13 and 27 are neither, so code must not treat "not in menu" as "playing a
// level".
TEST_F(GameManagerTest, MenuAndLevelFollowTheCurrentState) {
    struct Case {
        int state;
        bool inMenu;
        bool playingLevel;
    };
    const std::vector<Case> cases = {
        {-1, true, false}, {0, true, false},  {9, true, false},   {12, true, false}, {13, false, false},
        {14, true, false}, {15, false, true}, {26, false, true},  {27, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        gm().SetGameState(static_cast<eGameState>(c.state));
        EXPECT_EQ(gm().IsInMenu(), c.inMenu);
        EXPECT_EQ(gm().IsPlayingLevel(), c.playingLevel);
    }
}

// Practice and opponent exclude each other in these cases, and career, like no mode at all, is
// neither. Tutorial counts as practice.
TEST_F(GameManagerTest, PlayModeKinds) {
    struct Case {
        ePlayMode mode;
        bool practice;
        bool withOpponent;
    };
    const std::vector<Case> cases = {
        {ePlayMode::playmode_none, false, false},       {ePlayMode::playmode_career, false, false},
        {ePlayMode::playmode_multiplayer, false, true}, {ePlayMode::playmode_practice, true, false},
        {ePlayMode::playmode_tournament, false, true},  {ePlayMode::playmode_tutorial, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        gm().SetPlayMode(c.mode);
        EXPECT_EQ(gm().IsPracticeMode(), c.practice);
        EXPECT_EQ(gm().IsPlaymodeWithOpponent(), c.withOpponent);
    }
}

TEST_F(GameManagerTest, SceneTableNamesEveryState) {
    struct Case {
        eGameState state;
        std::string name;
    };
    std::vector<Case> cases = {
        {eGameState::gamestate_main_menu, "main_menu"},
        {eGameState::gamestate_select_vehicle, "select_vehicle"},
        {eGameState::gamestate_perfmods, "upgrade_vehicle"},
        {eGameState::gamestate_select_course, "select_course"},
        {eGameState::gamestate_congratulations, "congratulations"},
        {eGameState::gamestate_drift_battle, "drift_battle"},
        {eGameState::gamestate_game_options, "game_options"},
        {eGameState::gamestate_leaderboards, "leaderboards"},
        {eGameState::gamestate_multiplayer, "multiplayer"},
        {eGameState::gamestate_race_results, "race_results"},
        {eGameState::gamestate_shop, "shop"},
        {eGameState::gamestate_extra, "extra"},
        {eGameState::gamestate_dummy_loader, "dummy_loader"},
        {eGameState::gamestate_tutorial, "tutorial"},
    };
    // Relies on the track states being consecutive: n = 1 gives gamestate_track_1 itself and n =
    // 13 lies 12 above it. The assertion after the loop fails if a state is inserted between them.
    for (int n = 1; n <= 13; ++n)
        cases.push_back({static_cast<eGameState>(static_cast<int>(eGameState::gamestate_track_1) + n - 1),
                         "track_" + std::to_string(n)});
    ASSERT_EQ(cases.back().state, eGameState::gamestate_track_13);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameManager::GetLevelName(c.state), c.name);
        EXPECT_EQ(GameManager::GetLevelState(c.name), c.state);
    }
    // State 14 is inside the table with an empty name, so it gives no warning, as the count at the
    // end confirms. A value outside the table also yields an empty name but does warn.
    EXPECT_EQ(GameManager::GetLevelName(static_cast<eGameState>(14)), "") << "the reserved state has no scene";
    EXPECT_EQ(GameManager::GetLevelState(CONST::MAIN_MENU), eGameState::gamestate_main_menu);
    EXPECT_EQ(GameManager::GetLevelState(CONST::DUMMY_SCENE), eGameState::gamestate_dummy_loader);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

// The lookup respects case, does not trim spaces and does not accept a quality suffix, so callers
// have to strip suffixes first. Any name that is not found gives gamestate_none rather than a
// warning or a guess at the nearest track.
TEST_F(GameManagerTest, LevelStateMatchesWholeNamesOnly) {
    EXPECT_EQ(GameManager::GetLevelState("track_5"), eGameState::gamestate_track_5);
    for (const char* name : {"track_5_lowres", "track_5_lowres_large", "Main_Menu", "track_1 ", "track_14", "",
                             "introloading", "gamestate_shop"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GameManager::GetLevelState(name), eGameState::gamestate_none);
    }
}

TEST_F(GameManagerTest, LevelNameOfAStateOutsideTheTableIsEmptyWithAWarning) {
    for (const int state : {-1, 28, 1000}) {
        SCOPED_TRACE(state);
        // Cleared for each value so that the count of 1 means one warning per call.
        m_log.Clear();
        EXPECT_EQ(GameManager::GetLevelName(static_cast<eGameState>(state)), "");
        EXPECT_EQ(m_log.Count(LogLevel::Warning), 1u);
    }
}

// Two passes run in a fixed order, "_lowres" and then "_large", and each removes every occurrence
// it meets. "track_2_la_lowresrge" becomes "track_2_large" after the first and "track_2" after the
// second. "track_3_low_lowresres" becomes "track_3_lowres" in the first pass and stays so, since
// the second looks only for "_large".
TEST_F(GameManagerTest, QualitySuffixesAreStrippedLowresFirst) {
    struct Case {
        const char* loaded;
        const char* stripped;
    };
    const std::vector<Case> cases = {
        {"track_5", "track_5"},
        {"track_5_lowres", "track_5"},
        {"track_5_lowres_large", "track_5"},
        {"track_12_large", "track_12"},
        {"track_1_large_lowres", "track_1"},
        {"_lowres_lowres", ""},
        // Removing "_lowres" can join the pieces of a "_large", which the second pass removes...
        {"track_2_la_lowresrge", "track_2"},
        // ...but neither pass looks again at what it joined itself.
        {"track_3_low_lowresres", "track_3_lowres"},
        {"main_menu", "main_menu"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameManager::StripQualitySuffixes(c.loaded), c.stripped) << c.loaded;
}

TEST_F(GameManagerTest, ForceUpdateTakesTheStateOfTheLoadedSceneWithoutSuffixes) {
    struct Case {
        const char* scene;
        eGameState expected;
    };
    const std::vector<Case> cases = {
        {"track_5_lowres", eGameState::gamestate_track_5},
        {"track_13_lowres_large", eGameState::gamestate_track_13},
        {"select_vehicle", eGameState::gamestate_select_vehicle},
        {"track_7_large", eGameState::gamestate_track_7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Put back to none before each load, so a state left by the previous case cannot pass for
        // a fresh update.
        gm().SetGameState(eGameState::gamestate_none);
        LoadScene(c.scene);
        gm().ForceUpdateGameState();
        EXPECT_EQ(gm().GameState(), c.expected);
        EXPECT_EQ(gm().GamePrevState(), eGameState::gamestate_none) << "the previous state is the loader's";
    }

    // A scene outside the table leaves the state alone.
    gm().SetGameState(eGameState::gamestate_shop);
    // The stripped name "credits" looks up as gamestate_none, and that result must not be written,
    // or the shop state would be lost.
    LoadScene("credits_lowres");
    gm().ForceUpdateGameState();
    EXPECT_EQ(gm().GameState(), eGameState::gamestate_shop);
}

// The offset is five times the position of the device class plus the position of the play mode,
// counted from career as 0: multiplayer is 1, practice 2, tournament 3 and tutorial 4. Tournament
// on AndroidFastLargeDevice is 12 * 5 + 3 = 63, and tutorial on MacOSDevice is 17 * 5 + 4 = 89.
TEST_F(GameManagerTest, DevicePlaymodeOffsetIsFivePlayModesPerDeviceClass) {
    struct Case {
        ePlayMode mode;
        eDeviceClassQvn deviceClass;
        int offset;
    };
    const std::vector<Case> cases = {
        {ePlayMode::playmode_tournament, eDeviceClassQvn::AndroidFastLargeDevice, 63},
        {ePlayMode::playmode_career, eDeviceClassQvn::SlowDevice, 0},
        {ePlayMode::playmode_tutorial, eDeviceClassQvn::MacOSDevice, 89},
        {ePlayMode::playmode_multiplayer, eDeviceClassQvn::AndroidMediDevice, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        gm().SetPlayMode(c.mode);
        CONST::DEVICE_CLASS = c.deviceClass;
        EXPECT_EQ(gm().GetDevicePlaymodeOffset(), c.offset);
        EXPECT_EQ(gm().PlayMode(), c.mode);
    }
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

// Despite its name the getter can change state: it stores career as the play mode when it finds
// none. Career adds 0 to the class part, 11 * 5, hence 55.
TEST_F(GameManagerTest, AMissingPlayModeIsRepairedToCareerWithAWarning) {
    CONST::DEVICE_CLASS = eDeviceClassQvn::AndroidFastDevice;
    EXPECT_EQ(gm().GetDevicePlaymodeOffset(), 55);
    EXPECT_TRUE(m_log.Has(LogLevel::Warning, "Playmode is playmode_none ... Forcing career!"));
    EXPECT_EQ(gm().PlayMode(), ePlayMode::playmode_career);

    // Repaired once: the next call has a play mode and stays quiet.
    m_log.Clear();
    EXPECT_EQ(gm().GetDevicePlaymodeOffset(), 55);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);

    // A value outside the enumeration is repaired the same way.
    gm().SetPlayMode(static_cast<ePlayMode>(7));
    EXPECT_EQ(gm().GetDevicePlaymodeOffset(), 55);
    EXPECT_TRUE(m_log.Has(LogLevel::Warning, "Playmode is 7 ... Forcing career!"));
    EXPECT_EQ(gm().PlayMode(), ePlayMode::playmode_career);
}

// None and qty both fall back to position 0, so practice gives 0 * 5 + 2 = 2. Unlike the play
// mode, the bad class is not shown to be repaired; each of the two values produces its own single
// warning.
TEST_F(GameManagerTest, ADeviceClassOutsideTheTablesCountsAsTheFirstClass) {
    gm().SetPlayMode(ePlayMode::playmode_practice);
    for (const eDeviceClassQvn deviceClass : {eDeviceClassQvn::None, eDeviceClassQvn::qty}) {
        SCOPED_TRACE(static_cast<int>(deviceClass));
        m_log.Clear();
        CONST::DEVICE_CLASS = deviceClass;
        EXPECT_EQ(gm().GetDevicePlaymodeOffset(), 2);
        EXPECT_EQ(m_log.Count(LogLevel::Warning), 1u);
    }
}

// Walks every upgrade and stage, so it also proves that nothing beyond the four performance
// upgrades is opened: all their stages are unlocked and those of the others remain locked.
TEST_F(GameManagerTest, TestCasesUnlockEveryPerformanceUpgrade) {
    gm().TestCases();
    for (int u = 0; u < static_cast<int>(eUpgrade::qty); ++u) {
        const auto upgrade = static_cast<eUpgrade>(u);
        const bool performance = upgrade == eUpgrade::AirFilter || upgrade == eUpgrade::Exhaust ||
                                 upgrade == eUpgrade::ECU || upgrade == eUpgrade::EngineOil;
        for (int s = 0; s < static_cast<int>(eUpgradeStage::qty); ++s)
            EXPECT_EQ(UNLOCKING::IsLocked(upgrade, static_cast<eUpgradeStage>(s)), !performance)
                << "upgrade " << u << " stage " << s;
    }
}

// Initialize with the launch counter as the start-up leaves it and the developer switches set.
class GameManagerInitializeTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        ResetStatics();
        engine::Application::ResetForTesting();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    }
    void TearDown() override {
        ResetStatics();
        engine::Application::ResetForTesting();
        GameManagerTest::TearDown();
    }
    // These classes keep their values in statics for the whole process. The test below also calls
    // this between its cases, since locks opened by one case would hide a missing unlock in the
    // next.
    static void ResetStatics() {
        CHEATS::ResetForTesting();
        UNLOCKING::ResetForTesting();
        UPGRADES::ResetForTesting();
        GAME_SETTINGS::ResetForTesting();
        Language::ResetForTesting();
    }
};

TEST_F(GameManagerInitializeTest, SeedsResetsAndUnlocksByLaunchAndSwitches) {
    struct Case {
        const char* name;
        int runCount;
        int reset;
        int freshInstall;
        int unlockEverything;
        bool seeded;       // fresh locks, costumes and account
        bool allUnlocked;  // every item and upgrade stage
        bool wiped;        // the store was emptied (the run count and the name kept)
        const char* loadedName;  // "DRIFTER" was saved before
    };
    // Seeding happens on run count 1 or with either the fresh-install or the reset switch. The
    // first two replace the saved name with "PLAYER", while a reset empties the store but carries
    // "DRIFTER" over. Unlocking everything is independent of seeding, so the last case has both.
    const std::vector<Case> cases = {
        {"first launch", 1, 0, 0, 0, true, false, false, "PLAYER"},
        {"later launch", 3, 0, 0, 0, false, false, false, "DRIFTER"},
        {"fresh-install switch", 3, 0, 1, 0, true, false, false, "PLAYER"},
        {"reset switch", 3, 1, 0, 0, true, false, true, "DRIFTER"},
        {"unlock-everything switch", 3, 0, 0, 1, false, true, false, "DRIFTER"},
        {"first launch with everything unlocked", 1, 0, 0, 1, true, true, false, "PLAYER"},
    };
    // A key with no meaning to the game: it disappears only if the whole store is emptied, which
    // tells a wipe from a mere overwrite of known keys.
    constexpr const char* kOtherKey = "SOME_SAVED_VALUE";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store and fresh statics. The switches have to be set
        // after ResetStatics, which would clear them again.
        Restart();
        PlayerPrefsExt::DeleteAll();
        GameManager::ResetForTesting();
        ResetStatics();
        ASSERT_TRUE(PlayerPrefsExt::SetInt(CONST::KEY_APP_RUN_COUNT, c.runCount));
        ASSERT_TRUE(PlayerPrefsExt::SetInt(kOtherKey, 7));
        ASSERT_TRUE(PlayerPrefsExt::SetString(CONST::KEY_PROFILE_NAME, "DRIFTER"));
        // The count is put both in the store and in CONST, so the two agree as they would after
        // start-up.
        CONST::APP_RUN_COUNT = c.runCount;
        CHEATS::RESET = c.reset;
        CHEATS::FRESH_INSTALL = c.freshInstall;
        CHEATS::UNLOCK_EVERYTHING = c.unlockEverything;
        m_log.Clear();

        gm().Initialize();

        ASSERT_NE(gm().m_PlayerProfile, nullptr);
        PlayerProfile& profile = *gm().m_PlayerProfile;
        // An item of the starting set: open after seeding or with everything unlocked. On a later
        // launch it reads as locked, because this store holds no saved locks to load.
        EXPECT_EQ(UNLOCKING::IsLocked(eItemKeys::Car01_Default), !c.seeded && !c.allUnlocked);
        EXPECT_EQ(UNLOCKING::IsLocked(eUpgrade::AirFilter, eUpgradeStage::Stage1), !c.seeded && !c.allUnlocked);
        // Car21, Track12 and the fourth exhaust stage are not part of the starting set. They stay
        // locked after plain seeding, which catches a seeding that opens too much.
        EXPECT_EQ(UNLOCKING::IsLocked(eItemKeys::Car21_Default), !c.allUnlocked);
        EXPECT_EQ(UNLOCKING::IsLocked(eItemKeys::Track12), !c.allUnlocked);
        EXPECT_EQ(UNLOCKING::IsLocked(eUpgrade::Exhaust, eUpgradeStage::Stage4), !c.allUnlocked);
        EXPECT_EQ(PlayerPrefsExt::HasKey(kOtherKey), !c.wiped);
        EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_APP_RUN_COUNT), c.runCount) << "the run count survives";
        EXPECT_EQ(profile.m_PlayerName, c.loadedName) << "loaded after the seeding";
        if (c.seeded) {
            EXPECT_EQ(profile.Money(), PlayerProfile::BASE_MONEY);
        }
        // The lock tables and the upgrade sums are ready whatever the launch.
        EXPECT_EQ(UNLOCKING::TRACK_PRICE().size(), 12u);
        // Cleared so that only the query below can produce the warning. It is called for that side
        // effect alone, and its result is discarded.
        m_log.Clear();
        (void)UPGRADES::GetUpgradePriceTotalSum(eUpgradeType::Acceleration);
        EXPECT_FALSE(m_log.Has(LogLevel::Warning, "Sum is not initialised, call InitValues once first."));
    }
}

} // namespace
