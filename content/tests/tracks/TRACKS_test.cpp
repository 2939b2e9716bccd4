/*
 * Checks the track catalogue in TRACKS: how its numberings convert into each other, the asset and
 * scene names built from them, race and cup data, saved progress, locks and display names. Most
 * tests put the session into a known state through CONST::TRACK_TYPE, the play mode, the loaded
 * scene or PlayerPrefs, then call a lookup and compare both its value and the warnings it logs.
 * Lookups with bad input are expected to clamp or fall back instead of failing, so the log is what
 * tells a fallback from a real match. The session state is global, which is why the fixtures reset
 * it around each test.
 */
#include "content/tracks/TRACKS.h"

#include "content/progress/UNLOCKING.h"
#include "content/progress/eItemKeys.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Application.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;

// Ordered from easiest to hardest; the cup test compares each entry with the one before it, so the
// order matters.
constexpr std::array<eGameDifficulty, 3> kDifficulties = {eGameDifficulty::easy, eGameDifficulty::medium,
                                                          eGameDifficulty::hard};

// Relies on the eTrack values running from 0 to kTrackCount - 1 without gaps. The result includes
// parking but not current, whose value is -1.
std::vector<eTrack> AllTracks() {
    std::vector<eTrack> tracks;
    for (int i = 0; i < TRACKS::kTrackCount; ++i) tracks.push_back(static_cast<eTrack>(i));
    return tracks;
}

class TracksTest : public drift::testing::GameTest {
protected:
    // GameManager is reset once the base fixture is ready, and again before the base is torn down,
    // so a play mode set by one test, such as the tutorial, does not reach the next.
    void SetUp() override {
        GameTest::SetUp();
        GameManager::ResetForTesting();
    }
    void TearDown() override {
        GameManager::ResetForTesting();
        GameTest::TearDown();
    }

    // Registers the name with an empty builder so that it can be loaded without content. The
    // lookups tested here need only the name of the loaded scene.
    static void LoadScene(const std::string& name) {
        engine::SceneManager::RegisterScene(name, [] {});
        engine::SceneManager::LoadScene(name);
    }
};

// ---- The three numberings ----

struct Numbering {
    eTrack track;
    // Counts from 0 in the order of the career: japan3 is at 0 and parking is last at 12.
    int careerPosition;
    // Counts from 1 and is unrelated to the career order: japan3 opens the career but is scene 3,
    // and canyon2 is at position 6 but is scene 5.
    int scene;
};

// eTrack value, career position and scene number of every track.
const std::vector<Numbering> kNumberings = {
    {eTrack::canyon2, 6, 5},        {eTrack::sanfrancisco2, 9, 8}, {eTrack::japan2, 1, 2},
    {eTrack::sanfrancisco3, 5, 9},  {eTrack::alps2, 4, 11},        {eTrack::alps1, 7, 10},
    {eTrack::canyon3, 8, 6},        {eTrack::alps3, 10, 12},       {eTrack::japan1, 3, 1},
    {eTrack::sanfrancisco1, 11, 7}, {eTrack::japan3, 0, 3},        {eTrack::canyon1, 2, 4},
    {eTrack::parking, 12, 13},
};

std::string TwoDigitScene(int number) {
    char text[8];
    // Pads to two digits, so 5 becomes "05" and 13 stays "13". The buffer has ample room for the
    // scene numbers 1 to 13, and snprintf would cut a longer text instead of overrunning it.
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

TEST_F(TracksTest, EveryTrackMapsBetweenItsEnumCareerPositionAndSceneNumber) {
    // Stops at once if a track was added to the catalogue but not to the table, since the loop
    // below would silently skip it.
    ASSERT_EQ(kNumberings.size(), static_cast<std::size_t>(TRACKS::kTrackCount));
    for (const Numbering& n : kNumberings) {
        SCOPED_TRACE(std::string(TrackTypeName(n.track)));
        const std::string scene = "track_" + std::to_string(n.scene);
        EXPECT_EQ(TRACKS::GetTrackUnlockOrder(n.careerPosition), n.track);
        // The car park is not searched among the career tracks.
        const int expectedPosition = n.track == eTrack::parking ? 0 : n.careerPosition;
        // For parking the conversion does not round-trip: position 12 gives parking, but parking
        // gives 0, the same answer as japan3. Code that needs the car park's position cannot get
        // it from this lookup.
        EXPECT_EQ(TRACKS::GetTrackOrderIndex(n.track), expectedPosition);
        EXPECT_EQ(TRACKS::GetTrackIndex(n.track), expectedPosition);
        EXPECT_EQ(TRACKS::GetSceneNameFromTrack(n.track), scene);
        EXPECT_EQ(TRACKS::GetTrackFromSceneName(scene), n.track);
        // Asset names pad the number while scene names do not: canyon2 is scene track_5 but uses
        // track05_cubemap.
        EXPECT_EQ(TRACKS::GetCarCubeMapName(n.track), "track" + TwoDigitScene(n.scene) + "_cubemap");

        // The low resolution variant is loaded so that the number must be read in spite of the
        // suffix.
        LoadScene(scene + "_lowres");
        EXPECT_EQ(TRACKS::GetCurrentNumberInTrackName(), n.scene);
    }
    // Also covers parking, whose answer of 0 above must come without a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(TracksTest, CareerPositionsAreClampedByTheOrderLookup) {
    // -5 is clamped to position 0, which is japan3, and 99 to position 12, which is parking.
    EXPECT_EQ(TRACKS::GetTrackUnlockOrder(-5), eTrack::japan3);
    EXPECT_EQ(TRACKS::GetTrackUnlockOrder(99), eTrack::parking);
    // Both totals leave out the car park, so they are one less than kTrackCount and must not be
    // used as the bound of a loop over all tracks.
    EXPECT_EQ(TRACKS::GetNbTracks(), 12);
    EXPECT_EQ(TRACKS::GetProgressTotal(), 12);
}

// ---- Scene names ----

struct SceneCase {
    const char* name;
    eTrack track;
};

TEST_F(TracksTest, SceneNamesAreFoundWithTheirQualitySuffixesRemoved) {
    // The cases include track_1 beside track_10 and track_13, which a search by prefix would
    // confuse.
    const std::vector<SceneCase> cases = {
        {"track_13_lowres_large", eTrack::parking},
        {"track_7_large", eTrack::sanfrancisco1},
        {"track_1_lowres", eTrack::japan1},
        {"track_10", eTrack::alps1},
        {"track_1", eTrack::japan1},
    };
    for (const SceneCase& c : cases) EXPECT_EQ(TRACKS::GetTrackFromSceneName(c.name), c.track) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(TracksTest, AnUnknownSceneNameGivesCanyon2WithAWarning) {
    EXPECT_EQ(TRACKS::GetTrackFromSceneName("main_menu"), eTrack::canyon2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Could not find track index of name main_menu"));
    // The warning quotes the name after the suffix was removed, hence track_14 and not
    // track_14_lowres. There are 13 track scenes, so 14 is the first number past the end.
    EXPECT_EQ(TRACKS::GetTrackFromSceneName("track_14_lowres"), eTrack::canyon2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Could not find track index of name track_14"));
}

TEST_F(TracksTest, TheLoadedSceneGivesItsNumberAndTheTutorialCountsAsScene3) {
    // The tutorial's number 3 is the scene number of japan3, and it too must be found with both
    // quality suffixes attached.
    const std::vector<std::pair<const char*, int>> cases = {
        {"track_7_large", 7}, {"track_12_lowres", 12}, {"tutorial", 3}, {"tutorial_lowres_large", 3}};
    for (const auto& [scene, number] : cases) {
        LoadScene(scene);
        EXPECT_EQ(TRACKS::GetCurrentNumberInTrackName(), number) << scene;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(TracksTest, AnyOtherLoadedSceneGivesTheFallbackNumberWithAWarning) {
    for (const char* scene : {"main_menu", "track_14", "select_course_lowres"}) {
        LoadScene(scene);
        // Cleared after loading, so that the warning found below can only come from the lookup
        // itself.
        log.Clear();
        EXPECT_EQ(TRACKS::GetCurrentNumberInTrackName(), TRACKS::c_fallbackSceneNumber) << scene;
        // Unlike GetTrackFromSceneName, this warning quotes the full scene name, so
        // select_course_lowres appears with its suffix.
        EXPECT_TRUE(log.Has(LogLevel::Warning, "TRACKS.GetCurrentNumberInTrackName: scene \"" +
                                                       std::string(scene) + "\" is not a track scene; using scene "
                                                                            "number 3."))
            << scene;
    }
}

// ---- Asset names ----

TEST_F(TracksTest, TheTutorialUsesTheMapsOfJapan3AndCurrentIsTheSessionTrack) {
    // alps2 is scene 11, so current must resolve to the track11 maps, while a track named
    // explicitly, like canyon2 below, ignores the session and gives its own number 05.
    CONST::TRACK_TYPE = eTrack::alps2;
    EXPECT_EQ(TRACKS::GetCarSphereMapName(eTrack::current), "track11_spheremap");
    EXPECT_EQ(TRACKS::GetCarLightMapName(eTrack::canyon2), "track05_carlightmap");
    // This lookup and the next take no track argument; they read the session track set above.
    EXPECT_EQ(TRACKS::GetSnowParticleName(), "snow");
    EXPECT_EQ(TRACKS::GetOfftrackParticlePrefix(), "alps");

    // From here the play mode outranks the argument: alps3, current and parking all give the
    // track03 maps.
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tutorial);
    EXPECT_EQ(TRACKS::GetCarCubeMapName(eTrack::alps3), "track03_cubemap");
    EXPECT_EQ(TRACKS::GetCarSphereMapName(eTrack::current), "track03_spheremap");
    EXPECT_EQ(TRACKS::GetCarLightMapName(eTrack::parking), "track03_carlightmap");
}

TEST_F(TracksTest, OnlyTheSnowSurfacedTracksHaveSnowParticles) {
    for (eTrack track : AllTracks()) {
        CONST::TRACK_TYPE = track;
        const bool snowSurface = TRACKS::GetTrackSpec(track).m_soundType == eOffroadSoundType::DirtAndSnow;
        // Compares two yes-or-no answers, so a snow track without a particle name fails just as a
        // dry track with one does.
        EXPECT_EQ(!TRACKS::GetSnowParticleName().empty(), snowSurface) << TrackTypeName(track);
    }
    CONST::TRACK_TYPE = eTrack::alps3;
    // alps3 has its own particle name, where alps2 in the test above uses plain "snow".
    EXPECT_EQ(TRACKS::GetSnowParticleName(), "snowdark");
}

// ---- Track data, cups and race constants ----

TEST_F(TracksTest, EveryTrackHasHeadLightsFullShadowsAndGreyAmbientAndReachableTimeTarget) {
    for (eTrack track : AllTracks()) {
        SCOPED_TRACE(std::string(TrackTypeName(track)));
        const sTrackSpec spec = TRACKS::GetTrackSpec(track);
        EXPECT_TRUE(spec.m_hasHeadLights);
        EXPECT_FLOAT_EQ(spec.m_shadowAlpha, 1.0f);
        EXPECT_FLOAT_EQ(spec.m_ambiantColor.r, 0.5f);
        EXPECT_FLOAT_EQ(spec.m_ambiantColor.g, 0.5f);
        EXPECT_FLOAT_EQ(spec.m_ambiantColor.b, 0.5f);
        EXPECT_FLOAT_EQ(spec.m_ambiantColor.a, 1.0f);
        // The achievement of finishing within the time limit must fit inside the race timer.
        EXPECT_LT(TRACKS::GetTrackAchievement(track).m_dataList[0], spec.m_raceTime);
    }
}

TEST_F(TracksTest, CupThresholdsRiseWithinEachDifficultyAndNeverFallWithDifficulty) {
    for (eTrack track : AllTracks()) {
        SCOPED_TRACE(std::string(TrackTypeName(track)));
        for (std::size_t d = 0; d < kDifficulties.size(); ++d) {
            // Within one difficulty the thresholds must rise strictly, because two equal values
            // would make one cup impossible to tell from the next.
            const sTrackDiffSpec cups = TRACKS::GetTrackDiffSpec(track, kDifficulties[d]);
            EXPECT_LT(cups.m_bronzeCupPts, cups.m_silverCupPts) << TRACKS::GetDifficultyName(kDifficulties[d]);
            EXPECT_LT(cups.m_silverCupPts, cups.m_goldCupPts) << TRACKS::GetDifficultyName(kDifficulties[d]);
            // The easiest level has nothing below it to compare with, and d - 1 would wrap around
            // for an unsigned 0.
            if (d == 0) continue;
            const sTrackDiffSpec easier = TRACKS::GetTrackDiffSpec(track, kDifficulties[d - 1]);
            // Equality is allowed between difficulties, as the car park needs it: its 1000, 2000
            // and 3000 points are the same on all three.
            EXPECT_LE(easier.m_bronzeCupPts, cups.m_bronzeCupPts);
            EXPECT_LE(easier.m_silverCupPts, cups.m_silverCupPts);
            EXPECT_LE(easier.m_goldCupPts, cups.m_goldCupPts);
        }
    }
    for (eGameDifficulty difficulty : kDifficulties) {
        const sTrackDiffSpec park = TRACKS::GetTrackDiffSpec(eTrack::parking, difficulty);
        EXPECT_EQ(park.m_bronzeCupPts, 1000);
        EXPECT_EQ(park.m_silverCupPts, 2000);
        EXPECT_EQ(park.m_goldCupPts, 3000);
    }
    const int japan3EasyGold = TRACKS::GetTrackDiffSpec(eTrack::japan3, eGameDifficulty::easy).m_goldCupPts;
    // Bounds the value without fixing it: any easy gold threshold from 65001 to 120000 passes.
    EXPECT_GT(japan3EasyGold, 65000);
    EXPECT_LE(japan3EasyGold, 120000);
}

TEST_F(TracksTest, InitTrackPropertiesCopiesTheSessionTracksRaceConstants) {
    CONST::TRACK_TYPE = eTrack::canyon3;
    // Set to the opposite of the expected value first, so the check below proves that the call
    // wrote it.
    CONST::HAS_HEADLIGHTS = false;
    // With current, the constants must come from the session track canyon3, which gives 315
    // seconds and a gold cup at 250000 points.
    TRACKS::InitTrackProperties(eTrack::current, eGameDifficulty::hard);
    EXPECT_TRUE(CONST::HAS_HEADLIGHTS);
    EXPECT_FLOAT_EQ(CONST::RACE_TIME, 315.0f);
    EXPECT_EQ(CONST::BRONZE_CUP_PTS, 175000);
    EXPECT_EQ(CONST::SILVER_CUP_PTS, 210000);
    EXPECT_EQ(CONST::GOLDEN_CUP_PTS, 250000);

    // The session track is still canyon3, so getting 270 seconds and 150000 points shows that an
    // explicit track takes precedence over it.
    TRACKS::InitTrackProperties(eTrack::japan2, eGameDifficulty::easy);
    EXPECT_FLOAT_EQ(CONST::RACE_TIME, 270.0f);
    EXPECT_EQ(CONST::GOLDEN_CUP_PTS, 150000);
}

TEST_F(TracksTest, TracksAndDifficultiesOutsideTheCatalogueReadAsCanyon2AndMedium) {
    const sTrackSpec canyon2 = TRACKS::GetTrackSpec(eTrack::canyon2);
    // qty has the value 13, one past the last track. Comparing a field with the one from canyon2
    // checks the fallback data, and the warning checks that it was reported.
    EXPECT_EQ(TRACKS::GetTrackSpec(eTrack::qty).m_curveCount, canyon2.m_curveCount);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "TRACKS.GetTrackSpec: track 13 is not in the catalogue; using canyon2."));
    // The achievements are looked up without replacing current.
    CONST::TRACK_TYPE = eTrack::alps3;
    // The session track is alps3, so if current were resolved here as it is in
    // InitTrackProperties, the data would be looked up for alps3 and the warning would not appear.
    EXPECT_EQ(TRACKS::GetTrackAchievement(eTrack::current).m_dataList,
              TRACKS::GetTrackAchievement(eTrack::canyon2).m_dataList);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "TRACKS.GetTrackAchievement: track -1 is not in the catalogue; using canyon2."));

    const auto badDifficulty = static_cast<eGameDifficulty>(7);
    // A bad difficulty changes only the difficulty: the track remains alps3 and its medium values
    // are used.
    EXPECT_EQ(TRACKS::GetTrackDiffSpec(eTrack::alps3, badDifficulty).m_goldCupPts,
              TRACKS::GetTrackDiffSpec(eTrack::alps3, eGameDifficulty::medium).m_goldCupPts);
    EXPECT_EQ(TRACKS::GetDifficultyName(badDifficulty), "medium");
    EXPECT_EQ(TRACKS::GetDifficultyName(eGameDifficulty::hard), "hard");
}

// ---- Saved state ----

TEST_F(TracksTest, TheCurrentTrackIsSavedClampedAndReadClamped) {
    // With nothing saved yet, the index reads as 0, which is japan3, the first track of the
    // career.
    EXPECT_EQ(TRACKS::GetCurrentTrackIndex(), 0);
    EXPECT_EQ(TRACKS::GetCurrentTrack(), eTrack::japan3);

    // Pairs of the value given and the value stored: 40 is cut to 12, -3 is raised to 0, and 7 is
    // in range and kept.
    const std::vector<std::pair<int, int>> saves = {{40, 12}, {-3, 0}, {7, 7}};
    for (const auto& [given, stored] : saves) {
        TRACKS::SetCurrentTrackIndex(given);
        EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_TRACK_INDEX), stored) << given;
        EXPECT_EQ(TRACKS::GetCurrentTrack(), TRACKS::GetTrackUnlockOrder(stored)) << given;
    }

    // Writes to the preferences directly, bypassing the clamp in SetCurrentTrackIndex, to check
    // that reading a saved value has its own clamp and warning.
    PlayerPrefsExt::SetInt(CONST::KEY_TRACK_INDEX, 99);
    EXPECT_EQ(TRACKS::GetCurrentTrackIndex(), 12);
    EXPECT_EQ(TRACKS::GetCurrentTrack(), eTrack::parking);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "TRACKS.GetCurrentTrackIndex: saved career position 99 is outside 0..12; using 12."));
}

TEST_F(TracksTest, ANewlyUnlockedTrackIsPendingUntilCleaned) {
    EXPECT_FALSE(TRACKS::HasAnyUnlockedTrack());
    // -1 stands for no pending track, since 0 is a valid career position.
    EXPECT_EQ(TRACKS::GetUnlockedTrackIndex(), -1);
    TRACKS::SetUnlockedTrackIndex(5);
    EXPECT_TRUE(TRACKS::HasAnyUnlockedTrack());
    // The same pending position must be visible through GAME_SETTINGS, so both classes have to
    // agree on where it is kept.
    EXPECT_EQ(GAME_SETTINGS::LastUnlockedTrack(), 5);
    TRACKS::CleanUnlockedTrackIndex();
    EXPECT_FALSE(TRACKS::HasAnyUnlockedTrack());
    EXPECT_EQ(TRACKS::GetUnlockedTrackIndex(), -1);
}

TEST_F(TracksTest, TrackLocksAreTheTrackItemsOfTheirCareerPositions) {
    // All 13 positions, the car park's included, start locked in a fresh profile.
    for (int position = 0; position < TRACKS::kTrackCount; ++position) EXPECT_TRUE(TRACKS::IsTrackLocked(position));
    TRACKS::UnlockTrack(3);
    EXPECT_FALSE(TRACKS::IsTrackLocked(3));
    // Positions count from 0 and item keys from 1, so position 3 is Track04 and position 12 is
    // Track13. Checking positions 2 and 4 next would reveal a shift by one.
    EXPECT_FALSE(UNLOCKING::IsLocked(eItemKeys::Track04));
    EXPECT_TRUE(TRACKS::IsTrackLocked(2));
    EXPECT_TRUE(TRACKS::IsTrackLocked(4));
    // The reverse direction: unlocking the item by its key must show up at the matching career
    // position.
    UNLOCKING::UnlockItem(eItemKeys::Track13);
    EXPECT_FALSE(TRACKS::IsTrackLocked(12));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(TracksTest, LockCallsOutsideTheCareerPositionsReachNoOtherItem) {
    // The values directly below and above the valid range, where an unchecked offset into the item
    // keys would touch a neighbouring item.
    for (int position : {-1, 13}) {
        log.Clear();
        TRACKS::UnlockTrack(position);
        // An invalid position reads as locked even right after the attempt to unlock it, so
        // callers never see it as available.
        EXPECT_TRUE(TRACKS::IsTrackLocked(position)) << position;
        EXPECT_FALSE(TRACKS::IsUnlockable(position)) << position;
        const std::string range = "career position " + std::to_string(position) + " is outside 0..12.";
        EXPECT_TRUE(log.Has(LogLevel::Warning, "TRACKS.UnlockTrack: " + range));
        EXPECT_TRUE(log.Has(LogLevel::Warning, "TRACKS.IsTrackLocked: " + range));
        EXPECT_TRUE(log.Has(LogLevel::Warning, "TRACKS.IsUnlockable: " + range));
    }
    // The neighbours of the track items stay locked.
    EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Car21_Spoiler_Stage3));
    EXPECT_TRUE(UNLOCKING::IsLocked(std::string(ItemKeyName(eItemKeys::MAX_COUNT))));
}

TEST_F(TracksTest, RaceResultsMayUnlockOnlyTheFirstEightPositions) {
    // Positions 0 to 7 must answer true and 8 to 12 false, so the later career tracks and the car
    // park have to be unlocked in some other way.
    for (int position = 0; position < TRACKS::kTrackCount; ++position)
        EXPECT_EQ(TRACKS::IsUnlockable(position), position < 8) << position;
}

TEST_F(TracksTest, RandomTracksAreEveryCareerTrackButNeverTheCarPark) {
    // A fixed seed makes the sequence of draws the same on each run, so the test cannot fail by
    // chance now and then.
    engine::Random::InitState(12);
    std::set<eTrack> seen;
    // 600 draws over 12 tracks average 50 for each if the choice is even, which leaves practically
    // no chance of missing one.
    for (int i = 0; i < 600; ++i) seen.insert(TRACKS::GetRandomTrack());
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen.count(eTrack::parking), 0u);
}

// ---- Names, from the shipped language files ----

class TrackNamesTest : public TracksTest {
protected:
    // Sets the system language before resetting Language, so that text already read under another
    // language is not reused for the names below.
    void SetUp() override {
        TracksTest::SetUp();
        engine::Resources::SetRoot("");
        engine::Application::ResetForTesting();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        Language::ResetForTesting();
    }
    // Undoes the language and application state before the base fixture is torn down, the reverse
    // of the order in SetUp.
    void TearDown() override {
        Language::ResetForTesting();
        engine::Application::ResetForTesting();
        TracksTest::TearDown();
    }
};

TEST_F(TrackNamesTest, EveryTrackHasALocalisedAndAnEnglishName) {
    for (eTrack track : AllTracks()) {
        for (bool localized : {true, false}) {
            const std::string name = TRACKS::GetTrackName(track, localized);
            // Testing for emptiness alone is not enough: a missing entry comes back as text
            // starting with "MISSING LANG:", which would pass as a name.
            EXPECT_FALSE(name.empty() || name.starts_with("MISSING LANG:")) << TrackTypeName(track) << " " << name;
        }
    }
    EXPECT_EQ(TRACKS::GetTrackName(eTrack::canyon2, false), "Canyon 2");
    EXPECT_EQ(TRACKS::GetTrackName(eTrack::parking, true), "Car Park");
    EXPECT_EQ(TRACKS::GetTrackName(eTrack::sanfrancisco1, false), "San Francisco 1");
}

} // namespace
