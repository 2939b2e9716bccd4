/*
 * Checks how DEVICE::ProfileDevice sorts the desktop build into a device class and stores the
 * result in the static DEVICE_CLASS. The outcome depends on process-wide state: the machine, the
 * desktop device info and the device database. The fixture therefore clears all of it before and
 * after each test, and a test replaces only the piece it is about.
 */
#include "content/device/DEVICE.h"

#include "foundation/testing/GameTest.h"
#include "services/device/VxDesktopDeviceInfo.h"
#include "services/device/VxDeviceDatabase.h"
#include "services/device/VxEtcetera.h"

#include "engine/data/Application.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using engine::LogLevel;
using VxPlugin::VxDesktopDeviceInfo;
using VxPlugin::VxDeviceDatabase;
using VxPlugin::VxEtcetera;

// Profiles the desktop build (no Android plug-in), with the shipped device settings unless a
// test replaces them.
class DEVICETest : public drift::testing::GameTest {
protected:
    // Forget must run before the machine is set, since it resets VxEtcetera too. The fixed core
    // count keeps the class the same on every build machine.
    void SetUp() override {
        GameTest::SetUp();
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        Forget();
        // However few cores the build machine has.
        VxEtcetera::SetMachineForTesting(VxEtcetera::Machine{.processorCount = 1});
    }
    // The resources root is moved away before the temporary folder is deleted. Tests that made no
    // folder leave m_emptyRoot empty and skip the deletion.
    void TearDown() override {
        Forget();
        engine::Resources::SetRoot("");
        if (!m_emptyRoot.empty()) std::filesystem::remove_all(m_emptyRoot);
        engine::Application::ResetForTesting();
        GameTest::TearDown();
    }
    static void Forget() {
        DEVICE::ResetForTesting();
        VxEtcetera::ResetForTesting();
        VxDesktopDeviceInfo::SetForTesting(nullptr);
        VxDeviceDatabase::SetInstanceForTesting(nullptr);
    }
    std::filesystem::path m_emptyRoot;
};

TEST_F(DEVICETest, TheDesktopProfilesAsAnUltraDeviceWithALargeScreen) {
    EXPECT_EQ(DEVICE::DEVICE_CLASS, eDeviceClass::None) << "not profiled yet";

    DEVICE::ProfileDevice();
    EXPECT_EQ(DEVICE::DEVICE_CLASS, eDeviceClass::AndroidUltraDevice);
    DEVICE::ProfileDevice();
    EXPECT_EQ(DEVICE::DEVICE_CLASS, eDeviceClass::AndroidUltraDevice) << "the same device, the same class";
    // The start-up maps AndroidUltraDevice on a large screen to AndroidFastLargeDevice.
    EXPECT_TRUE(DEVICE::IsLarge());
    EXPECT_FALSE(DEVICE::IsTablet());
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "\nClass=>AndroidUltraDevice"));
}

TEST_F(DEVICETest, EveryProfilingClassifiesAnew) {
    DEVICE::ProfileDevice();
    // Overrides only the memory class and the screen size; the other values keep their defaults.
    // The first profiling has already run, so a class kept from it would show up as a wrong
    // result.
    auto weakDesktop = std::make_unique<VxDesktopDeviceInfo>();
    weakDesktop->memoryClass = 64;
    weakDesktop->largeScreen = false;
    VxDesktopDeviceInfo::SetForTesting(std::move(weakDesktop));

    DEVICE::ProfileDevice();
    EXPECT_EQ(DEVICE::DEVICE_CLASS, eDeviceClass::AndroidSlowDevice);
}

TEST_F(DEVICETest, WithoutTheDatabaseTheBuiltInAndroidRuleClassifies) {
    // The test's name in the path keeps this folder apart from those of other tests. Its Resources
    // folder exists but is empty, so the root is valid and only the database is absent.
    m_emptyRoot = std::filesystem::temp_directory_path() /
                  ("device_profile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(m_emptyRoot / "Resources");
    engine::Resources::SetRoot(m_emptyRoot.string());

    DEVICE::ProfileDevice();
    // The class is the same as with the shipped settings, so it is the error message below that
    // shows the built-in definition was used.
    EXPECT_EQ(DEVICE::DEVICE_CLASS, eDeviceClass::AndroidUltraDevice);
    EXPECT_TRUE(log.Has(LogLevel::Error, "DEVICE: no device database; profiling with the built-in Android definition."));
}

} // namespace
