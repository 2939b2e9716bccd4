/*
 * Checks the desktop record that takes the place of an Android device's own figures: where it is
 * read from, what answers when it is missing or out of range, and how it reaches VxEtcetera and
 * the device class. The record and VxEtcetera both hold process-wide state, so the fixture clears
 * them before and after each test. A test either lets Get() load the record from the resource root
 * or hands one in through SetForTesting. The yardstick is a default-constructed
 * VxDesktopDeviceInfo, which carries the built-in values.
 */
#include "services/device/VxDesktopDeviceInfo.h"

#include "services/device/VxDeviceAndroidDefinition.h"
#include "services/device/VxEtcetera.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/data/Application.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using engine::LogLevel;
using VxPlugin::VxDesktopDeviceInfo;
using VxPlugin::VxEtcetera;

class VxDesktopDeviceInfoTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A desktop player platform makes VxEtcetera answer from these settings instead of calling
        // Java.
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        VxDesktopDeviceInfo::SetForTesting(nullptr);
        VxEtcetera::ResetForTesting();
    }
    void TearDown() override {
        VxDesktopDeviceInfo::SetForTesting(nullptr);
        VxEtcetera::ResetForTesting();
        engine::Resources::SetRoot("");
        // The path stays empty unless a test made a directory, so nothing is deleted for the
        // others.
        if (!m_emptyRoot.empty()) std::filesystem::remove_all(m_emptyRoot);
        engine::Application::ResetForTesting();
        EngineTest::TearDown();
    }
    std::filesystem::path m_emptyRoot;
};

TEST_F(VxDesktopDeviceInfoTest, TheShippedRecordRepeatsTheBuiltInValues) {
    const VxDesktopDeviceInfo& shipped = VxDesktopDeviceInfo::Get();
    const VxDesktopDeviceInfo builtIn;
    EXPECT_EQ(shipped.memoryClass, builtIn.memoryClass);
    EXPECT_EQ(shipped.PackedGLVersion(), builtIn.PackedGLVersion());
    EXPECT_EQ(shipped.renderTargetCount, builtIn.renderTargetCount);
    EXPECT_EQ(shipped.largeScreen, builtIn.largeScreen);
    // The built-in values would also match if the record had not been found, so the missing
    // warning is what proves that it was loaded.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(VxDesktopDeviceInfoTest, AMissingRecordAnswersTheBuiltInValuesWithAWarning) {
    m_emptyRoot = std::filesystem::temp_directory_path() /
                  ("desktop_device_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(m_emptyRoot / "Resources");
    engine::Resources::SetRoot(m_emptyRoot.string());

    EXPECT_EQ(VxDesktopDeviceInfo::Get().renderTargetCount, VxDesktopDeviceInfo{}.renderTargetCount);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "DesktopDeviceInfo: the resource \"Settings/DesktopDeviceInfo\" is missing"));
}

TEST_F(VxDesktopDeviceInfoTest, TheSettingsAnswerTheBridgeOffAndroid) {
    auto info = std::make_unique<VxDesktopDeviceInfo>();
    info->memoryClass = 64;
    info->glVersionMajor = 2;
    info->glVersionMinor = 1;
    info->renderTargetCount = 2;
    info->largeScreen = false;
    VxDesktopDeviceInfo::SetForTesting(std::move(info));

    EXPECT_EQ(VxEtcetera::GetMemoryClass(), 64);
    // Major goes into the upper 16 bits and minor into the lower: 2 << 16 | 1 is 0x00020001.
    EXPECT_EQ(VxEtcetera::GetGLVersion(), 0x00020001);
    EXPECT_EQ(VxEtcetera::GetRenderTargetCount(), 2);
    EXPECT_FALSE(VxEtcetera::isLargeDevice());
    // A memory class of 64 is below 96, which is slow whatever the other figures say, and
    // largeScreen = false picks the plain variant.
    EXPECT_EQ(VxPlugin::VxDeviceAndroidDefinition{}.GetDeviceClass(), eDeviceClass::AndroidSlowDevice);
}

TEST_F(VxDesktopDeviceInfoTest, NumbersOutOfRangeKeepTheirDefaultsWithAWarning) {
    auto info = std::make_unique<VxDesktopDeviceInfo>();
    info->memoryClass = -1;
    info->glVersionMajor = 0x8000;  // would not fit the upper 16 bits
    // Needs 17 bits, so packing it would spill into the major half.
    info->glVersionMinor = 0x10000;
    info->renderTargetCount = -8;
    VxDesktopDeviceInfo::SetForTesting(std::move(info));

    const VxDesktopDeviceInfo& checked = VxDesktopDeviceInfo::Get();
    const VxDesktopDeviceInfo builtIn;
    EXPECT_EQ(checked.memoryClass, builtIn.memoryClass);
    EXPECT_EQ(checked.PackedGLVersion(), builtIn.PackedGLVersion());
    EXPECT_EQ(checked.renderTargetCount, builtIn.renderTargetCount);
    // Major and minor are checked separately, so the four bad fields give four warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "DesktopDeviceInfo: memoryClass -1 is out of range; using 512."));
}

} // namespace
