/*
 * Checks the build record in two ways: filled in directly through Configure, and loaded through
 * the cached GetInfo accessor. The cache is static, so the fixture clears it before and after each
 * test.
 */
#include "services/plugins/VxBuildInfo.h"

#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using namespace VxPlugin;
using namespace std::chrono;

class VxBuildInfoTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VxBuildInfo::SetInfoForTesting(nullptr);
    }
    void TearDown() override {
        VxBuildInfo::SetInfoForTesting(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(VxBuildInfoTest, TimeOfBuildDropsTheSeconds) {
    VxBuildInfo info;
    // The 59 seconds are cut off, not rounded: 05:06:59 must read back as 05:06, while rounding
    // would give 05:07.
    const local_seconds made = local_days{2020y / March / 4} + 5h + 6min + 59s;
    info.Configure(made, "1.2.3", true, false, true, false, false, true, {"intro"}, false, 42);
    EXPECT_EQ(info.TimeOfBuild(), local_days{2020y / March / 4} + 5h + 6min);
    EXPECT_EQ(info.GameVersion(), "1.2.3");
    EXPECT_TRUE(info.DebugBuild());
    EXPECT_TRUE(info.CheatBuild());
    EXPECT_TRUE(info.BuildPackages());
    EXPECT_EQ(info.Revision(), 42);
    EXPECT_EQ(info.Scenes(), std::vector<std::string>{"intro"});
}

TEST_F(VxBuildInfoTest, ShippedRecordIsLoadedOnceAndNamesTheVersion) {
    VxBuildInfo* first = VxBuildInfo::GetInfo();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->GameVersion().empty());
    // Changes the loaded record as a marker. A reload would bring back the stored revision, so
    // reading 99 again proves that the same object is reused.
    first->revision = 99;
    EXPECT_EQ(VxBuildInfo::GetInfo(), first);
    EXPECT_EQ(VxBuildInfo::GetInfo()->Revision(), 99) << "the cached record is reused, not reloaded";
}

} // namespace
