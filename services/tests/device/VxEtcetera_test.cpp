/*
 * Checks VxEtcetera, the bridge from C++ callers to the Java plug-in's device queries. `answer`
 * plays the Java side and `pluginCalls` records what reached it, so a test can see both the result
 * and the exact call. On Android a plain query makes one Java call; elsewhere it makes none and
 * gives a neutral value or the desktop settings. The television checks combine the model and maker
 * strings, and just the lite one turns a Java error into false.
 */
#include "services/device/VxEtcetera.h"

#include "services/device/VxDesktopDeviceInfo.h"
#include "services/tests/device/EtceteraStandIn.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/data/Application.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::JavaCall;
using engine::JavaValue;
using engine::LogLevel;
using VxPlugin::VxEtcetera;

class VxEtceteraTest : public VxPlugin::test_support::EtceteraStandInTest {};

TEST_F(VxEtceteraTest, EachOperationCallsItsJavaMethodAndOffAndroidNone) {
    // One reply function serves the whole table: names that start with Get give 0x30002, and the
    // remaining queries give true, so a permission check that reached Java comes back as true.
    answer = [](const JavaCall& call) -> JavaValue {
        if (call.member == "DeviceModel") return "Pixel";
        if (call.member.starts_with("Get")) return 0x30002;
        return call.member != "DeviceManufac";
    };
    struct Case {
        const char* javaMethod;
        // Holds the operation together with the check of its result, which lets operations of
        // different return types share a table. RequestPermission has no result to check, so its
        // lambda simply returns true.
        std::function<bool()> call;
        engine::JavaArgs args;
    };
    // The Java name can differ from the C++ one: isTablet() has to call isTabletDevice.
    const std::vector<Case> cases = {
        {"isTabletDevice", [] { return VxEtcetera::isTablet(); }, {}},
        {"isLargeDevice", [] { return VxEtcetera::isLargeDevice(); }, {}},
        {"IsGoogleTV", [] { return VxEtcetera::IsGoogleTV(); }, {}},
        {"DeviceModel", [] { return VxEtcetera::DeviceModel() == "Pixel"; }, {}},
        {"GetMemoryClass", [] { return VxEtcetera::GetMemoryClass() == 0x30002; }, {}},
        {"GetGLVersion", [] { return VxEtcetera::GetGLVersion() == 0x30002; }, {}},
        {"GetRenderTargetCount", [] { return VxEtcetera::GetRenderTargetCount() == 0x30002; }, {}},
        {"CheckApplicationPermission", [] { return VxEtcetera::CheckApplicationPermission("android.permission.X"); },
         {"android.permission.X"}},
        {"ShouldShowPermissionDialog", [] { return VxEtcetera::ShouldShowPermissionDialog("android.permission.Y"); },
         {"android.permission.Y"}},
        {"RequestPermission", [] { VxEtcetera::RequestPermission("android.permission.Z", 7); return true; },
         {"android.permission.Z", 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.javaMethod);
        // Forgetting the earlier calls makes the size check below count this row alone.
        pluginCalls.clear();
        EXPECT_TRUE(c.call());
        // ASSERT, not EXPECT: the lines after it read element 0, which must exist.
        ASSERT_EQ(pluginCalls.size(), 1u);
        EXPECT_EQ(pluginCalls[0].member, c.javaMethod);
        ASSERT_EQ(pluginCalls[0].args.size(), c.args.size());
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            // Comparing the type as well keeps a 7 passed as text from being taken for the integer
            // 7.
            EXPECT_EQ(pluginCalls[0].args[i].GetType(), c.args[i].GetType());
            EXPECT_EQ(pluginCalls[0].args[i].AsString(), c.args[i].AsString());
            EXPECT_EQ(pluginCalls[0].args[i].AsInt(), c.args[i].AsInt());
        }
    }
    EXPECT_TRUE(log.Has(LogLevel::Info, "VxEtcetera Initialized!"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "VxEtcetera Created! "));

    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsPlayer);
    // The reset makes the set-up run again under the new platform, which is why its log line is
    // expected once more after the log is cleared.
    VxEtcetera::ResetForTesting();
    log.Clear();
    pluginCalls.clear();
    EXPECT_FALSE(VxEtcetera::isTablet());
    EXPECT_FALSE(VxEtcetera::IsGoogleTV());
    EXPECT_FALSE(VxEtcetera::IsAmazonTV());
    EXPECT_EQ(VxEtcetera::DeviceModel(), "");
    EXPECT_FALSE(VxEtcetera::CheckApplicationPermission("android.permission.X"));
    // Returns nothing to compare; the empty call list further down is its check.
    VxEtcetera::SetActivitySpinnerVisible(true, "Loading...", 1000);
    // The device class's inputs answer the desktop settings.
    const VxPlugin::VxDesktopDeviceInfo& desktop = VxPlugin::VxDesktopDeviceInfo::Get();
    EXPECT_EQ(VxEtcetera::isLargeDevice(), desktop.largeScreen);
    EXPECT_EQ(VxEtcetera::GetMemoryClass(), desktop.memoryClass);
    EXPECT_EQ(VxEtcetera::GetGLVersion(), desktop.PackedGLVersion());
    EXPECT_EQ(VxEtcetera::GetRenderTargetCount(), desktop.renderTargetCount);
    EXPECT_TRUE(pluginCalls.empty());
    // A count of one also rules out the "VxEtcetera Created! " line that was logged on Android.
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Info, "VxEtcetera Initialized!")) << "the set-up runs on every platform";
}

TEST_F(VxEtceteraTest, AmazonTelevisionsByModelAndMaker) {
    struct Case {
        const char* model;
        const char* maker;
        bool fireTV;
        bool fireTVLite;
        bool liteError;
    };
    // Letter case is ignored in both strings, as aftm with AMAZON shows, but the maker must match
    // whole, so "Amazon Inc" fails. AFTM counts as Fire TV and as lite, AFTB as Fire TV alone. The
    // model AF makes the lite test log an error and answer false, while an empty model is turned
    // down without an error.
    const std::vector<Case> cases = {
        {"AFTB", "Amazon", true, false, false},
        {"aftm", "AMAZON", true, true, false},
        {"AF", "Amazon", false, false, true},
        {"AFTB", "Amazon Inc", false, false, false},
        {"Pixel 7", "Google", false, false, false},
        {"", "Amazon", false, false, false},
    };
    std::string model;
    std::string maker;
    // Captures by reference, so assigning model and maker in the loop changes the replies without
    // installing a new function.
    answer = [&](const JavaCall& call) -> JavaValue {
        if (call.member == "DeviceModel") return model;
        if (call.member == "DeviceManufac") return maker;
        return {};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.model << " / " << c.maker);
        model = c.model;
        maker = c.maker;
        log.Clear();
        EXPECT_EQ(VxEtcetera::IsAmazonFireTV(), c.fireTV);
        EXPECT_EQ(VxEtcetera::IsAmazonFireTVLite(), c.fireTVLite);
        EXPECT_EQ(log.HasContaining(LogLevel::Error, "Unable to fetch amazon fire tv lite:"), c.liteError);

        // The direct lite call above has its own "Model:" line, which would spoil the check after
        // IsAmazonTV() if it stayed in the log.
        log.Clear();
        EXPECT_EQ(VxEtcetera::IsAmazonTV(), c.fireTV || c.fireTVLite);
        // The lite test (and its "Model:" line) runs only when the Fire TV test says no.
        EXPECT_EQ(log.Has(LogLevel::Info, std::string("Model: ") + c.model + " Manu: " + c.maker), !c.fireTV);
    }
}

TEST_F(VxEtceteraTest, AJavaErrorInTheLiteTestIsLoggedAndFalse) {
    answer = [](const JavaCall& call) -> JavaValue {
        // Just the model query fails. The text of the exception has to turn up again at the end of
        // the logged error.
        if (call.member == "DeviceModel") throw std::runtime_error("java.lang.IllegalStateException");
        return "Amazon";
    };
    EXPECT_FALSE(VxEtcetera::IsAmazonFireTVLite());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Unable to fetch amazon fire tv lite:java.lang.IllegalStateException"));
    EXPECT_THROW(VxEtcetera::IsAmazonFireTV(), std::runtime_error) << "only the lite test catches";
}

} // namespace
