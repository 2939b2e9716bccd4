/*
 * Checks how the Android definition turns memory class, GL version, render-target counts, screen
 * size, cores and GPU name into an eDeviceClass. Report() supplies one invented device by two
 * routes, the plug-in's Java answers and the engine's machine figures, and GetDeviceClass() then
 * draws on both. One table walks the boundaries of the rule; the other tests cover the Java calls
 * and the logged record, and the editor and desktop, which do not ask the plug-in for a device.
 */
#include "services/device/VxDeviceAndroidDefinition.h"

#include "services/device/VxDesktopDeviceInfo.h"
#include "services/device/VxDeviceDatabase.h"
#include "services/device/VxEtcetera.h"
#include "services/tests/device/EtceteraStandIn.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/data/Application.h"

#include <string>
#include <vector>

namespace {

using engine::JavaCall;
using engine::JavaValue;
using engine::LogLevel;
using VxPlugin::VxDesktopDeviceInfo;
using VxPlugin::VxDeviceAndroidDefinition;
using VxPlugin::VxDeviceDatabase;
using VxPlugin::VxEtcetera;

// Packed GL versions with the major number in the upper 16 bits, so plain integer comparison
// orders them: 0x0002FFFF is still less than kGLES3.
constexpr int kGLES2 = 0x00020000;
constexpr int kGLES3 = 0x00030000;

// What an Android device reports: the plug-in's answers and the engine's machine.
struct Device {
    // The defaults describe an AndroidFastDevice, and a case overrides just the figures it is
    // about. Designated initializers must follow the declaration order, so moving a field here
    // breaks the tables below.
    int memClass = 256;
    int glVersion = kGLES3;
    int pluginRenderTargets = 4;
    bool large = false;
    int cores = 4;
    const char* gpu = "Adreno (TM) 330";
    // Kept at 1 so that the plug-in's count decides unless a case raises this one; 8 from either
    // source is enough for ultra.
    int engineRenderTargets = 1;
};

// The base fixture provides `answer`, which replies to the plug-in's calls, and `pluginCalls`,
// which records them.
class VxDeviceAndroidDefinitionTest : public VxPlugin::test_support::EtceteraStandInTest {
protected:
    void TearDown() override {
        // The tests below set or load these two shared objects, so they are dropped before the
        // base fixture cleans up.
        VxDesktopDeviceInfo::SetForTesting(nullptr);
        VxDeviceDatabase::SetInstanceForTesting(nullptr);
        EtceteraStandInTest::TearDown();
    }
    // Makes the plug-in and the engine report `device`.
    void Report(const Device& device) {
        // Captured by copy: the lambda runs after Report() has returned, when a temporary Device
        // passed by the caller is already gone.
        answer = [device](const JavaCall& call) -> JavaValue {
            if (call.member == "GetMemoryClass") return device.memClass;
            if (call.member == "GetGLVersion") return device.glVersion;
            if (call.member == "GetRenderTargetCount") return device.pluginRenderTargets;
            if (call.member == "isLargeDevice") return device.large;
            return {};
        };
        // These three figures come from the engine, not from Java, so they need their own way in.
        VxEtcetera::Machine machine;
        machine.gpuName = device.gpu;
        machine.processorCount = device.cores;
        machine.supportedRenderTargetCount = device.engineRenderTargets;
        VxEtcetera::SetMachineForTesting(machine);
    }
};

TEST_F(VxDeviceAndroidDefinitionTest, ClassifiesByMemoryApiRenderTargetsCoresAndGpu) {
    struct Case {
        const char* what;
        Device device;
        eDeviceClass expected;
    };
    // The rule behind the rows: a memory class below 96 is slow; otherwise 8 render targets give
    // ultra; otherwise ES3 is fast, and ES2 is medium up to 128 and medium-high from 129. With 2
    // cores or fewer and a GPU that is not listed, the tier drops by one, so ES2 with 129 and one
    // core ends at medium. The large flag then picks the large variant, except for ultra.
    const std::vector<Case> cases = {
        {"memory class 95 is slow whatever the rest", {.memClass = 95, .pluginRenderTargets = 8, .cores = 8, .gpu = "PowerVR"},
         eDeviceClass::AndroidSlowDevice},
        {"slow on a large screen", {.memClass = 95, .large = true}, eDeviceClass::AndroidSlowLargeDevice},
        {"ES2 with 96", {.memClass = 96, .glVersion = kGLES2}, eDeviceClass::AndroidMediumDevice},
        {"ES2 with 128 is still medium", {.memClass = 128, .glVersion = kGLES2}, eDeviceClass::AndroidMediumDevice},
        {"ES2 with 129", {.memClass = 129, .glVersion = kGLES2}, eDeviceClass::AndroidMediumHighDevice},
        {"ES2 with 129 on a large screen", {.memClass = 129, .glVersion = kGLES2, .large = true},
         eDeviceClass::AndroidMediumHighLargeDevice},
        {"GL 2.65535 is below 3.0", {.memClass = 96, .glVersion = 0x0002FFFF}, eDeviceClass::AndroidMediumDevice},
        {"GL 3.0 is ES3 from memory class 96 on", {.memClass = 96, .glVersion = kGLES3}, eDeviceClass::AndroidFastDevice},
        {"ES3 on a large screen", {.large = true}, eDeviceClass::AndroidFastLargeDevice},
        {"8 render targets are ultra, never its large variant", {.pluginRenderTargets = 8, .large = true},
         eDeviceClass::AndroidUltraDevice},
        {"the engine's render-target count counts too", {.pluginRenderTargets = 0, .engineRenderTargets = 8},
         eDeviceClass::AndroidUltraDevice},
        {"7 render targets go on to the tier rule", {.pluginRenderTargets = 7}, eDeviceClass::AndroidFastDevice},
        {"ultra is never demoted", {.pluginRenderTargets = 8, .cores = 1}, eDeviceClass::AndroidUltraDevice},
        {"2 cores and a listed GPU keep the tier", {.cores = 2, .gpu = "PowerVR Rogue G6430"},
         eDeviceClass::AndroidFastDevice},
        {"2 cores and another GPU: one tier down", {.cores = 2, .gpu = "Adreno (TM) 320"},
         eDeviceClass::AndroidMediumHighDevice},
        {"the demotion keeps the large flag", {.large = true, .cores = 2}, eDeviceClass::AndroidMediumHighLargeDevice},
        {"ES2 high demoted", {.memClass = 129, .glVersion = kGLES2, .cores = 1}, eDeviceClass::AndroidMediumDevice},
        {"ES2 medium demoted to slow", {.memClass = 96, .glVersion = kGLES2, .cores = 2}, eDeviceClass::AndroidSlowDevice},
        {"ES2 medium large demoted", {.memClass = 96, .glVersion = kGLES2, .large = true, .cores = 2},
         eDeviceClass::AndroidSlowLargeDevice},
        {"the whitelist is case-sensitive", {.cores = 2, .gpu = "powervr SGX"}, eDeviceClass::AndroidMediumHighDevice},
        {"3 cores are never demoted", {.cores = 3, .gpu = "Mali-450"}, eDeviceClass::AndroidFastDevice},
    };
    // One object serves all rows, so they pass only if it does not hold on to the class of the
    // previous device.
    const VxDeviceAndroidDefinition definition;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Report(c.device);
        EXPECT_EQ(definition.GetDeviceClass(), c.expected);
    }
}

TEST_F(VxDeviceAndroidDefinitionTest, AsksThePluginAndLogsTheRecordWithItsClass) {
    // The default of 4 cores keeps the unlisted Mali GPU from causing a demotion. The plug-in's
    // render-target count equals the engine's 1, so the logged count is the same from either
    // source.
    Report({.memClass = 96, .glVersion = kGLES2, .pluginRenderTargets = 1, .gpu = "Mali-450"});
    EXPECT_EQ(VxDeviceAndroidDefinition{}.GetDeviceClass(), eDeviceClass::AndroidMediumDevice);

    std::vector<std::string> asked;
    for (const JavaCall& call : pluginCalls) asked.push_back(call.member);
    // The comparison covers the order as well as the names, and a figure asked for twice would
    // fail it too.
    EXPECT_EQ(asked, (std::vector<std::string>{"GetMemoryClass", "GetGLVersion", "GetRenderTargetCount", "isLargeDevice"}));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Name:\nMemClass:96\nDeviceType:OpenGLES2\nGPUName:Mali-450 \n"
                                        "RenderTargetCount:1\nShaderLevel:50\nClass=>AndroidMediumDevice"));
}

TEST_F(VxDeviceAndroidDefinitionTest, TheEditorIsAlwaysUltra) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
    // A memory class of 32 would be slow by the normal rule, so an ultra answer shows that the
    // editor is decided without regard to the figures.
    auto slowDesktop = std::make_unique<VxDesktopDeviceInfo>();
    slowDesktop->memoryClass = 32;
    VxDesktopDeviceInfo::SetForTesting(std::move(slowDesktop));
    EXPECT_EQ(VxDeviceAndroidDefinition{}.GetDeviceClass(), eDeviceClass::AndroidUltraDevice);
}

TEST_F(VxDeviceAndroidDefinitionTest, TheDesktopProfilesAsAnUltraDeviceWithALargeScreen) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    // However few cores the build machine has.
    VxEtcetera::SetMachineForTesting(VxEtcetera::Machine{.processorCount = 1});

    // The definition is taken from the loaded database here, not built on the spot. The single
    // core set above would cost any lower tier one step, but ultra is exempt.
    VxDeviceDatabase* database = VxDeviceDatabase::Instance();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->deviceAndroidDefinition.GetDeviceClass(), eDeviceClass::AndroidUltraDevice);
    // With the large screen the start-up maps AndroidUltraDevice to AndroidFastLargeDevice.
    EXPECT_TRUE(VxEtcetera::isLargeDevice());
    // The figures came from the desktop settings, so Java must not have been asked at all.
    EXPECT_TRUE(pluginCalls.empty());
}

} // namespace
