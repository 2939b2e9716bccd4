/*
 * Checks the registry that creates the plugin services and hands them out. A test first installs a
 * PluginDatabase with the wanted switches, then adds a VxPlugins component, which builds its
 * services during that call, and finally compares the created classes with an expected list. Order
 * matters, because the switches must be in place before the registry exists. The registry instance
 * and the settings are both static, so the fixture resets them around each test. The last test
 * checks the guard against a service that skips its base creation hook.
 */
#include "services/plugins/VxPlugins.h"

#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"
#include "services/plugins/PluginDatabase.h"
#include "services/sharing/VxMail.h"
#include "services/plugins/VxPluginBase.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace VxPlugin;

// Sequence matters here, since tests address entries by index: VxMail is 1, VxAnalytics 7 and
// VxCloud 11. Adding or moving a service means updating the positions in the switch cases too.
const std::vector<std::string> kAllOff = {
    "VxPlugin.VxTwitter",          "VxPlugin.VxMail",           "VxPlugin.VxScreen",
    "VxPlugin.VxMediaPlaylist",    "VxPlugin.VxGameNetwork",    "VxPlugin.VxDolby",
    "VxPlugin.VxLocalNotification", "VxPlugin.VxAnalytics",     "VxPlugin.VxRecorder",
    "VxPlugin.VxTimeAndroid",      "VxPlugin.VxDailyReward",    "VxPlugin.VxCloud",
    "VxPlugin.VxAlert",            "VxPlugin.VxActivityViewAndroid", "VxPlugin.VxMarketUserReviewAndroid",
    "VxMediation.VxMediationController", "VxPlugin.VxAndroidAppPermission"};

class VxPluginsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VxPlugins::ResetForTesting();
        // Installs settings for every test, so a registry never falls back to loading the shipped
        // asset.
        UseSwitches([](GooglePlayDefinition&) {});
    }
    void TearDown() override {
        VxPlugins::ResetForTesting();
        PluginDatabase::SetInstanceForTesting(nullptr);
        EngineTest::TearDown();
    }
    // A settings asset with every switch off, then changed by `edit`.
    static void UseSwitches(const std::function<void(GooglePlayDefinition&)>& edit) {
        auto database = std::make_unique<PluginDatabase>();
        GooglePlayDefinition& play = database->GooglePlay;
        play.mailEnabled = play.screenResizeEnabled = play.gameNetworkEnabled = false;
        play.pushNotificationEnabled = play.remoteConfigEnabled = play.analyticsEnabled = false;
        play.cloudEnabled = false;
        // Runs after the switches are cleared, so a test turns on only what it names.
        edit(play);
        PluginDatabase::SetInstanceForTesting(std::move(database));
    }
    static VxPlugins* CreateRegistry(const std::string& name = "VxPlugins") {
        return engine::GameObject::Create(name)->AddComponent<VxPlugins>();
    }
    // AllPlugins leaves empty slots out, which is why each pointer can be used without a null
    // check and why filling an empty slot shifts the entries behind it.
    static std::vector<std::string> CreatedClasses(const VxPlugins& registry) {
        std::vector<std::string> names;
        for (VxPluginBase* plugin : registry.AllPlugins()) names.push_back(plugin->GetClass().Name());
        return names;
    }
};

TEST_F(VxPluginsTest, InstanceIsNullUntilTheRegistryIsCreated) {
    EXPECT_EQ(VxPlugins::Instance(), nullptr);
    VxPlugins* registry = CreateRegistry();
    EXPECT_EQ(VxPlugins::Instance(), registry);
    EXPECT_EQ(VxPlugins::GetInstance(), registry);
}

TEST_F(VxPluginsTest, EverySwitchOffCreatesTheBaseServicesInSlotOrder) {
    VxPlugins* registry = CreateRegistry();
    EXPECT_EQ(CreatedClasses(*registry), kAllOff);
    EXPECT_EQ(registry->PushNotification(), nullptr);
    EXPECT_EQ(registry->RemoteConfigManager(), nullptr);
    EXPECT_EQ(registry->Facebook(), nullptr);
    for (VxPluginBase* plugin : registry->AllPlugins()) {
        // Each service sits on its own object, named after its class and placed directly under the
        // registry.
        EXPECT_EQ(plugin->GetGameObject()->GetName(), plugin->GetClass().Name());
        EXPECT_EQ(plugin->GetTransform()->GetParent(), registry->GetTransform());
        EXPECT_TRUE(plugin->HasValidatedDependencies());
    }
    // The cast to the base type lets both pointers be compared as the same type; index 1 is the
    // mail entry of the expected list.
    EXPECT_EQ(static_cast<VxPluginBase*>(registry->Mail()), registry->AllPlugins()[1]);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u);
}

struct SwitchCase {
    const char* name;
    std::function<void(GooglePlayDefinition&)> turnOn;
    // Index in the list of created services, counted with only this one switch on.
    std::size_t position;
    const char* createdClass;
    bool inserted;  // the slot is empty when its switch is off
};

TEST_F(VxPluginsTest, ASwitchTurnsItsPlatformClassOnInItsOwnSlot) {
    const std::vector<SwitchCase> cases = {
        {"mail", [](GooglePlayDefinition& p) { p.mailEnabled = true; }, 1, "VxPlugin.VxMailAndroid", false},
        {"screen", [](GooglePlayDefinition& p) { p.screenResizeEnabled = true; }, 2, "VxPlugin.VxScreenAndroid", false},
        {"network", [](GooglePlayDefinition& p) { p.gameNetworkEnabled = true; }, 4, "VxPlugin.VxGameNetworkAndroid", false},
        {"push", [](GooglePlayDefinition& p) { p.pushNotificationEnabled = true; }, 7, "VxPlugin.VxPushNotificationAndroid", true},
        {"analytics", [](GooglePlayDefinition& p) { p.analyticsEnabled = true; }, 7, "VxPlugin.VxAnalyticsPellin", false},
        {"cloud", [](GooglePlayDefinition& p) { p.cloudEnabled = true; }, 11, "VxPlugin.VxCloudGooglePlayAndroid", false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass needs a world without a registry. A leftover one would make the next a second
        // instance, which creates no services and removes itself.
        engine::Runtime::Get().Reset();
        VxPlugins::ResetForTesting();
        UseSwitches(c.turnOn);
        VxPlugins* registry = CreateRegistry();
        std::vector<std::string> expected = kAllOff;
        // With push on, the expected list grows from 17 to 18 names; a replacing switch keeps it
        // at 17.
        if (c.inserted) expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(c.position), c.createdClass);
        else expected[c.position] = c.createdClass;
        EXPECT_EQ(CreatedClasses(*registry), expected);
    }
}

TEST_F(VxPluginsTest, RemoteConfigurationSlotStaysEmptyWhenSwitchedOn) {
    UseSwitches([](GooglePlayDefinition& p) { p.remoteConfigEnabled = true; });
    VxPlugins* registry = CreateRegistry();
    EXPECT_EQ(registry->RemoteConfigManager(), nullptr);
    // The list equals the one with the switch off, so turning it on adds no service anywhere else
    // either.
    EXPECT_EQ(CreatedClasses(*registry), kAllOff);
}

TEST_F(VxPluginsTest, SecondRegistryRemovesItselfAndTheFirstKeepsItsServices) {
    VxPlugins* first = CreateRegistry();
    VxMail* mail = first->Mail();
    VxPlugins* second = CreateRegistry("VxPlugins (2)");
    // Destruction is deferred, so the object is still reachable here. The handle reads as null
    // once it is gone, whereas the raw pointer must not be used after the next frame.
    engine::Handle<engine::GameObject> secondObject(second->GetGameObject());
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Second instance of VxPlugins found."));
    // The duplicate stops before building anything, so no second set of services exists even for
    // the rest of this frame.
    EXPECT_TRUE(second->AllPlugins().empty());
    Frame();
    EXPECT_EQ(secondObject.Get(), nullptr);
    EXPECT_EQ(VxPlugins::Instance(), first);
    EXPECT_EQ(first->Mail(), mail);
}

TEST_F(VxPluginsTest, BaseServiceCallLogsTheUnsupportedLineOncePerCall) {
    VxPlugins* registry = CreateRegistry();
    // Drops what creating the registry may have logged, leaving only lines from the calls below.
    log.Clear();
    registry->Mail()->SharePost("subject", "message");
    registry->Mail()->SharePost("subject", "message");
    int lines = 0;
    for (const engine::LogMessage& m : log.Messages())
        if (m.text == "This functionality is not supported by this platform.") ++lines;
    // Two identical calls must give two lines: the message is not limited to its first use.
    EXPECT_EQ(lines, 2);
    EXPECT_FALSE(registry->Mail()->IsImplemented());
}

TEST_F(VxPluginsTest, CrashReporterLineShortensTheDeviceId) {
    VxPlugins* registry = CreateRegistry();
    // Only the first eight characters of the device id are logged, followed by three dots, so
    // 0123456789abcdef-device-id appears as 01234567...
    registry->EnableEngineCrashReporting("puid", "0.1.0", "0123456789abcdef-device-id");
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Crash reporter started: puid GameVersion: 0.1.0 UserId: 01234567..."));
    for (const engine::LogMessage& m : log.Messages()) EXPECT_EQ(m.text.find("device-id"), std::string::npos);
}

} // namespace

namespace PluginsTest {

// A service whose creation hook forgets the base hook.
class ForgetfulService : public VxPlugin::VxPluginBase {
    ENGINE_CLASS(ForgetfulService, VxPlugin::VxPluginBase)
public:
    // The empty body skips the base hook, so the dependencies are never marked as validated. Real
    // services that override Awake have to call the base version.
    void Awake() override {}
};

} // namespace PluginsTest

namespace {

TEST_F(VxPluginsTest, ServiceThatSkipsTheBaseHookFailsTheCheck) {
    auto* service = engine::GameObject::Create("Forgetful")->AddComponent<PluginsTest::ForgetfulService>();
    try {
        // Creation itself raises no error; the omission surfaces only when this check runs, which
        // logs first and then throws.
        service->CheckValidateDependencies();
        ADD_FAILURE() << "expected the check to throw";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "Plugin did not validate dependencies. Possible because Awake has been overloaded by child class.");
    }
    // The line names the game object, "Forgetful", and not the class ForgetfulService.
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Forgetful not initialized properly."));
}

} // namespace
