/*
 * Checks the static quality lookups of QUALITY_SPECS, partly against literal values for chosen
 * device classes and partly against rules that must hold for the whole class range. The lookups
 * take neither device class nor play mode as an argument: they read shared state, which Use writes
 * to CONST::DEVICE_CLASS and the GameManager. A test therefore calls Use first and queries
 * afterwards, and the setting stays in force until the next Use. The log inherited from the base
 * fixture shows whether a lookup had to fall back on a default.
 */
#include "content/device/QUALITY_SPECS.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using Q = QUALITY_SPECS;

// Works as a count because the classes are numbered from 0. None is -1, so loops from 0 to this
// bound pass it by.
constexpr int kClassCount = static_cast<int>(eDeviceClassQvn::qty);
// The order matters: the expected columns and the byMode array below use the same index, 0 for
// career up to 4 for tutorial. playmode_none is left out because a lookup replaces it with career
// and warns.
constexpr std::array<ePlayMode, 5> kModes = {ePlayMode::playmode_career, ePlayMode::playmode_multiplayer,
                                             ePlayMode::playmode_practice, ePlayMode::playmode_tournament,
                                             ePlayMode::playmode_tutorial};

// Resets the GameManager before and after each test, so that a play mode chosen in one cannot
// reach the next. The device class is not reset here, so a test that depends on one has to call
// Use itself.
class QUALITY_SPECSTest : public drift::testing::GameTest {
protected:
    // The base set-up runs first and the base tear-down last, so both resets happen while the base
    // fixture is in place.
    void SetUp() override {
        GameTest::SetUp();
        GameManager::ResetForTesting();
    }
    void TearDown() override {
        GameManager::ResetForTesting();
        GameTest::TearDown();
    }
    // Takes the class as an int so that loop counters can be passed directly. The cast does no
    // range check, which lets a test set None (-1) as well.
    static void Use(int deviceClass, ePlayMode mode = ePlayMode::playmode_career) {
        CONST::DEVICE_CLASS = static_cast<eDeviceClassQvn>(deviceClass);
        GameManager::Instance().SetPlayMode(mode);
    }
    // Runs `check` once per device class and play mode.
    static void ForEveryClassAndMode(const std::function<void(int, ePlayMode)>& check) {
        for (int deviceClass = 0; deviceClass < kClassCount; ++deviceClass) {
            for (ePlayMode mode : kModes) {
                // The trace lasts until the end of the loop body, so a failure inside `check` also
                // reports the class and mode it ran under.
                SCOPED_TRACE(testing::Message() << "class " << deviceClass << ", mode " << static_cast<int>(mode));
                Use(deviceClass, mode);
                check(deviceClass, mode);
            }
        }
    }
};

// The slow Android class, the desktop's class and the class whose effects change most with the play mode.
TEST_F(QUALITY_SPECSTest, ThreeDeviceClassesInEveryPlayMode) {
    using Modes = std::array<int, 5>;  // career, multiplayer, practice, tournament, tutorial
    // One row per device class. The smoke columns hold 0 or 1 as flags, while the skid columns
    // hold mark quantities.
    struct Case {
        eDeviceClassQvn deviceClass;
        Modes tireSmokePlayer, tireSmokeOpponent;
        Modes skidRacePlayer, skidReplayPlayer, skidRaceOpponent, skidReplayOpponent;
        // One flag stands for two lookups, dirt for the player and skid marks for an opponent,
        // because they agree on these three classes.
        bool hasDirtAndSkidMarks;
        int fps;
        const char* sceneSuffix;
    };
    // In the MetroRTDevice row, the player's replay marks fall from 256 in career to 128 in
    // multiplayer, while the race marks stay at 32 in each mode. AndroidFastLargeDevice does the
    // reverse: race marks halve from 32 to 16 and replay marks stay at 128.
    const std::vector<Case> cases = {
        {eDeviceClassQvn::AndroidSlowDevice, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
         {16, 16, 16, 16, 16}, {32, 32, 32, 32, 32}, {16, 16, 16, 16, 16}, {32, 32, 32, 32, 32}, false, 30, "_lowres"},
        {eDeviceClassQvn::AndroidFastLargeDevice, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1},
         {32, 16, 32, 16, 32}, {128, 128, 128, 128, 128}, {64, 32, 64, 32, 64}, {128, 128, 128, 128, 128}, true, 60, ""},
        {eDeviceClassQvn::MetroRTDevice, {1, 0, 1, 0, 1}, {1, 0, 1, 0, 1},
         {32, 32, 32, 32, 32}, {256, 128, 256, 128, 256}, {64, 64, 64, 64, 64}, {128, 128, 128, 128, 128}, true, 30, ""},
    };
    for (const Case& c : cases) {
        for (std::size_t m = 0; m < kModes.size(); ++m) {
            SCOPED_TRACE(testing::Message() << "class " << static_cast<int>(c.deviceClass) << ", mode " << m);
            Use(static_cast<int>(c.deviceClass), kModes[m]);
            EXPECT_EQ(Q::HasTireSmoke(false), c.tireSmokePlayer[m] == 1);
            EXPECT_EQ(Q::HasTireSmoke(true), c.tireSmokeOpponent[m] == 1);
            // The first argument chooses replay over race, the second the opponent's car over the
            // player's. The four calls cover each combination.
            EXPECT_EQ(Q::GetSkidMarkQuantity(false, false), c.skidRacePlayer[m]);
            EXPECT_EQ(Q::GetSkidMarkQuantity(true, false), c.skidReplayPlayer[m]);
            EXPECT_EQ(Q::GetSkidMarkQuantity(false, true), c.skidRaceOpponent[m]);
            EXPECT_EQ(Q::GetSkidMarkQuantity(true, true), c.skidReplayOpponent[m]);
            EXPECT_EQ(Q::HasDirtParticles(false), c.hasDirtAndSkidMarks);
            EXPECT_EQ(Q::HasSkidMarks(true), c.hasDirtAndSkidMarks);
            EXPECT_EQ(Q::GameFPS(), c.fps);
            EXPECT_EQ(Q::GetTrackQualitySuffix(), c.sceneSuffix);
        }
    }
    // The Android fast class next to the desktop's: a player racing an opponent keeps half the marks.
    Use(static_cast<int>(eDeviceClassQvn::AndroidFastDevice), ePlayMode::playmode_multiplayer);
    // The same class gives 16 marks here and 32 in career below, so the play mode alone makes the
    // difference.
    EXPECT_EQ(Q::GetSkidMarkQuantity(false, false), 16);
    Use(static_cast<int>(eDeviceClassQvn::AndroidFastDevice), ePlayMode::playmode_career);
    EXPECT_EQ(Q::GetSkidMarkQuantity(false, false), 32);
    // No lookup above fell back on a default class or mode, since each such fallback logs a
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Career, practice and tutorial always agree, so do multiplayer and tournament, and a race
// against an opponent never has more effects than career.
TEST_F(QUALITY_SPECSTest, PlayModesPairUpAndOpponentsNeverAddEffects) {
    // Returning double lets flags, quantities, rates and lifetimes share one table: false and true
    // become 0 and 1 and compare like the numbers. Emission rate and lifetime are each sampled
    // with two of their four argument pairs.
    const std::vector<std::function<double()>> lookups = {
        [] { return Q::HasTireSmoke(false); },
        [] { return Q::HasTireSmoke(true); },
        [] { return Q::HasDirtParticles(false); },
        [] { return Q::HasDirtParticles(true); },
        [] { return Q::HasSkidMarks(false); },
        [] { return Q::HasSkidMarks(true); },
        [] { return Q::GetTireSmokeEmissionRate(false, false); },
        [] { return Q::GetTireSmokeEmissionRate(true, true); },
        [] { return Q::GetTireSmokeLifetime(false, true); },
        [] { return Q::GetTireSmokeLifetime(true, false); },
        [] { return Q::GetSkidMarkQuantity(false, false); },
        [] { return Q::GetSkidMarkQuantity(true, false); },
        [] { return Q::GetSkidMarkQuantity(false, true); },
        [] { return Q::GetSkidMarkQuantity(true, true); },
    };
    for (int deviceClass = 0; deviceClass < kClassCount; ++deviceClass) {
        for (std::size_t i = 0; i < lookups.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "class " << deviceClass << ", lookup " << i);
            std::array<double, 5> byMode{};
            // All five modes are read before anything is compared, because the checks below relate
            // one mode's answer to another's.
            for (std::size_t m = 0; m < kModes.size(); ++m) {
                Use(deviceClass, kModes[m]);
                byMode[m] = lookups[i]();
            }
            // Indices follow kModes: 2 (practice) and 4 (tutorial) must equal 0 (career), and 3
            // (tournament) must equal 1 (multiplayer). The player's replay marks on MetroRTDevice
            // give 256, 128, 256, 128, 256, which passes.
            EXPECT_EQ(byMode[2], byMode[0]);
            EXPECT_EQ(byMode[4], byMode[0]);
            EXPECT_EQ(byMode[3], byMode[1]);
            // Equality is allowed because some classes ignore the mode: AndroidSlowDevice has 16
            // race marks in both.
            EXPECT_LE(byMode[1], byMode[0]);
        }
    }
}

// Holds for mark quantity and emission rate, for player and opponent alike. AndroidSlowDevice, for
// instance, goes from 16 marks in a race to 32 in a replay. Smoke lifetime is not compared here.
TEST_F(QUALITY_SPECSTest, ReplaysKeepAtLeastTheRaceSkidMarksAndSmoke) {
    ForEveryClassAndMode([](int, ePlayMode) {
        for (bool isOpponent : {false, true}) {
            EXPECT_GE(Q::GetSkidMarkQuantity(true, isOpponent), Q::GetSkidMarkQuantity(false, isOpponent));
            EXPECT_GE(Q::GetTireSmokeEmissionRate(true, isOpponent), Q::GetTireSmokeEmissionRate(false, isOpponent));
        }
    });
}

// The rule runs one way only. A reduced scene means 30 frames, but 30 frames does not mean a
// reduced scene: MetroRTDevice runs at 30 with an empty suffix.
TEST_F(QUALITY_SPECSTest, LowResolutionScenesRunAtThirtyFramesASecond) {
    for (int deviceClass = 0; deviceClass < kClassCount; ++deviceClass) {
        SCOPED_TRACE(testing::Message() << "class " << deviceClass);
        Use(deviceClass);
        const Q::eTrackQuality quality = Q::GetTrackQuality();
        // The quality's numeric value is the index into the suffix table, so enum and table must
        // keep the same order.
        EXPECT_EQ(Q::GetTrackQualitySuffix(), Q::arTrackQualitySuffix[static_cast<std::size_t>(quality)]);
        if (quality != Q::eTrackQuality::normal) {
            EXPECT_EQ(Q::GameFPS(), 30);
        }
    }
    // These literals pin the actual texts. In the loop above both sides come from QUALITY_SPECS,
    // so a changed suffix text would pass there.
    const std::vector<std::pair<eDeviceClassQvn, const char*>> examples = {
        {eDeviceClassQvn::AndroidSlowDevice, "_lowres"},
        {eDeviceClassQvn::AndroidMediDevice, "_lowres_large"},
        {eDeviceClassQvn::AndroidFastDevice, ""},
    };
    for (const auto& [deviceClass, suffix] : examples) {
        Use(static_cast<int>(deviceClass));
        EXPECT_EQ(Q::GetTrackQualitySuffix(), suffix);
    }
}

TEST_F(QUALITY_SPECSTest, CarTextureFoldersAndTheShowroomGrid) {
    for (int deviceClass = 0; deviceClass < kClassCount; ++deviceClass) {
        Use(deviceClass);
        for (int type = 0; type < static_cast<int>(Q::eCarTextureType::qty); ++type) {
            SCOPED_TRACE(testing::Message() << "class " << deviceClass << ", texture type " << type);
            const auto textureType = static_cast<Q::eCarTextureType>(type);
            const eTextureQuality race = Q::GetCarTextureQuality(textureType, false);
            const eTextureQuality showroom = Q::GetCarTextureQuality(textureType, true);
            // The bounds compare enum values, not sharpness: Lowres is numerically above Medium,
            // so it serves as the upper limit.
            EXPECT_GE(race, eTextureQuality::Medium) << "the grids hold no Removed or Small cell";
            EXPECT_LE(race, eTextureQuality::Lowres);
            // Classes 9 and 10 are the only ones whose showroom differs from the race.
            // AndroidMediDevice must be one of them, since its blend texture goes from Medium to
            // Large below.
            const bool mediumAndroid = deviceClass == 9 || deviceClass == 10;
            // && binds tighter than ?:, so Large is expected only for a Medium race texture on
            // those two classes, and otherwise the race quality itself.
            EXPECT_EQ(showroom, mediumAndroid && race == eTextureQuality::Medium ? eTextureQuality::Large : race);
        }
    }
    Use(static_cast<int>(eDeviceClassQvn::FastDevice));
    EXPECT_EQ(Q::GetCarTextureQualityFolder(Q::eCarTextureType::main, false), "XLarge");
    Use(static_cast<int>(eDeviceClassQvn::AndroidSlowDevice));
    EXPECT_EQ(Q::GetCarTextureQualityFolder(Q::eCarTextureType::lightmap, false), "Lowres");
    Use(static_cast<int>(eDeviceClassQvn::AndroidMediDevice));
    EXPECT_EQ(Q::GetCarTextureQualityFolder(Q::eCarTextureType::blend, false), "Medium");
    EXPECT_EQ(Q::GetCarTextureQualityFolder(Q::eCarTextureType::blend, true), "Large");
    // Removed and Small are looked up directly because no grid cell leads to them. Removed is the
    // one spelt in capitals.
    EXPECT_EQ(Q::GetTextureQualityFolderName(eTextureQuality::Removed), "REMOVED");
    EXPECT_EQ(Q::GetTextureQualityFolderName(eTextureQuality::Small), "Small");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(QUALITY_SPECSTest, RemoteCarsShowroomWindowsAndDriversOnEveryClass) {
    ForEveryClassAndMode([](int, ePlayMode) {
        EXPECT_FALSE(Q::HasGroundLight(eCarDriver::remote));
        EXPECT_FALSE(Q::HasLightBeams(eCarDriver::remote));
        EXPECT_EQ(Q::GetSuspensionQuality(eCarDriver::remote), Q::eSuspensionQualityType::none);
        for (bool isShowroom : {true, false}) {
            // Each pass sets exactly one of the two flags, which shows that either of them alone
            // selects the showroom shader whatever the class.
            const bool isMainMenu = !isShowroom;
            EXPECT_EQ(Q::GetWindowShader(isShowroom, eCarDriver::player, eCarType::car_vulture, isMainMenu),
                      "Tolmek/Windows/ColorMask_Cube_Opaque");
            EXPECT_EQ(Q::GetWindowShader(isShowroom, eCarDriver::ai, eCarType::car_wada_r2, isMainMenu),
                      "Tolmek/Windows/ColorMask_Cube");
        }
        EXPECT_FALSE(Q::GetHasDriver(eCarDriver::player, eCarType::car_vulture, true));
        EXPECT_TRUE(Q::GetHasDriver(eCarDriver::remote, eCarType::car_wada_r2, true));
    });
    // In a race the class decides: the slow Android class shows neither driver nor AI lights.
    Use(static_cast<int>(eDeviceClassQvn::AndroidSlowDevice));
    // With both flags false the shader depends on the device class, and the slow class gets the
    // EnvMap variant.
    EXPECT_EQ(Q::GetWindowShader(false, eCarDriver::player, eCarType::car_vulture, false),
              "Tolmek/Windows/ColorMask_Opaque_EnvMap");
    EXPECT_FALSE(Q::GetHasDriver(eCarDriver::player, eCarType::car_wada_r2, false));
    EXPECT_FALSE(Q::HasGroundLight(eCarDriver::ai));
    Use(static_cast<int>(eDeviceClassQvn::MetroRTDevice));
    EXPECT_TRUE(Q::GetHasDriver(eCarDriver::player, eCarType::car_wada_r2, false));
    EXPECT_FALSE(Q::GetHasDriver(eCarDriver::ai, eCarType::car_wada_r2, false));
    EXPECT_EQ(Q::GetSuspensionQuality(eCarDriver::ai), Q::eSuspensionQualityType::none);
    Use(static_cast<int>(eDeviceClassQvn::MediumDevice_Large));
    EXPECT_EQ(Q::GetSuspensionQuality(eCarDriver::player), Q::eSuspensionQualityType::front_rear);
}

TEST_F(QUALITY_SPECSTest, ParticleTemplatesFollowTheClassAndTheRaceTrack) {
    Use(static_cast<int>(eDeviceClassQvn::AndroidSlowDevice));
    // The track is a separate shared setting that Use does not touch, so it has to be set before
    // the template lookups too.
    CONST::TRACK_TYPE = eTrack::alps3;
    EXPECT_EQ(Q::GetTiresmokeSnowTemplateName(), "snowdark_offtrack_shuriken_lowres");
    EXPECT_EQ(Q::GetTiresmokeOfftrackTemplateName(), "alps_offtrack_shuriken_lowres");
    EXPECT_EQ(Q::GetTiresmokeTemplateName(), "tireSmoke_shuriken_lowres");

    Use(static_cast<int>(eDeviceClassQvn::AndroidFastLargeDevice));
    CONST::TRACK_TYPE = eTrack::canyon1;
    EXPECT_EQ(Q::GetTiresmokeSnowTemplateName(), "") << "a track without snow";
    EXPECT_EQ(Q::GetTiresmokeOfftrackTemplateName(), "canyon_offtrack_shuriken");
    EXPECT_EQ(Q::GetTiresmokeTemplateName(), "tireSmoke_shuriken_ultra");
}

TEST_F(QUALITY_SPECSTest, PhysicsStepIsTwoHundredthsOnEveryClass) {
    for (int deviceClass = 0; deviceClass < kClassCount; ++deviceClass) {
        Use(deviceClass);
        EXPECT_FLOAT_EQ(Q::GetFixedUpdateDelta(), 0.02f);
    }
    log.Clear();
    // Both globals start from values other than the expected ones, so the checks below pass only
    // if InitGlobalQualitySpecs really writes 0.02 and 1.
    engine::Time::SetFixedDeltaTime(0.05f);
    CONST::FIXED_UPDATE_RATIO = 2.5f;
    Use(static_cast<int>(eDeviceClassQvn::AndroidFastLargeDevice));
    Q::InitGlobalQualitySpecs();
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(CONST::FIXED_UPDATE_RATIO, 1.0f);
    EXPECT_TRUE(log.Has(LogLevel::Info, "FIXED_UPDATE_RATIO=1"));
    // The reminder is logged as a warning even on this fast class, so code that calls
    // InitGlobalQualitySpecs cannot expect a log free of warnings.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "REMINDER: We need to test on AndroidSlow if we want to put a 0.05 fixed "
                                           "update delta to improve performance."));
}

TEST_F(QUALITY_SPECSTest, OutOfRangeClassModeAndArgumentsGetSafeAnswers) {
    // No class yet: the slowest class answers, with a warning.
    Use(static_cast<int>(eDeviceClassQvn::None));
    EXPECT_EQ(Q::GameFPS(), 30);
    EXPECT_EQ(Q::GetTrackQualitySuffix(), "_lowres");
    EXPECT_FALSE(Q::HasTireSmoke(false));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Device class -1 is not a quality class ... Using 0!"));

    // No play mode yet: career, and the game state keeps it.
    log.Clear();
    Use(static_cast<int>(eDeviceClassQvn::MediumDevice), ePlayMode::playmode_none);
    EXPECT_TRUE(Q::HasTireSmoke(false)) << "career smokes on class 1, multiplayer does not";
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Playmode is playmode_none ... Forcing career!"));
    // The fallback writes career back to the GameManager, so a plain lookup can change the play
    // mode.
    EXPECT_EQ(GameManager::Instance().PlayMode(), ePlayMode::playmode_career);

    // The device class is valid and the mode is now career, so the three warnings counted below
    // come from the three qty arguments alone, one each.
    log.Clear();
    EXPECT_EQ(Q::GetCarTextureQuality(Q::eCarTextureType::qty, false), eTextureQuality::Medium);
    EXPECT_EQ(Q::GetTrackQualitySuffix(Q::eTrackQuality::qty), "");
    EXPECT_EQ(Q::GetTextureQualityFolderName(eTextureQuality::qty), "REMOVED");
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

} // namespace
