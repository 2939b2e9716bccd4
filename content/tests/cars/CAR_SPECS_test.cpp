/*
 * Checks the car catalogue and what is derived from it: numberings, asset names, locks, palettes,
 * gearboxes, the constants a race runs on and the saved tuning sliders. The functions under test
 * are static and work on shared state in CONST, CarData, CHEATS, UNLOCKING and the saved
 * preferences, so the fixture resets the switches and the data record around each test. Ratings
 * flow from a CarStats through initCarStats into CONST, where the helpers read them back. For
 * arguments out of range one rule recurs: a read falls back to the first entry with a warning, and
 * a write changes nothing. Many tests count those warnings exactly, so adding a call to a test can
 * change the number it expects.
 */
#include "content/cars/CAR_SPECS.h"

#include "content/device/QUALITY_SPECS.h"
#include "content/progress/UNLOCKING.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/testing/GameTest.h"
#include "vehicle/driving/CarData.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using enum eCarType;

// The cast checks nothing, which is the point: the tests also use it to make values outside the
// catalogue, such as Car(21) or Car(-2).
eCarType Car(int value) { return static_cast<eCarType>(value); }

// Pads on the left to at least two digits, so 9 becomes "09" and 14 stays "14".
std::string TwoDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// The five race constants initCarStats writes.
struct RaceConstants {
    // The order matters, because the expected values below are written as plain brace lists:
    // acceleration, top speed, grip, turn speed, hand brake.
    float acceleration, topSpeed, wheelGrip, turnSpeed, handBrake;
};

// Returns a copy, so a result stays as it was when a later initCarStats overwrites the constants.
RaceConstants ReadRaceConstants() {
    return {CONST::ACCELERATION, CONST::TOP_SPEED, CONST::WHEEL_GRIP, CONST::TURN_SPEED, CONST::HAND_BRAKE};
}

// The float comparison allows for rounding, which blending between two bounds brings in. All five
// values are compared even when an earlier one fails.
void ExpectRaceConstants(const RaceConstants& expected) {
    EXPECT_FLOAT_EQ(CONST::ACCELERATION, expected.acceleration);
    EXPECT_FLOAT_EQ(CONST::TOP_SPEED, expected.topSpeed);
    EXPECT_FLOAT_EQ(CONST::WHEEL_GRIP, expected.wheelGrip);
    EXPECT_FLOAT_EQ(CONST::TURN_SPEED, expected.turnSpeed);
    EXPECT_FLOAT_EQ(CONST::HAND_BRAKE, expected.handBrake);
}

// Takes its values in the same order as the CarStats constructor, so the two lists can be compared
// by eye.
void ExpectStats(const CarStats& stats, float acceleration, float topSpeed, float handling, float brake) {
    EXPECT_FLOAT_EQ(stats.MaxAcceleration, acceleration);
    EXPECT_FLOAT_EQ(stats.MaxTopSpeed, topSpeed);
    EXPECT_FLOAT_EQ(stats.MaxHandling, handling);
    EXPECT_FLOAT_EQ(stats.MaxBrake, brake);
}

// The log is searched for this text, so the wording here and in initCarStats must change together.
constexpr const char* kRatingError =
    "Car has attributes > 1.0 or attributes < 0.0, something must be wrong with car stats or upgrades!";

// Developer switches off, the vehicle data record loaded afresh (the shipped one, with the
// record's default bounds), no scene loaded.
class CarSpecsTest : public drift::testing::GameTest {
protected:
    // The resets come after the base set-up and, in TearDown, before the base tear-down. They run
    // on both sides of a test because some tests overwrite bounds in the shared record, and those
    // values would otherwise carry over into the next one.
    void SetUp() override {
        GameTest::SetUp();
        CHEATS::ResetForTesting();
        CarData::ResetForTesting();
    }
    void TearDown() override {
        CarData::ResetForTesting();
        CHEATS::ResetForTesting();
        GameTest::TearDown();
    }

    // The scene gets an empty builder because the tests need only its name to be the active one. A
    // name has to be registered before it can be loaded.
    static void LoadScene(const std::string& name) {
        engine::SceneManager::RegisterScene(name, [] {});
        engine::SceneManager::LoadScene(name);
    }
    // The constants a car's ratings give in a career race.
    static RaceConstants ConstantsOf(CarStats stats) {
        // Works on the parameter's own copy, so clamping cannot reach a catalogue entry passed in
        // by a caller. The CONST values do change, and one test below calls this for that effect
        // alone.
        CAR_SPECS::initCarStats(stats);
        return ReadRaceConstants();
    }
};

// ---- The three numberings ----

struct Identity {
    eCarType car;
    // Place in the unlock order, 0 to 20. Lock items follow it with an offset of one, so position
    // 20 goes with Car21_Default.
    int position;
    // Number from 1 to 21 used in asset names and text keys. It is independent of the position:
    // car_vulture is at position 20 but has display id 9.
    int displayId;
    // Not derivable from the enumerator: car_intenza_gs is saved as "intenzia".
    const char* saveName;
    eItemKeys lockItem;
    eItemKeys defaultWheel;
};

// The samples include both ends of each numbering: car_kodora_turbo and car_vulture are the first
// and last positions, car_mizuchi_srz and car_namazu_gts the lowest and highest types as well as
// display ids 1 and 21.
const std::vector<Identity> kIdentitySamples = {
    {car_kodora_turbo, 0, 14, "kodora_turbo", eItemKeys::Car01_Default, eItemKeys::Wheel32},
    {car_intenza_gs, 1, 11, "intenzia", eItemKeys::Car02_Default, eItemKeys::Wheel13},
    {car_mizuchi_srz, 2, 1, "mizuchi", eItemKeys::Car03_Default, eItemKeys::Wheel06},
    {car_tomahawk_600gt, 4, 3, "tomahawk600gt", eItemKeys::Car05_Default, eItemKeys::Wheel11},
    {car_tensio_gtx, 11, 10, "tensiogtx", eItemKeys::Car12_Default, eItemKeys::Wheel07},
    {car_namazu_gts, 16, 21, "namazu_gts", eItemKeys::Car17_Default, eItemKeys::Wheel02},
    {car_vulture, 20, 9, "vulture", eItemKeys::Car21_Default, eItemKeys::Wheel38},
};

TEST_F(CarSpecsTest, SampleCarsMapBetweenTheirTypeUnlockPositionAndDisplayId) {
    for (const Identity& sample : kIdentitySamples) {
        SCOPED_TRACE(std::string(CarTypeName(sample.car)));
        EXPECT_EQ(CAR_SPECS::GetCarIndex(sample.car), sample.position);
        // The inverse of the line above: type to position and back must give the same car.
        EXPECT_EQ(CAR_SPECS::GetCarUnlockOrder(sample.position), sample.car);
        EXPECT_EQ(CAR_SPECS::GetCarID(sample.car), sample.displayId);
        EXPECT_EQ(CAR_SPECS::GetCarDynoSpec(sample.car).m_carID, sample.displayId);
        EXPECT_EQ(CAR_SPECS::GetSaveCarName(sample.car), sample.saveName);
        EXPECT_EQ(CAR_SPECS::GetDefaultWheel(sample.position), sample.defaultWheel);
        EXPECT_EQ(CAR_SPECS::GetTemplateName(sample.car, eCarStage::stage_default),
                  "car" + TwoDigits(sample.displayId) + "_default");
    }
    // A lookup that fell back to the first entry would have warned, so a silent log shows that the
    // samples were found in their own right.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(CarSpecsTest, NumberingsAreOneToOneOverAllCars) {
    EXPECT_EQ(CAR_SPECS::GetProgressTotal(), 21);
    std::set<eCarType> cars;
    std::set<int> ids;
    for (int p = 0; p < CAR_SPECS::kCarCount; ++p) {
        const eCarType car = CAR_SPECS::GetCarUnlockOrder(p);
        // If two positions held the same car, its index could match just one of them, so this
        // rules out duplicates. The sets below then confirm 21 different cars and ids.
        EXPECT_EQ(CAR_SPECS::GetCarIndex(car), p);
        cars.insert(car);
        ids.insert(CAR_SPECS::GetCarID(car));
        EXPECT_EQ(CAR_SPECS::GetCarDynoSpec(car).m_carID, CAR_SPECS::GetCarID(car));
    }
    EXPECT_EQ(cars.size(), 21u);
    // The set is sorted, so its first and last elements are the lowest and highest car types in
    // the order.
    EXPECT_EQ(*cars.begin(), car_mizuchi_srz);
    EXPECT_EQ(*cars.rbegin(), car_namazu_gts);
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
    // A car that is not in the order, car_current included, is at position 0.
    EXPECT_EQ(CAR_SPECS::GetCarIndex(car_current), 0);
    EXPECT_EQ(CAR_SPECS::GetCarIndex(car_qty), 0);
    // GetCarIndex answers 0 for the two unknown cars above without a warning, unlike the
    // range-checked lookups further down.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(CarSpecsTest, AssetNamesPadTheDisplayIdAndTextKeysDoNot) {
    EXPECT_EQ(CAR_SPECS::GetTemplateName(car_vulture, eCarStage::stage_default), "car09_default");
    EXPECT_EQ(CAR_SPECS::GetCarNameByIndex(car_vulture), Language::Get("car9_name"));
    // Shows that the text key really is the unpadded one: with display id 9 the two spellings
    // differ, which they would not for an id of 10 or more.
    EXPECT_NE(CAR_SPECS::GetCarNameByIndex(car_vulture), Language::Get("car09_name"));
    EXPECT_EQ(CAR_SPECS::GetTemplateName(car_mizuchi_srz, eCarStage::stage_2), "car01_stg02");
    EXPECT_EQ(CAR_SPECS::GetTemplateName(car_kodora_turbo, eCarStage::stage_3), "car14_stg03");
    // The two spoiler names differ in word order: the template puts "spoiler" before the stage and
    // the texture puts it after, as in "car09_spoiler_default" against "car09_default_spoiler".
    EXPECT_EQ(CAR_SPECS::GetSpoilerTemplateName(car_vulture, eCarStage::stage_3), "car09_spoiler_stg03");
    EXPECT_EQ(CAR_SPECS::GetSpoilerTemplateName(car_namazu_gts, eCarStage::stage_default), "car21_spoiler_default");
    EXPECT_EQ(CAR_SPECS::GetSpoilersTextureName(car_vulture, eCarStage::stage_default), "car09_default_spoiler");
    EXPECT_EQ(CAR_SPECS::GetSpoilersTextureName(car_kodora_turbo, eCarStage::stage_1), "car14_stg01_spoiler");
    EXPECT_EQ(CAR_SPECS::GetCarCameraName(car_kodora_turbo), "Prefabs/InGame/Carcameras/camera_car14");
    EXPECT_EQ(CAR_SPECS::GetShadowName(car_kodora_turbo),
              "Textures/Cars/" +
                  QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::shadow, false) +
                  "/car14_shadow");
}

TEST_F(CarSpecsTest, CurrentIsTheCarOfTheRaceBeingSetUp) {
    // car_current is looked up in CONST::CAR_TYPE at the time of the call, so assigning another
    // car here changes what the same arguments return.
    CONST::CAR_TYPE = car_intenza_gs;
    EXPECT_EQ(CAR_SPECS::GetTemplateName(car_current, eCarStage::stage_default), "car11_default");
    EXPECT_EQ(CAR_SPECS::GetSpoilerTemplateName(car_current, eCarStage::stage_1), "car11_spoiler_stg01");
    EXPECT_EQ(CAR_SPECS::GetCarCameraName(car_current), "Prefabs/InGame/Carcameras/camera_car11");
    CONST::CAR_TYPE = car_vulture;
    // A palette of nine colours belongs to car_vulture alone, so the count is enough to show which
    // car was read.
    EXPECT_EQ(CAR_SPECS::GetCarSpecs(car_current).Colors.size(), 9u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(CarSpecsTest, TheLightTemplateComesFromTheLowFolderOnSlowAndroidDevices) {
    CONST::DEVICE_CLASS = eDeviceClassQvn::AndroidSlowDevice;
    EXPECT_EQ(CAR_SPECS::GetVolumetricConeLightName(car_rohr_turbo), "Prefabs/InGame/Carlights_low/Lights_car04");
    // This class is slow as well but takes the normal folder, so the choice hangs on the one
    // device class above and not on slowness in general.
    CONST::DEVICE_CLASS = eDeviceClassQvn::AndroidSlowLargeDevice;
    EXPECT_EQ(CAR_SPECS::GetVolumetricConeLightName(car_rohr_turbo), "Prefabs/InGame/Carlights/Lights_car04");
}

TEST_F(CarSpecsTest, NodeNamesCrossLeftAndRightOnlyForSkidMarks) {
    EXPECT_EQ(CAR_SPECS::GetWheelName(eCarWheel::wheel_fl), "wheel_FL_mesh");
    EXPECT_EQ(CAR_SPECS::GetWheelName(eCarWheel::wheel_rr), "wheel_RR_mesh");
    EXPECT_EQ(CAR_SPECS::GetWheelColliderName(eCarWheel::wheel_fl), "wheel_FL_mesh_collision");
    // The sides are swapped for skid marks while front and back are kept: front left gives
    // FrontRight and rear right gives BackLeft. Wheels and bumpers keep their own side.
    EXPECT_EQ(CAR_SPECS::GetSkidmarkName(eSkidmark::skidmark_fl), "skidMarkLocatorFrontRight");
    EXPECT_EQ(CAR_SPECS::GetSkidmarkName(eSkidmark::skidmark_rr), "skidMarkLocatorBackLeft");
    // The enumerator is used directly as the array index, so the names must stay in the order of
    // the enum.
    EXPECT_EQ(CAR_SPECS::arBumperNames[static_cast<int>(eCarBumper::bumper_rear)], "rear_bumper_mesh");
    EXPECT_EQ(CAR_SPECS::arBumperNodeNames[static_cast<int>(eCarBumperNode::bumpernode_rl)], "bumper_RL");
}

// ---- Locks follow the unlock position ----

TEST_F(CarSpecsTest, LockItemsFollowTheUnlockPositionNotTheCarType) {
    // Nothing has been unlocked yet, and even the first car starts out locked.
    EXPECT_TRUE(CAR_SPECS::IsCarLocked(0));
    UNLOCKING::UnlockItem(eItemKeys::Car01_Default);
    EXPECT_FALSE(CAR_SPECS::IsCarLocked(0));
    // car_rohr_turbo's eCarType is 1, but position 1 is car_intenza_gs with Car02_Default.
    EXPECT_TRUE(CAR_SPECS::IsCarLocked(1));

    // Position 20 is car_vulture. Unlocking it opens two items, the car's own and its default
    // wheel, so the car never comes with a wheel that is still locked.
    CAR_SPECS::UnlockCar(20);
    EXPECT_FALSE(UNLOCKING::IsLocked(eItemKeys::Car21_Default));
    EXPECT_FALSE(UNLOCKING::IsLocked(eItemKeys::Wheel38));
    EXPECT_FALSE(CAR_SPECS::IsCarLocked(20));
    // Items that belong to neither the car nor its wheel must stay locked.
    EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Car08_Default));
    EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Wheel10));
}

// ---- Colours ----

TEST_F(CarSpecsTest, OnlyTheFirstCarsStockBodyKeepsItsColour) {
    for (int c = 0; c < CAR_SPECS::kCarCount; ++c)
        for (int s = 0; s < 4; ++s) {
            // Of the 84 pairs of car and stage just one is fixed: car_kodora_turbo at stage 0. The
            // same car at stages 1 to 3 can be painted.
            const bool expected = !(Car(c) == car_kodora_turbo && s == 0);
            EXPECT_EQ(CAR_SPECS::IsCarColorChangeable(Car(c), static_cast<eCarStage>(s)), expected) << c << " " << s;
        }
}

TEST_F(CarSpecsTest, WheelsThirtyEightToFortyOneKeepTheirColour) {
    EXPECT_TRUE(CAR_SPECS::IsWheelColorChangeable(eItemKeys::Wheel01));
    // Tests both edges of the range: 37 and 42 are the nearest wheels outside it, and 38 and 41
    // the first and last inside.
    EXPECT_TRUE(CAR_SPECS::IsWheelColorChangeable(eItemKeys::Wheel37));
    EXPECT_FALSE(CAR_SPECS::IsWheelColorChangeable(eItemKeys::Wheel38));
    EXPECT_FALSE(CAR_SPECS::IsWheelColorChangeable(eItemKeys::Wheel40));
    EXPECT_FALSE(CAR_SPECS::IsWheelColorChangeable(eItemKeys::Wheel41));
    EXPECT_TRUE(CAR_SPECS::IsWheelColorChangeable(eItemKeys::Wheel42));
}

bool SamePalette(eCarType a, eCarType b) {
    const std::vector<engine::Color> x = CAR_SPECS::GetCarSpecs(a).Colors;
    const std::vector<engine::Color> y = CAR_SPECS::GetCarSpecs(b).Colors;
    // The sizes are compared first because the loop uses one index for both lists and would
    // otherwise run past the end of the shorter one.
    if (x.size() != y.size()) return false;
    // Compares exactly, without a tolerance, because cars in one group are expected to hold
    // identical colour values.
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i].r != y[i].r || x[i].g != y[i].g || x[i].b != y[i].b || x[i].a != y[i].a) return false;
    return true;
}

TEST_F(CarSpecsTest, PalettesHaveTheirCountsAndAreSharedByTheirGroups) {
    for (int c = 0; c < CAR_SPECS::kCarCount; ++c) {
        const sCarSpec spec = CAR_SPECS::GetCarSpecs(Car(c));
        EXPECT_EQ(spec.Colors.size(), Car(c) == car_vulture ? 9u : 25u) << CarTypeName(Car(c));
        // Every palette colour is fully opaque.
        for (const engine::Color& color : spec.Colors) EXPECT_EQ(color.a, 1.0f);
    }
    const std::vector<std::vector<eCarType>> groups = {
        {car_mizuchi_srz, car_elixa_m12, car_kunna_zxr, car_macero_gt},
        {car_vampire_svx, car_kodora_turbo},
        {car_tomahawk_600gt, car_kommando_gto},
        {car_tensio_gtx, car_oceana_lx, car_namazu_gts},
    };
    for (const auto& group : groups)
        for (eCarType car : group) EXPECT_TRUE(SamePalette(group.front(), car)) << CarTypeName(car);
    // Without this the group check would also pass if all cars had the same palette. Only the
    // first group is compared with the others, not every pair.
    for (std::size_t g = 1; g < groups.size(); ++g) EXPECT_FALSE(SamePalette(groups[0][0], groups[g][0]));
    EXPECT_FALSE(SamePalette(car_mizuchi_srz, car_rohr_turbo));

    // Index 0 of three palettes: P0, V0 and G4.
    const engine::Color first = CAR_SPECS::GetCarSpecs(car_mizuchi_srz).Colors[0];
    EXPECT_FLOAT_EQ(first.r, 0.6f);
    EXPECT_FLOAT_EQ(first.g, 0.03f);
    EXPECT_FLOAT_EQ(first.b, 0.03f);
    const engine::Color vulture = CAR_SPECS::GetCarSpecs(car_vulture).Colors[0];
    EXPECT_FLOAT_EQ(vulture.r, 0.32f);
    EXPECT_FLOAT_EQ(vulture.g, 0.45f);
    const engine::Color kodora = CAR_SPECS::GetCarSpecs(car_kodora_turbo).Colors[0];
    EXPECT_FLOAT_EQ(kodora.r, 0.65f);
    EXPECT_FLOAT_EQ(kodora.b, 0.65f);
}

// ---- Ratings and gearbox ----

TEST_F(CarSpecsTest, MaxStatsAreTheCataloguesOwnObjects) {
    ExpectStats(CAR_SPECS::GetCarMaxStats(car_combusta_ls), 0.85f, 0.85f, 0.8f, 0.7f);
    ExpectStats(CAR_SPECS::GetCarMaxStats(car_kunna_zxr), 0.9f, 1.0f, 0.95f, 0.8f);
    ExpectStats(CAR_SPECS::GetCarMaxStats(car_kodora_turbo), 0.48f, 0.42f, 0.4f, 0.45f);
    // The same address twice means that the result refers to the catalogue's own object and is not
    // a fresh copy. Code that wants to change ratings has to copy them first, since initCarStats
    // may clamp its argument in place.
    EXPECT_EQ(&CAR_SPECS::GetCarMaxStats(car_vulture), &CAR_SPECS::GetCarMaxStats(car_vulture));
    for (int c = 0; c < CAR_SPECS::kCarCount; ++c) {
        const CarStats& stats = CAR_SPECS::GetCarMaxStats(Car(c));
        // Catalogue ratings stay within the range that initCarStats accepts, so an unmodified car
        // never triggers its error message.
        for (float r : {stats.MaxAcceleration, stats.MaxTopSpeed, stats.MaxHandling, stats.MaxBrake}) {
            EXPECT_GT(r, 0.0f) << c;
            EXPECT_LE(r, 1.0f) << c;
        }
    }
}

struct GearSample {
    eCarType car;
    eCarSoundType sound;
    eWheelDrive drive;
    // Each table holds one value per gear, indexed from 0. The first two bound the range of a
    // gear: for car_rohr_turbo gear 0 covers 0.0 to 0.75 and gear 1 covers 0.3 to 0.85, so
    // neighbouring gears overlap.
    sCarSpec::GearTable low, high, audio, accel;
};

const std::vector<GearSample> kGearSamples = {
    {car_rohr_turbo, eCarSoundType::EuroSport, eWheelDrive::wheeldrive_rear, {0.0f, 0.3f, 0.5f, 0.7f},
     {0.75f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.2f, 1.15f, 0.9f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    {car_vulture, eCarSoundType::V8Muscle, eWheelDrive::wheeldrive_rear, {0.0f, 0.3f, 0.45f, 0.55f},
     {0.83f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.2f, 1.12f, 0.9f}, {1.05f, 1.2f, 1.35f, 1.9f}},
    {car_elixa_m12, eCarSoundType::EuroSport, eWheelDrive::wheeldrive_rear, {0.0f, 0.5f, 0.75f, 0.8f},
     {0.75f, 0.85f, 0.93f, 1.0f}, {1.4f, 1.2f, 1.07f, 0.9f}, {1.0f, 1.15f, 1.35f, 1.5f}},
    {car_namazu_gts, eCarSoundType::V6TwinTurbo, eWheelDrive::wheeldrive_all, {0.0f, 0.5f, 0.75f, 0.85f},
     {0.8f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.15f, 1.05f, 0.9f}, {1.0f, 1.1f, 1.3f, 1.4f}},
};

TEST_F(CarSpecsTest, SampleGearboxesHoldTheirFourGears) {
    for (const GearSample& sample : kGearSamples) {
        SCOPED_TRACE(std::string(CarTypeName(sample.car)));
        const sCarSpec spec = CAR_SPECS::GetCarSpecs(sample.car);
        EXPECT_EQ(spec.CarSoundType, sample.sound);
        EXPECT_EQ(spec.WheelDrive, sample.drive);
        EXPECT_EQ(spec.GearLowThresholds, sample.low);
        EXPECT_EQ(spec.GearHighThresholds, sample.high);
        EXPECT_EQ(spec.GearAudioMult, sample.audio);
        EXPECT_EQ(spec.GearAccelMult, sample.accel);
    }
}

TEST_F(CarSpecsTest, EveryGearboxShiftsWithoutPauseFromZeroToTopSpeed) {
    for (int c = 0; c < CAR_SPECS::kCarCount; ++c) {
        SCOPED_TRACE(std::string(CarTypeName(Car(c))));
        const sCarSpec spec = CAR_SPECS::GetCarSpecs(Car(c));
        EXPECT_EQ(spec.GearChangeTime, 0.0f);
        // The multiplier depends on the drive alone: 0.9 for all-wheel drive and 0.7 for any
        // other.
        EXPECT_FLOAT_EQ(spec.TorqueMultiplier, spec.WheelDrive == eWheelDrive::wheeldrive_all ? 0.9f : 0.7f);
        // The lowest gear starts at 0 and the highest ends at 1, so both ends of the range are
        // covered.
        EXPECT_EQ(spec.GearLowThresholds[0], 0.0f);
        EXPECT_EQ(spec.GearHighThresholds[3], 1.0f);
        for (std::size_t g = 0; g < sCarSpec::GEAR_COUNT; ++g) {
            EXPECT_LT(spec.GearLowThresholds[g], spec.GearHighThresholds[g]);
            // Gear 0 has no predecessor, and g - 1 would wrap round to a huge index because g is
            // unsigned.
            if (g > 0) {
                EXPECT_GT(spec.GearLowThresholds[g], spec.GearLowThresholds[g - 1]);
            }
        }
    }
}

TEST_F(CarSpecsTest, ACopiedSpecLeavesTheCatalogueUnchanged) {
    sCarSpec copy = CAR_SPECS::GetCarSpecs(car_wada_r2);
    // Changes an array and empties a vector, so the second read shows that both kinds of member
    // were copied and not shared with the catalogue.
    copy.GearHighThresholds[0] = 5.0f;
    copy.Colors.clear();
    const sCarSpec again = CAR_SPECS::GetCarSpecs(car_wada_r2);
    EXPECT_FLOAT_EQ(again.GearHighThresholds[0], 0.75f);
    EXPECT_EQ(again.Colors.size(), 25u);
}

// ---- Current car ----

TEST_F(CarSpecsTest, TheCurrentCarIsTheSavedUnlockPosition) {
    // With nothing saved the index is 0, and position 0 is car_kodora_turbo, not the car whose
    // type is 0.
    EXPECT_EQ(CAR_SPECS::GetCurrentCarIndex(), 0);
    EXPECT_EQ(CAR_SPECS::GetCurrentCar(), car_kodora_turbo);
    CAR_SPECS::SetCurrentCarIndex(5);
    // The fallback of -1 cannot be mistaken for the saved 5, so the check fails if nothing was
    // written.
    EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_CAR_INDEX, -1), 5);
    EXPECT_EQ(CAR_SPECS::GetCurrentCarIndex(), 5);
    EXPECT_EQ(CAR_SPECS::GetCurrentCar(), car_wada_r2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// ---- Out-of-range arguments read as the first entry, with a warning ----

TEST_F(CarSpecsTest, ASavedCurrentCarOutsideTheOrderReadsAsPositionZero) {
    // Covers the first value past the end, the one just below the start, a far one and the lowest
    // int, where careless arithmetic would overflow.
    for (int stored : {21, -1, 1000, std::numeric_limits<int>::min()}) {
        // Written straight to the preferences because SetCurrentCarIndex refuses such values.
        PlayerPrefsExt::SetInt(CONST::KEY_CAR_INDEX, stored);
        log.Clear();
        EXPECT_EQ(CAR_SPECS::GetCurrentCarIndex(), 0) << stored;
        // Counted before GetCurrentCar is called, so the one warning comes from a single read of
        // the index.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << stored;
        EXPECT_EQ(CAR_SPECS::GetCurrentCar(), car_kodora_turbo) << stored;
    }
    PlayerPrefsExt::SetInt(CONST::KEY_CAR_INDEX, 21);
    log.Clear();
    CAR_SPECS::GetCurrentCarIndex();
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "CAR_SPECS.GetCurrentCarIndex: unlock position 21 is out of range 0..20; using 0."));
}

TEST_F(CarSpecsTest, AnUnlockPositionOutsideTheOrderIsNeverSaved) {
    // A valid position goes in first. If either refused call below wrote anything, 0 included, the
    // saved 7 would be gone.
    CAR_SPECS::SetCurrentCarIndex(7);
    CAR_SPECS::SetCurrentCarIndex(-4);
    CAR_SPECS::SetCurrentCarIndex(21);
    EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_CAR_INDEX, -1), 7);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "CAR_SPECS.SetCurrentCarIndex: unlock position -4 is out of range 0..20; nothing is changed."));
}

TEST_F(CarSpecsTest, ACarOutsideTheCatalogueReadsAsTheFirstCar) {
    // The fallback is the car whose type is 0, car_mizuchi_srz. It is not the car at unlock
    // position 0, which is car_kodora_turbo.
    const CarStats& first = CAR_SPECS::GetCarMaxStats(car_mizuchi_srz);
    for (int value : {21, 99, -1, -1000}) {
        SCOPED_TRACE(value);
        log.Clear();
        EXPECT_EQ(CAR_SPECS::GetCarID(Car(value)), 1);
        EXPECT_EQ(CAR_SPECS::GetSaveCarName(Car(value)), "mizuchi");
        EXPECT_EQ(CAR_SPECS::GetCarDynoSpec(Car(value)).m_carID, 1);
        EXPECT_EQ(CAR_SPECS::GetCarNameByIndex(Car(value)), Language::Get("car1_name"));
        EXPECT_EQ(&CAR_SPECS::GetCarMaxStats(Car(value)), &first);
        // Tells the two possible fallbacks apart: car_mizuchi_srz can be painted at the stock
        // stage, while car_kodora_turbo would give false.
        EXPECT_TRUE(CAR_SPECS::IsCarColorChangeable(Car(value), eCarStage::stage_default));
        // Six lookups with the bad value stand above, and each warns once. The log is cleared at
        // the start of each pass, so the count does not build up.
        EXPECT_EQ(log.Count(LogLevel::Warning), 6u);
    }
    // Only the last pass is still in the log, which is why the message names -1000.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "CAR_SPECS.GetCarID: car -1000 is out of range 0..20; using 0."));
}

TEST_F(CarSpecsTest, CurrentIsReplacedBeforeTheRangeCheck) {
    // Wrapping the calls as functions that return text lets one loop check them all. For the last
    // one the palette size stands in for the spec: 9 for car_vulture and 25 for car_mizuchi_srz.
    const std::vector<std::function<std::string(eCarType)>> names = {
        [](eCarType c) { return CAR_SPECS::GetTemplateName(c, eCarStage::stage_1); },
        [](eCarType c) { return CAR_SPECS::GetSpoilerTemplateName(c, eCarStage::stage_1); },
        [](eCarType c) { return CAR_SPECS::GetSpoilersTextureName(c, eCarStage::stage_1); },
        [](eCarType c) { return CAR_SPECS::GetVolumetricConeLightName(c); },
        [](eCarType c) { return CAR_SPECS::GetShadowName(c); },
        [](eCarType c) { return CAR_SPECS::GetCarCameraName(c); },
        [](eCarType c) { return std::to_string(CAR_SPECS::GetCarSpecs(c).Colors.size()); },
    };
    for (const auto& name : names) {
        // Set anew in each pass because the end of the previous one leaves a car outside the
        // catalogue here.
        CONST::CAR_TYPE = car_vulture;
        log.Clear();
        EXPECT_EQ(name(car_current), name(car_vulture));
        // car_current is itself the value -1. Checked for range before being replaced, it would
        // warn even though the race car is valid.
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        // A race car outside the catalogue reads as the first car too.
        CONST::CAR_TYPE = Car(40);
        EXPECT_EQ(name(car_current), name(car_mizuchi_srz));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        // Negative but not car_current, so it is not replaced by the race car. It fails the range
        // check directly and adds the second warning.
        EXPECT_EQ(name(Car(-2)), name(car_mizuchi_srz));
        EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    }
}

TEST_F(CarSpecsTest, AnUnlockPositionOutsideTheOrderReadsAsPositionZero) {
    EXPECT_EQ(CAR_SPECS::GetCarUnlockOrder(21), car_kodora_turbo);
    EXPECT_EQ(CAR_SPECS::GetCarUnlockOrder(-1), car_kodora_turbo);
    EXPECT_EQ(CAR_SPECS::GetDefaultWheel(-3), eItemKeys::Wheel32);
    EXPECT_TRUE(CAR_SPECS::IsCarLocked(-1));
    // Two from GetCarUnlockOrder, one from GetDefaultWheel and one from IsCarLocked.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "CAR_SPECS.GetCarUnlockOrder: unlock position 21 is out of range 0..20; using 0."));

    // Unlocking with such a position unlocks nothing, not even position 0.
    CAR_SPECS::UnlockCar(25);
    CAR_SPECS::UnlockCar(-1);
    EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Car01_Default));
    EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Wheel32));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "CAR_SPECS.UnlockCar: unlock position 25 is out of range 0..20; nothing is changed."));
    CAR_SPECS::UnlockCar(0);
    // Position 99 reads as position 0, which has just been unlocked. The same fallback gave true
    // further up, while that position was still locked.
    EXPECT_FALSE(CAR_SPECS::IsCarLocked(99));
}

TEST_F(CarSpecsTest, AStageWheelOrLocatorOutsideItsTableReadsAsTheFirst) {
    EXPECT_EQ(CAR_SPECS::GetTemplateName(car_mizuchi_srz, eCarStage::stage_qty), "car01_default");
    // Unlike car_current, this value is not replaced by a stage chosen elsewhere. It counts as -1
    // and reads as the stock stage, with a warning.
    EXPECT_EQ(CAR_SPECS::GetTemplateName(car_mizuchi_srz, eCarStage::stage_current), "car01_default");
    EXPECT_EQ(CAR_SPECS::GetSpoilerTemplateName(car_mizuchi_srz, static_cast<eCarStage>(7)), "car01_spoiler_default");
    EXPECT_EQ(CAR_SPECS::GetSpoilersTextureName(car_mizuchi_srz, static_cast<eCarStage>(-9)), "car01_default_spoiler");
    // Stage 4 of car_kodora_turbo would be stage 0 of the next car; it reads as its own stock body.
    EXPECT_FALSE(CAR_SPECS::IsCarColorChangeable(car_kodora_turbo, eCarStage::stage_qty));
    EXPECT_EQ(CAR_SPECS::GetWheelName(eCarWheel::wheel_qty), "wheel_FL_mesh");
    EXPECT_EQ(CAR_SPECS::GetWheelColliderName(static_cast<eCarWheel>(-1)), "wheel_FL_mesh_collision");
    EXPECT_EQ(CAR_SPECS::GetSkidmarkName(static_cast<eSkidmark>(-1)), "skidMarkLocatorFrontRight");
    // One for each of the eight calls above: five with a bad stage, two with a bad wheel and one
    // with a bad locator.
    EXPECT_EQ(log.Count(LogLevel::Warning), 8u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "CAR_SPECS.GetTemplateName: stage -1 is out of range 0..3; using 0."));
}

// ---- Race constants ----

TEST_F(CarSpecsTest, InitCarPropertyResetsTheSharedDrivetrain) {
    // Turn speed and grip are also written by initCarStats, so this reset has to run before it.
    // Run afterwards, it would replace the car's own values with 0.12 and 0.32.
    CAR_SPECS::initCarProperty();
    EXPECT_FLOAT_EQ(CONST::TURN_SPEED, 0.12f);
    EXPECT_FLOAT_EQ(CONST::WHEEL_GRIP, 0.32f);
    EXPECT_FLOAT_EQ(CONST::DRIVE_RATIO, 4.0f);
    EXPECT_EQ(CONST::MAX_TORQUE, 160);
    EXPECT_FLOAT_EQ(CONST::TORQUE_MULTI_1, 2.0f);
    EXPECT_FLOAT_EQ(CONST::TORQUE_MULTI_2, 1.0f);
    EXPECT_FLOAT_EQ(CONST::TORQUE_ADD_1, 2.0f);
    EXPECT_EQ(CONST::SHIFT_DOWN_RPM, 2500);
    EXPECT_EQ(CONST::SHIFT_UP_RPM, 5500);
}

TEST_F(CarSpecsTest, RatingsBlendBetweenTheRecordBounds) {
    CarStats middle(0.5f, 0.5f, 0.5f, 0.5f);
    CAR_SPECS::initCarStats(middle);
    // Halfway between the bounds: acceleration runs from 0.3 at rating 0 to 0.23 at rating 1, so
    // 0.5 gives 0.3 - 0.07 * 0.5 = 0.265. The one handling rating sets both the grip, 0.7, and the
    // turn speed, 0.075.
    ExpectRaceConstants({0.265f, 30000.0f, 0.7f, 0.075f, 0.4f});

    // The bounds themselves at 0 and 1; the ends pass without a message.
    CarStats ends(1.0f, 0.0f, 1.0f, 0.0f);
    CAR_SPECS::initCarStats(ends);
    ExpectRaceConstants({0.23f, 25000.0f, 0.5f, 0.1f, 0.2f});
    // Ratings of exactly 0 and 1 come back unchanged, so the limits themselves count as valid.
    ExpectStats(ends, 1.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // Falling bounds: a better acceleration rating gives a shorter smoothing time.
    EXPECT_LT(ConstantsOf(CarStats(0.9f, 0.5f, 0.5f, 0.5f)).acceleration,
              ConstantsOf(CarStats(0.1f, 0.5f, 0.5f, 0.5f)).acceleration);
}

TEST_F(CarSpecsTest, TheBoundsComeFromTheSharedVehicleDataRecord) {
    // A reference to the record that initCarStats reads, so the assignments below take effect at
    // once. TearDown resets the record.
    CarData& data = CarData::Instance();
    data.MIN_ACCELERATION = 1.0f;
    data.MAX_ACCELERATION = 2.0f;
    data.MIN_TOPSPEED = 100.0f;
    data.MAX_TOPSPEED = 200.0f;
    data.MIN_HANDLING = 0.0f;
    data.MAX_HANDLING = 4.0f;
    data.MIN_HANDLING_TS = 3.0f;
    data.MAX_HANDLING_TS = 1.0f;
    data.MIN_BRAKE = 10.0f;
    data.MAX_BRAKE = 20.0f;
    CarStats stats(0.25f, 0.75f, 0.5f, 0.1f);
    CAR_SPECS::initCarStats(stats);
    // Each value is min + (max - min) * rating: 1 + 1 * 0.25 = 1.25, 100 + 100 * 0.75 = 175 and 10
    // + 10 * 0.1 = 11. The handling rating of 0.5 gives 2 twice, once from 0 to 4 and once from 3
    // down to 1.
    ExpectRaceConstants({1.25f, 175.0f, 2.0f, 2.0f, 11.0f});
}

TEST_F(CarSpecsTest, RatingsOutsideZeroToOneAreLoggedOnceAndClampedInPlace) {
    CarStats wrong(1.2f, 0.5f, -0.1f, 0.5f);
    CAR_SPECS::initCarStats(wrong);
    // Two ratings are out of range, yet the message appears once per call and not once per rating.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, kRatingError));
    // The caller's object is corrected as well: 1.2 becomes 1, -0.1 becomes 0, and the two valid
    // ratings stay.
    ExpectStats(wrong, 1.0f, 0.5f, 0.0f, 0.5f);
    const RaceConstants clamped = ReadRaceConstants();
    log.Clear();
    // The returned value is not needed. The call rewrites CONST from ratings already in range, and
    // the result must equal what the clamped ones gave.
    ConstantsOf(CarStats(1.0f, 0.5f, 0.0f, 0.5f));
    ExpectRaceConstants(clamped);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    log.Clear();

    // A rating that is not a number counts as outside and reads as 0.
    CarStats notANumber(std::nanf(""), 0.5f, 0.5f, 0.5f);
    CAR_SPECS::initCarStats(notANumber);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    ExpectStats(notANumber, 0.0f, 0.5f, 0.5f, 0.5f);
    // Rating 0 gives the record's lower acceleration bound, 0.3.
    EXPECT_FLOAT_EQ(CONST::ACCELERATION, 0.3f);
}

TEST_F(CarSpecsTest, TheHandBrakeFollowsTheBrakingRatingOnly) {
    // The two runs differ in the acceleration rating alone, so whatever changes between them
    // depends on it. The equal values can be compared exactly, because the same inputs go through
    // the same arithmetic.
    const RaceConstants slow = ConstantsOf(CarStats(0.1f, 0.4f, 0.6f, 0.3f));
    const RaceConstants quick = ConstantsOf(CarStats(0.9f, 0.4f, 0.6f, 0.3f));
    EXPECT_EQ(slow.handBrake, quick.handBrake);
    EXPECT_EQ(slow.topSpeed, quick.topSpeed);
    EXPECT_NE(slow.acceleration, quick.acceleration);
}

TEST_F(CarSpecsTest, TheTutorialDrivesWithTheTutorialCarsRatings) {
    // Must be taken before the play mode changes, because from then on initCarStats no longer uses
    // the ratings it is given.
    const RaceConstants tutorialCar = ConstantsOf(CAR_SPECS::GetCarMaxStats(car_combusta_ls));
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tutorial);
    CarStats kunna = CAR_SPECS::GetCarMaxStats(car_kunna_zxr);
    CAR_SPECS::initCarStats(kunna);
    ExpectRaceConstants(tutorialCar);
    // The tutorial car's ratings replace the car's for the calculation only. Neither the caller's
    // object nor, in the next check, the catalogue entry is overwritten.
    ExpectStats(kunna, 0.9f, 1.0f, 0.95f, 0.8f);
    ExpectStats(CAR_SPECS::GetCarMaxStats(car_kunna_zxr), 0.9f, 1.0f, 0.95f, 0.8f);
}

TEST_F(CarSpecsTest, TheSuperCarIgnoresTheRatings) {
    CHEATS::s_superCar = true;
    for (const CarStats& ratings : {CarStats(0.0f, 0.0f, 0.0f, 0.0f), CarStats(1.0f, 0.3f, 0.7f, 1.0f)}) {
        // The elements of the list are const, and initCarStats needs an object that it may clamp.
        CarStats stats = ratings;
        CAR_SPECS::initCarStats(stats);
        // Two very different sets of ratings have to give these same five constants.
        ExpectRaceConstants({0.115f, 70000.0f, 0.5f, 0.1f, 1.2f});
    }
    EXPECT_TRUE(log.Has(LogLevel::Info, "Super car!"));
}

TEST_F(CarSpecsTest, RecordingModeRaisesTheAccelerationBoundForTheRestOfTheProcess) {
    CHEATS::s_debugMode = CHEATS::eDebugMode::RecordingAI;
    // Both switches are on so that the test shows which one wins: recording is handled first, and
    // the super car's message must not appear.
    CHEATS::s_superCar = true;
    // Any name that is not a tutorial scene takes this path. The test after this one covers the
    // other case.
    LoadScene("track_3");
    CarStats full(1.0f, 0.5f, 0.5f, 0.5f);
    CAR_SPECS::initCarStats(full);
    EXPECT_TRUE(log.Has(LogLevel::Info, "modifying acceleration/steering for replay recording"));
    EXPECT_FALSE(log.Has(LogLevel::Info, "Super car!"));
    // Raised from 0.23 in the shared record itself. With an acceleration rating of 1 the blended
    // constant equals this bound.
    EXPECT_FLOAT_EQ(CarData::Instance().MAX_ACCELERATION, 0.28f);
    EXPECT_FLOAT_EQ(CONST::STEERING_MIN, 2.0f);
    EXPECT_FLOAT_EQ(CONST::STEERING_MAX, 8.5f);
    // Blended with the raised bound, not the super car's constants.
    ExpectRaceConstants({0.28f, 30000.0f, 0.7f, 0.075f, 0.4f});

    CHEATS::s_debugMode = CHEATS::eDebugMode::None;
    CHEATS::s_superCar = false;
    CarStats again(1.0f, 0.5f, 0.5f, 0.5f);
    CAR_SPECS::initCarStats(again);
    // Turning the switches off does not restore the bound, because the record keeps the change. A
    // rating of 1 therefore still gives 0.28 and not 0.23, until the record is reset.
    EXPECT_FLOAT_EQ(CONST::ACCELERATION, 0.28f);
}

TEST_F(CarSpecsTest, RecordingModeInATutorialSceneUsesTheTutorialCar) {
    // Taken with recording still off, so it holds the plain constants of the tutorial car.
    const RaceConstants tutorialCar = ConstantsOf(CAR_SPECS::GetCarMaxStats(car_combusta_ls));
    CHEATS::s_debugMode = CHEATS::eDebugMode::RecordingAI;
    // The play mode is left alone here, so the scene's name is what brings in the tutorial car.
    LoadScene("Tutorial_lowres");
    CarStats stats(0.1f, 0.1f, 0.1f, 0.1f);
    CAR_SPECS::initCarStats(stats);
    ExpectRaceConstants(tutorialCar);
    // The tutorial path leaves the shared bound at its default, so later races in the same process
    // are not affected by it.
    EXPECT_FLOAT_EQ(CarData::Instance().MAX_ACCELERATION, 0.23f);
    EXPECT_FALSE(log.Has(LogLevel::Info, "modifying acceleration/steering for replay recording"));
}

// ---- Tuning sliders ----

struct Slider {
    // Forms the end of the stored key, letter for letter. Changing the spelling would leave values
    // already saved under the old key unread.
    const char* suffix;
    std::function<float(eCarType)> get;
    std::function<void(eCarType, float)> set;
};

// Built on the first call and then reused. Each row ties a getter and a setter to one suffix, so a
// new slider needs just one more row to be covered.
const std::vector<Slider>& Sliders() {
    static const std::vector<Slider> sliders = {
        {"steering_senesitivity", &CAR_SPECS::GetSteeringSensitivity, &CAR_SPECS::SetSteeringSensitivity},
        {"acceleeration", &CAR_SPECS::GetAcceleration, &CAR_SPECS::SetAcceleration},
        {"suspension_adjustment", &CAR_SPECS::GetSuspensionAdjustment, &CAR_SPECS::SetSuspensionAdjustment},
        {"weigth_distribution", &CAR_SPECS::GetWeigthDistribution, &CAR_SPECS::SetWeigthDistribution},
    };
    return sliders;
}

TEST_F(CarSpecsTest, EachSliderIsStoredUnderTheCarNameAndItsOwnSpelling) {
    for (const Slider& slider : Sliders()) {
        SCOPED_TRACE(slider.suffix);
        // The name of the car type and the suffix are joined without a separator, as in
        // "car_mizuchi_srzacceleeration". The short save name "mizuchi" plays no part here.
        const std::string key = std::string("car_mizuchi_srz") + slider.suffix;
        // With no key stored, the 0.5 read next can only be the default.
        EXPECT_FALSE(PlayerPrefsExt::HasKey(key));
        EXPECT_FLOAT_EQ(slider.get(car_mizuchi_srz), 0.5f);
        slider.set(car_mizuchi_srz, 0.25f);
        EXPECT_FLOAT_EQ(PlayerPrefsExt::GetFloat(key, -1.0f), 0.25f);
        EXPECT_FLOAT_EQ(slider.get(car_mizuchi_srz), 0.25f);
        // Stored as given, without clamping.
        slider.set(car_mizuchi_srz, 1.7f);
        EXPECT_FLOAT_EQ(slider.get(car_mizuchi_srz), 1.7f);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(CarSpecsTest, ASliderBelongsToOneCarAndOneSetting) {
    EXPECT_FLOAT_EQ(CAR_SPECS::GetAcceleration(car_kunna_zxr), 0.5f);
    CAR_SPECS::SetAcceleration(car_kunna_zxr, 0.8f);
    EXPECT_FLOAT_EQ(CAR_SPECS::GetAcceleration(car_kunna_zxr), 0.8f);
    EXPECT_FLOAT_EQ(PlayerPrefsExt::GetFloat("car_kunna_zxracceleeration", -1.0f), 0.8f);
    // The other 20 cars must still give the default, so the value saved for one car does not leak
    // into another.
    for (int c = 0; c < CAR_SPECS::kCarCount; ++c)
        if (Car(c) != car_kunna_zxr) {
            EXPECT_FLOAT_EQ(CAR_SPECS::GetAcceleration(Car(c)), 0.5f) << c;
        }
    EXPECT_FLOAT_EQ(CAR_SPECS::GetSteeringSensitivity(car_kunna_zxr), 0.5f);
    EXPECT_FLOAT_EQ(CAR_SPECS::GetWeigthDistribution(car_kunna_zxr), 0.5f);
}

TEST_F(CarSpecsTest, ACarOutsideTheCatalogueReadsTheFirstCarsSliderAndWritesNone) {
    // Gives the first car a value of its own, so that a wrong write falling back to it would
    // replace the 0.9.
    CAR_SPECS::SetWeigthDistribution(car_mizuchi_srz, 0.9f);
    CAR_SPECS::SetWeigthDistribution(Car(21), 0.1f);
    // car_current is not replaced by the race's car for sliders. It counts as -1, which makes the
    // write do nothing.
    CAR_SPECS::SetWeigthDistribution(car_current, 0.2f);
    EXPECT_FLOAT_EQ(PlayerPrefsExt::GetFloat("car_mizuchi_srzweigth_distribution", -1.0f), 0.9f);
    // Nor may a car outside the catalogue save under the bare suffix, as would happen if its name
    // came out empty.
    EXPECT_FALSE(PlayerPrefsExt::HasKey("weigth_distribution"));
    EXPECT_FLOAT_EQ(CAR_SPECS::GetWeigthDistribution(car_current), 0.9f);
    // Two refused writes and one read that fell back to the first car.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "CAR_SPECS.SetWeigthDistribution: car 21 is out of range 0..20; nothing is changed."));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "CAR_SPECS.GetWeigthDistribution: car -1 is out of range 0..20; using 0."));
}

} // namespace
