/*
 * Checks that VxDeviceDatabase::Instance() loads its asset once and keeps it, and that a failed
 * load gives null, logs an error and is tried again on the next call. The instance is
 * process-wide, so the fixture drops it before and after each test; otherwise the test with a
 * redirected resource root could be handed a database that was loaded earlier.
 */
#include "services/device/VxDeviceDatabase.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using engine::LogLevel;
using VxPlugin::VxDeviceDatabase;

class VxDeviceDatabaseTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VxDeviceDatabase::SetInstanceForTesting(nullptr);
    }
    void TearDown() override {
        VxDeviceDatabase::SetInstanceForTesting(nullptr);
        engine::Resources::SetRoot("");
        if (!m_emptyRoot.empty()) std::filesystem::remove_all(m_emptyRoot);
        EngineTest::TearDown();
    }
    std::filesystem::path m_emptyRoot;
};

TEST_F(VxDeviceDatabaseTest, TheShippedAssetLoadsOnceAndItsGenericDefinitionHasNoRule) {
    VxDeviceDatabase* database = VxDeviceDatabase::Instance();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(VxDeviceDatabase::Instance(), database) << "kept after the first load";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Written out instead of using EXPECT_THROW so that the message can be compared too; reaching
    // ADD_FAILURE means nothing was thrown.
    try {
        (void)database->defaultDeviceDefinition.GetDeviceClass();
        ADD_FAILURE() << "the generic definition classified a device";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Undefined device definition!");
    }
}

TEST_F(VxDeviceDatabaseTest, AMissingResourceIsNoneAndAnErrorEachTime) {
    m_emptyRoot = std::filesystem::temp_directory_path() /
                  ("device_db_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(m_emptyRoot / "Resources");
    engine::Resources::SetRoot(m_emptyRoot.string());

    EXPECT_EQ(VxDeviceDatabase::Instance(), nullptr);
    EXPECT_EQ(VxDeviceDatabase::Instance(), nullptr);
    // One error for each call: the null result is not remembered.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "VxDeviceDatabase: the resource \"VxDeviceDatabase\" is missing."));
}

} // namespace
