/*
 * Pins how the shared car tuning is filled: built-in defaults first, then the values that a JSON
 * resource named CarData sets. The fixture drops the shared instance around each test, so the
 * first Instance() call in a test does the loading, from the resources root set at that moment.
 * Tests with their own JSON therefore call UseOwnRecord before they touch Instance(), and
 * ExpectBounds compares the result with a locally built CarData.
 */
#include "vehicle/driving/CarData.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using engine::LogLevel;

// Compares the thirteen numeric fields only. The two wheel collider references are left out, so a
// loaded record can match a plain CarData whatever colliders it holds.
void ExpectBounds(const CarData& data, const CarData& expected) {
    EXPECT_FLOAT_EQ(data.MIN_ACCELERATION, expected.MIN_ACCELERATION);
    EXPECT_FLOAT_EQ(data.MAX_ACCELERATION, expected.MAX_ACCELERATION);
    EXPECT_FLOAT_EQ(data.MIN_TOPSPEED, expected.MIN_TOPSPEED);
    EXPECT_FLOAT_EQ(data.MAX_TOPSPEED, expected.MAX_TOPSPEED);
    EXPECT_FLOAT_EQ(data.MIN_HANDLING, expected.MIN_HANDLING);
    EXPECT_FLOAT_EQ(data.MAX_HANDLING, expected.MAX_HANDLING);
    EXPECT_FLOAT_EQ(data.MIN_HANDLING_TS, expected.MIN_HANDLING_TS);
    EXPECT_FLOAT_EQ(data.MAX_HANDLING_TS, expected.MAX_HANDLING_TS);
    EXPECT_FLOAT_EQ(data.MIN_BRAKE, expected.MIN_BRAKE);
    EXPECT_FLOAT_EQ(data.MAX_BRAKE, expected.MAX_BRAKE);
    EXPECT_FLOAT_EQ(data.wheelGripLowSpeedMult, expected.wheelGripLowSpeedMult);
    EXPECT_FLOAT_EQ(data.wheelGripNormalMult, expected.wheelGripNormalMult);
    EXPECT_FLOAT_EQ(data.wheelGripEBrakeMult, expected.wheelGripEBrakeMult);
}

class CarDataTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Without this, a record loaded by an earlier test in the same process would be returned
        // again and the resource would not be read.
        CarData::ResetForTesting();
    }
    void TearDown() override {
        CarData::ResetForTesting();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    // Makes the test's saved-data folder the resources root, holding only `json` as the record.
    void UseOwnRecord(const std::string* json) {
        const std::filesystem::path folder = std::filesystem::path(DataFolder()) / "Resources";
        std::filesystem::create_directories(folder);
        // A null `json` still creates the folder and moves the root, which is how the case without
        // a record is set up.
        if (json) {
            // A failed ASSERT leaves this helper only: the root stays unchanged and the calling
            // test carries on.
            ASSERT_TRUE(engine::File::WriteAllText((folder / "CarData.json").string(), *json));
        }
        // The root is the parent of the Resources folder, not that folder itself.
        engine::Resources::SetRoot(DataFolder());
    }
};

TEST_F(CarDataTest, TheNewRecordHasTheDocumentedBounds) {
    const CarData fresh;
    // MIN and MAX are not a sorted range: for acceleration and handling the MIN value is the
    // larger one (0.3 against 0.23, 0.9 against 0.5).
    EXPECT_FLOAT_EQ(fresh.MIN_ACCELERATION, 0.3f);
    EXPECT_FLOAT_EQ(fresh.MAX_ACCELERATION, 0.23f);
    EXPECT_FLOAT_EQ(fresh.MIN_TOPSPEED, 25000.0f);
    EXPECT_FLOAT_EQ(fresh.MAX_TOPSPEED, 35000.0f);
    EXPECT_FLOAT_EQ(fresh.MIN_HANDLING, 0.9f);
    EXPECT_FLOAT_EQ(fresh.MAX_HANDLING, 0.5f);
    EXPECT_FLOAT_EQ(fresh.MIN_HANDLING_TS, 0.05f);
    EXPECT_FLOAT_EQ(fresh.MAX_HANDLING_TS, 0.1f);
    EXPECT_FLOAT_EQ(fresh.MIN_BRAKE, 0.2f);
    EXPECT_FLOAT_EQ(fresh.MAX_BRAKE, 0.6f);
    EXPECT_FLOAT_EQ(fresh.wheelGripLowSpeedMult, 2.0f);
    EXPECT_FLOAT_EQ(fresh.wheelGripNormalMult, 1.0f);
    EXPECT_FLOAT_EQ(fresh.wheelGripEBrakeMult, 0.5f);
    EXPECT_EQ(fresh.frontWheelCollider.Get(), nullptr);
    EXPECT_EQ(fresh.rearWheelCollider.Get(), nullptr);
}

TEST_F(CarDataTest, TheShippedRecordLoadsCleanlyWithTheDefaultBounds) {
    // A missing record would also give the default bounds, so its presence is checked first.
    ASSERT_TRUE(engine::Resources::Exists(CarData::RESOURCE_PATH));
    const CarData& data = CarData::Instance();
    ExpectBounds(data, CarData());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(CarDataTest, OneSharedInstanceKeepsItsChangesUntilTheProcessEnds) {
    CarData& first = CarData::Instance();
    first.MAX_ACCELERATION = 0.28f;
    // Emptying the resource cache must not rebuild the record: the address and the edited 0.28
    // both survive.
    engine::Resources::ClearCache();
    EXPECT_EQ(&CarData::Instance(), &first);
    EXPECT_FLOAT_EQ(CarData::Instance().MAX_ACCELERATION, 0.28f);
}

TEST_F(CarDataTest, TheRecordOverridesOnlyTheFieldsItSets) {
    const std::string json = R"({"MAX_TOPSPEED": 40000, "MIN_BRAKE": 0.1, "wheelGripEBrakeMult": 0.4})";
    UseOwnRecord(&json);
    // Starts from the defaults, so the ten fields the JSON leaves out are checked as well.
    CarData expected;
    expected.MAX_TOPSPEED = 40000.0f;
    expected.MIN_BRAKE = 0.1f;
    expected.wheelGripEBrakeMult = 0.4f;
    ExpectBounds(CarData::Instance(), expected);
}

TEST_F(CarDataTest, AFieldOfTheWrongKindIsLoggedAndKeepsItsDefault) {
    const std::string json = R"({"MIN_TOPSPEED": "fast", "MAX_BRAKE": 0.7})";
    UseOwnRecord(&json);
    const CarData& data = CarData::Instance();
    EXPECT_FLOAT_EQ(data.MIN_TOPSPEED, 25000.0f);
    EXPECT_FLOAT_EQ(data.MAX_BRAKE, 0.7f);
    // One bad field costs one error and does not stop the rest: MAX_BRAKE, which follows it, still
    // loads as 0.7.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(CarDataTest, WithoutTheRecordTheDefaultsStandWithAWarning) {
    UseOwnRecord(nullptr);
    const CarData& data = CarData::Instance();
    ExpectBounds(data, CarData());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "CarData: no resource \"CarData\"; using the default car tuning."));
    // A second call returns the same defaults and must not repeat the warning.
    EXPECT_EQ(&CarData::Instance(), &data);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

} // namespace
