/*
 * Tests the permission service in its base form, which only logs and answers false, and in its
 * Android form, which works through two Java objects. The requester, built by
 * StartPermissionCheck, puts the question to the user; the device-information plug-in answers
 * whether a permission is held and whether the dialog should be shown. StartPermissionCheck also
 * makes the Android permission names known, so most questions need it to have run. The fixture
 * records the calls on the two objects in separate lists, which lets a test say which of them was
 * used and which was left alone.
 */
#include "services/device/VxAndroidAppPermission.h"
#include "services/device/VxAppPermission.h"

#include "services/tests/device/EtceteraStandIn.h"

#include "engine/bridge/AndroidJavaProxy.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"
#include "services/tests/ServiceTest.h"

#include <set>
#include <string>
#include <vector>

namespace {

using engine::JavaCall;
using engine::JavaCallKind;
using engine::JavaValue;
using engine::LogLevel;
using VxPlugin::VxAndroidAppPermission;
using VxPlugin::VxAppPermission;
using VxPlugin::VxAppPermissionType;

using VxPlugin::testing::kUnsupported;

class VxAppPermissionTest : public engine::testing::EngineTest {};

TEST_F(VxAppPermissionTest, TheBaseLogsUnsupportedAndAnswersFalse) {
    VxAppPermission* permission =
        engine::GameObject::Create("VxPlugin.VxAppPermission")->AddComponent<VxAppPermission>();
    EXPECT_FALSE(permission->IsImplemented());
    permission->AskPermission(VxAppPermissionType::CONTACT);
    EXPECT_FALSE(permission->IsPermitted(VxAppPermissionType::READ_PHONE_STATE));
    EXPECT_FALSE(permission->ShouldShowPermissionDialog(VxAppPermissionType::LOCATION));
    // One line for each of the three calls above, and the loop then requires each message to be
    // the unsupported text.
    EXPECT_EQ(log.Count(LogLevel::Info), 3u);
    for (const engine::LogMessage& m : log.Messages()) EXPECT_EQ(m.text, kUnsupported);
}

// Android, with stand-ins for the engine's activity (it runs posted work at once), the
// permission requester and the device-information plug-in.
class VxAndroidAppPermissionTest : public VxPlugin::test_support::EtceteraStandInTest {
protected:
    // The base set-up goes first because it switches the platform to Android and registers the
    // plug-in. The component is created last, when the Java classes it may reach are in place, and
    // no frame is run, so tests still see its first one.
    void SetUp() override {
        EtceteraStandInTest::SetUp();
        VxAndroidAppPermission::ResetForTesting();
        engine::JavaBridge::Register("org.driftracer.engine.Player", [](const JavaCall& call) -> JavaValue {
            if (call.kind == JavaCallKind::GetStatic && call.member == "currentActivity")
                return engine::AndroidJavaObject::Existing("android.app.Activity");
            return {};
        });
        engine::JavaBridge::Register("android.app.Activity", [](const JavaCall& call) -> JavaValue {
            // Running the proxy inside the call means that posted work is finished when
            // runOnUiThread returns, so a test can check the outcome on its next line.
            if (call.member == "runOnUiThread") JavaValue::At(call.args, 0).AsProxy()->Invoke("run", {});
            return {};
        });
        engine::JavaBridge::Register(std::string(VxAndroidAppPermission::c_requesterClassName),
                                     [this](const JavaCall& call) -> JavaValue {
                                         // Recorded without a filter, so the construction of the
                                         // requester is in the list as well, ahead of the methods
                                         // called on it.
                                         requesterCalls.push_back(call);
                                         return {};
                                     });
        // The set of granted names is looked up at the time of the call, so a test may fill it
        // after set-up. The dialog question is answered with true for any permission.
        answer = [this](const JavaCall& call) -> JavaValue {
            if (call.member == "CheckApplicationPermission")
                return granted.contains(JavaValue::At(call.args, 0).AsString());
            if (call.member == "ShouldShowPermissionDialog") return true;
            return {};
        };
        permission = engine::GameObject::Create("VxPlugin.VxAndroidAppPermission")->AddComponent<VxAndroidAppPermission>();
    }
    // The requester's handler holds a pointer to this fixture, so it has to be unregistered before
    // the fixture goes away. The base class comes last and removes the plug-in's handler.
    void TearDown() override {
        VxAndroidAppPermission::ResetForTesting();
        engine::JavaBridge::Unregister("org.driftracer.engine.Player");
        engine::JavaBridge::Unregister("android.app.Activity");
        engine::JavaBridge::Unregister(VxAndroidAppPermission::c_requesterClassName);
        EtceteraStandInTest::TearDown();
    }

    // Leaves out the construction, so the result can be compared with a plain list of method
    // names.
    std::vector<std::string> RequesterMethods() const {
        std::vector<std::string> names;
        for (const JavaCall& c : requesterCalls)
            if (c.kind == JavaCallKind::Call) names.push_back(c.member);
        return names;
    }

    VxAndroidAppPermission* permission = nullptr;
    std::vector<JavaCall> requesterCalls;
    // Android permission names, not VxAppPermissionType values.
    std::set<std::string> granted;
};

TEST_F(VxAndroidAppPermissionTest, AnnouncesItselfOnItsFirstFrameOnly) {
    // The Android service reports itself as not implemented, just as the base does.
    EXPECT_FALSE(permission->IsImplemented());
    const std::string line = "<color=green>VxAndroidAppPermission Module Initialized!</color>";
    EXPECT_FALSE(log.Has(LogLevel::Info, line));
    Frames(3);
    EXPECT_TRUE(log.Has(LogLevel::Info, line));
    // Three frames, one line: the announcement belongs to the first frame and is not repeated.
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
}

TEST_F(VxAndroidAppPermissionTest, StartPermissionCheckBuildsTheRequesterOnce) {
    struct Case {
        bool storage;
        bool phoneState;
        std::vector<std::string> calls;
    };
    // A flag that is true causes no call; one that is false switches its requirement off. Both
    // switches must come before OnEngineReady, storage ahead of phone state.
    const std::vector<Case> cases = {
        {true, true, {"OnEngineReady"}},
        {false, true, {"DisableExternalStorageRequirement", "OnEngineReady"}},
        {true, false, {"DisablePhoneStateRequirement", "OnEngineReady"}},
        {false, false, {"DisableExternalStorageRequirement", "DisablePhoneStateRequirement", "OnEngineReady"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "storage " << c.storage << ", phone state " << c.phoneState);
        // Drops the requester of the previous case. While one exists, StartPermissionCheck builds
        // nothing, and this case would record no calls.
        VxAndroidAppPermission::ResetForTesting();
        requesterCalls.clear();
        VxAndroidAppPermission::StartPermissionCheck(c.storage, c.phoneState);

        ASSERT_FALSE(requesterCalls.empty());
        const JavaCall& construct = requesterCalls.front();
        EXPECT_EQ(construct.kind, JavaCallKind::Construct);
        ASSERT_EQ(construct.args.size(), 2u);
        EXPECT_EQ(construct.args[0].AsObject().ClassName(), "android.app.Activity");
        EXPECT_EQ(construct.args[1].AsProxy()->InterfaceName(), VxAndroidAppPermission::c_listenerInterfaceName);
        EXPECT_EQ(RequesterMethods(), c.calls);
        // The requester that is kept must be the very object that was constructed, not merely one
        // of the same class.
        EXPECT_EQ(VxAndroidAppPermission::PermissionRequester(), construct.self);

        VxAndroidAppPermission::StartPermissionCheck(c.storage, c.phoneState);
        // The 1 is the construction: with storage false and phone state true, two methods and the
        // construction make 3 entries, before and after the second check.
        EXPECT_EQ(requesterCalls.size(), c.calls.size() + 1) << "a second check builds nothing";
    }

    log.Clear();
    // Plays the Java side reporting back: the second constructor argument is the listener proxy.
    // The requester of the last case is still at the front of the list, since the repeated check
    // added nothing.
    requesterCalls.front().args[1].AsProxy()->Invoke("onComplete", {true});
    EXPECT_TRUE(log.Has(LogLevel::Info, "Permission status :True"));
}

TEST_F(VxAndroidAppPermissionTest, AnswersFromThePluginByAndroidPermissionName) {
    VxAndroidAppPermission::StartPermissionCheck(true, true);
    // Storage is left out on purpose, so the third case gets its false from the same lookup that
    // gives the others true.
    granted = {"android.permission.ACCESS_COARSE_LOCATION", "android.permission.GET_ACCOUNTS"};
    struct Case {
        VxAppPermissionType type;
        const char* androidName;
        bool permitted;
    };
    const std::vector<Case> cases = {
        {VxAppPermissionType::LOCATION, "android.permission.ACCESS_COARSE_LOCATION", true},
        {VxAppPermissionType::CONTACT, "android.permission.GET_ACCOUNTS", true},
        {VxAppPermissionType::STORAGE, "android.permission.WRITE_EXTERNAL_STORAGE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.androidName);
        pluginCalls.clear();
        EXPECT_EQ(permission->IsPermitted(c.type), c.permitted);
        ASSERT_EQ(pluginCalls.size(), 1u);
        EXPECT_EQ(pluginCalls[0].member, "CheckApplicationPermission");
        ASSERT_EQ(pluginCalls[0].args.size(), 1u);
        EXPECT_EQ(pluginCalls[0].args[0].AsString(), c.androidName);

        log.Clear();
        // Cleared between the two questions, so each one is seen to make exactly one plug-in call.
        pluginCalls.clear();
        // True for storage as well, which is not granted: the dialog answer doesn't depend on the
        // permission being held.
        EXPECT_TRUE(permission->ShouldShowPermissionDialog(c.type));
        ASSERT_EQ(pluginCalls.size(), 1u);
        EXPECT_EQ(pluginCalls[0].member, "ShouldShowPermissionDialog");
        EXPECT_EQ(pluginCalls[0].args[0].AsString(), c.androidName);
        EXPECT_TRUE(log.Has(LogLevel::Info, "ShouldShowPermissionDialog: True"));
    }

    pluginCalls.clear();
    EXPECT_TRUE(permission->IsPermitted(VxAppPermissionType::READ_PHONE_STATE));
    EXPECT_TRUE(pluginCalls.empty()) << "the phone state is permitted without asking Java";
}

TEST_F(VxAndroidAppPermissionTest, BeforeStartPermissionCheckNoNameIsKnown) {
    // The phone state needs no Android name, so it is permitted even before the names are known.
    // The location does need one, and without it the answer is false with a warning.
    EXPECT_TRUE(permission->IsPermitted(VxAppPermissionType::READ_PHONE_STATE));
    EXPECT_FALSE(permission->IsPermitted(VxAppPermissionType::LOCATION));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "VxAndroidAppPermission: no Android permission is mapped for LOCATION (StartPermissionCheck has not run)."));
    EXPECT_FALSE(permission->ShouldShowPermissionDialog(VxAppPermissionType::CONTACT));
    EXPECT_TRUE(log.Has(LogLevel::Info, "ShouldShowPermissionDialog: False"));
    // Without a requester the call is dropped with a warning that names the Java method it was
    // meant for.
    permission->AskPermission(VxAppPermissionType::CONTACT);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "VxAndroidAppPermission: the permission requester has not been created; "
                        "AskAccountsPermission was not called."));
    EXPECT_TRUE(pluginCalls.empty());
    EXPECT_TRUE(requesterCalls.empty());
}

TEST_F(VxAndroidAppPermissionTest, AsksOnlyForContactsAndLocation) {
    VxAndroidAppPermission::StartPermissionCheck(true, true);
    struct Case {
        VxAppPermissionType type;
        std::string javaMethod; // "" for the error line
        std::string error;
    };
    // Contacts and location each have a Java method of their own. The other types, the phone state
    // among them, end in one error line carrying the type's name.
    const std::vector<Case> cases = {
        {VxAppPermissionType::CONTACT, "AskAccountsPermission", ""},
        {VxAppPermissionType::LOCATION, "AskLocationPermission", ""},
        {VxAppPermissionType::STORAGE, "", "Ask permission type has not been implemented in VxEtcetera:STORAGE"},
        {VxAppPermissionType::READ_PHONE_STATE, "",
         "Ask permission type has not been implemented in VxEtcetera:READ_PHONE_STATE"},
        {VxAppPermissionType::qry, "", "Ask permission type has not been implemented in VxEtcetera:qry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VxPlugin::VxAppPermissionTypeName(c.type));
        // Also removes the construction and OnEngineReady that StartPermissionCheck recorded,
        // which would otherwise show up in the first case.
        requesterCalls.clear();
        log.Clear();
        permission->AskPermission(c.type);
        if (c.javaMethod.empty()) {
            EXPECT_TRUE(requesterCalls.empty());
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
            EXPECT_TRUE(log.Has(LogLevel::Error, c.error));
        } else {
            EXPECT_EQ(RequesterMethods(), std::vector<std::string>{c.javaMethod});
            // The method name alone says which permission is meant, so nothing is passed along.
            EXPECT_TRUE(requesterCalls.front().args.empty());
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        }
    }
}

} // namespace
