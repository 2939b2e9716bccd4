/*
 * Drives the bridge from the caller's side: each test registers lambdas as Java classes, calls
 * them through AndroidJavaObject or AndroidJavaClass, and checks both the converted result and
 * what was logged. The cases cover missing handlers, argument passing, chained objects, mismatched
 * types, the null object, exceptions and a handler that removes itself.
 */
#include "engine/bridge/AndroidJavaObject.h"

#include "engine/bridge/AndroidJavaClass.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::AndroidJavaClass;
using engine::AndroidJavaObject;
using engine::JavaBridge;
using engine::JavaCall;
using engine::JavaCallKind;
using engine::JavaValue;
using engine::LogCapture;
using engine::LogLevel;

class AndroidJavaObjectTest : public ::testing::Test {
protected:
    // The registry outlives a test, and some handlers capture the test's locals by reference; one
    // left behind would be called with dangling references.
    void TearDown() override { JavaBridge::UnregisterAll(); }
    LogCapture log;
};

// No handler is registered here, so Dispatch answers null each time. Null fits every wanted type,
// which is why Convert yields the neutral value without logging.
TEST_F(AndroidJavaObjectTest, WithoutAStandInEveryCallAnswersTheNeutralValueSilently) {
    AndroidJavaClass player("org.driftracer.engine.Player");
    const AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
    EXPECT_TRUE(activity.IsNull());
    EXPECT_FALSE(activity);

    // The object is not null although nothing handles its construction: the reference is made
    // before Construct dispatches, and the answer is dropped.
    AndroidJavaObject plugin("com.example.DeviceInfo", 1, "text", true);
    EXPECT_FALSE(plugin.IsNull());
    EXPECT_EQ(plugin.ClassName(), "com.example.DeviceInfo");
    EXPECT_FALSE(plugin.Call<bool>("isTabletDevice"));
    EXPECT_EQ(plugin.Call<int>("GetMemoryClass"), 0);
    EXPECT_EQ(plugin.Call<std::int64_t>("GetSystemAvailableMemory"), 0);
    EXPECT_EQ(plugin.Call<float>("scale"), 0.0f);
    EXPECT_EQ(plugin.Call<double>("precise"), 0.0);
    EXPECT_EQ(plugin.Call<std::string>("DeviceModel"), "");
    EXPECT_TRUE(plugin.Call<AndroidJavaObject>("getIPAddress", true).IsNull());
    EXPECT_EQ(plugin.Get<int>("navigationHidden"), 0);
    EXPECT_EQ(plugin.CallStatic<std::string>("instance"), "");
    // With no result type given, R is void and the answer is discarded without a type check.
    plugin.Call("SetActivitySpinnerVisible", true, "Loading...", 500);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(AndroidJavaObjectTest, CallsOfARegisteredClassReachItsHandlerWithTheirArguments) {
    std::vector<JavaCall> calls;
    // Registered with slashes and used with dots below, which works because both sides normalize
    // to "com.example.Mailer".
    JavaBridge::Register("com/example/Mailer", [&](const JavaCall& call) -> JavaValue {
        calls.push_back(call);
        if (call.member == "count") return 7;
        if (call.member == "name") return "mailer";
        return {};
    });
    EXPECT_TRUE(JavaBridge::IsRegistered("com.example.Mailer"));

    AndroidJavaObject mailer("com.example.Mailer", std::string("to@x.org"));
    // The shifted value is 1099511627776, too large for 32 bits; as a 64-bit integer it must
    // arrive as a Long, not be cut to an Int.
    mailer.Call("sendMail", "a@b.c", std::string("subject"), 3.5f, std::int64_t{1} << 40);
    EXPECT_EQ(mailer.Call<int>("count"), 7);
    EXPECT_EQ(mailer.CallStatic<std::string>("name"), "mailer");
    // The handler looks at the member name and not at the kind, so a field read of "count" gets 7
    // as well.
    EXPECT_EQ(mailer.GetStatic<int>("count"), 7);

    // The constructor, sendMail, count, name and the static read of count make five, in that
    // order. The assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, JavaCallKind::Construct);
    EXPECT_EQ(calls[0].className, "com.example.Mailer");
    // Equality compares instance ids, and the copy passed as self shares the reference of mailer.
    EXPECT_EQ(calls[0].self, mailer);
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].args[0].AsString(), "to@x.org");

    EXPECT_EQ(calls[1].kind, JavaCallKind::Call);
    EXPECT_EQ(calls[1].member, "sendMail");
    ASSERT_EQ(calls[1].args.size(), 4u);
    EXPECT_EQ(calls[1].args[0].AsString(), "a@b.c");
    EXPECT_EQ(calls[1].args[1].AsString(), "subject");
    EXPECT_EQ(calls[1].args[2].GetType(), JavaValue::Type::Float);
    EXPECT_EQ(calls[1].args[3].GetType(), JavaValue::Type::Long);
    EXPECT_EQ(calls[1].args[3].AsLong(), std::int64_t{1} << 40);
    EXPECT_EQ(calls[3].kind, JavaCallKind::CallStatic);
    EXPECT_EQ(calls[4].kind, JavaCallKind::GetStatic);

    JavaBridge::Unregister("com.example.Mailer");
    // The object survives the loss of its handler: the call now answers null, read as 0, and the
    // recorded list stays at five.
    EXPECT_EQ(mailer.Call<int>("count"), 0);
    EXPECT_EQ(calls.size(), 5u);
}

// Each Existing object carries its own class name, so the next call in the chain finds the handler
// of that class. Existing runs no constructor, hence no handler sees a Construct call for these
// objects.
TEST_F(AndroidJavaObjectTest, ObjectsHandedOutByAStandInRouteToTheirOwnClass) {
    // The input back-ends' road to the keypad state: activity, resources, configuration.
    JavaBridge::Register("org.driftracer.engine.Player", [](const JavaCall& call) -> JavaValue {
        if (call.kind == JavaCallKind::GetStatic && call.member == "currentActivity")
            return AndroidJavaObject::Existing("android.app.Activity");
        return {};
    });
    JavaBridge::Register("android.app.Activity", [](const JavaCall& call) -> JavaValue {
        if (call.member == "getResources") return AndroidJavaObject::Existing("android.content.res.Resources");
        if (call.member == "hasWindowFocus") return true;
        return {};
    });
    JavaBridge::Register("android.content.res.Resources", [](const JavaCall& call) -> JavaValue {
        return call.member == "getConfiguration" ? AndroidJavaObject::Existing("android.content.res.Configuration")
                                                 : JavaValue();
    });
    JavaBridge::Register("android.content.res.Configuration", [](const JavaCall& call) -> JavaValue {
        // Checks the kind too, so only an instance field read gets 1; a method call of the same
        // name would get null.
        return call.kind == JavaCallKind::Get && call.member == "navigationHidden" ? JavaValue(1) : JavaValue();
    });

    const AndroidJavaObject activity =
        AndroidJavaClass("org.driftracer.engine.Player").GetStatic<AndroidJavaObject>("currentActivity");
    ASSERT_TRUE(activity);
    EXPECT_TRUE(activity.Call<bool>("hasWindowFocus"));
    const AndroidJavaObject config =
        activity.Call<AndroidJavaObject>("getResources").Call<AndroidJavaObject>("getConfiguration");
    EXPECT_EQ(config.Get<int>("navigationHidden"), 1);
    // Every Existing call takes a fresh id, so two handed-out objects never compare equal.
    EXPECT_NE(config, activity);
    EXPECT_TRUE(log.Messages().empty());
}

// Accepts compares the type of the answer with the one asked for, logs a mismatch, and Convert
// then returns the neutral value instead of the answer.
TEST_F(AndroidJavaObjectTest, AnAnswerOfAnotherTypeIsAnErrorAndTheNeutralValue) {
    JavaBridge::Register("com.example.Plugin", [](const JavaCall& call) -> JavaValue {
        if (call.member == "text") return "seven";
        if (call.member == "small") return 7;
        if (call.member == "single") return 0.5f;
        return {};
    });
    AndroidJavaClass plugin("com.example.Plugin");
    EXPECT_EQ(plugin.CallStatic<int>("text"), 0);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "AndroidJavaObject: com.example.Plugin.text answered String where int was asked for"));
    // An Int does not fit Object, so this is the second error; the count below includes the one
    // from "text".
    EXPECT_TRUE(plugin.CallStatic<AndroidJavaObject>("small").IsNull());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);

    // Widening, as Java does it, is no mistake.
    EXPECT_EQ(plugin.CallStatic<std::int64_t>("small"), 7);
    // 0.5 is exact in both float and double, so plain equality holds after widening.
    EXPECT_EQ(plugin.CallStatic<double>("single"), 0.5);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// Send stops at the missing reference and never reaches the bridge. The message names the kind of
// access, so a method call and a field read are told apart.
TEST_F(AndroidJavaObjectTest, ACallOnTheNullObjectIsAnError) {
    const AndroidJavaObject none;
    EXPECT_FALSE(none.Call<bool>("hasWindowFocus"));
    EXPECT_EQ(none.Get<int>("navigationHidden"), 0);
    EXPECT_TRUE(log.Has(LogLevel::Error, "AndroidJavaObject: call of hasWindowFocus on a null object"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "AndroidJavaObject: read of field navigationHidden on a null object"));
    EXPECT_EQ(none.ClassName(), "");
}

// Neither Send nor Dispatch catches anything, so the exception leaves CallStatic with its type
// intact and no conversion takes place.
TEST_F(AndroidJavaObjectTest, AJavaExceptionOfAStandInReachesTheCaller) {
    JavaBridge::Register("com.example.Plugin", [](const JavaCall&) -> JavaValue {
        throw std::runtime_error("java.lang.NoSuchMethodError: instance");
    });
    AndroidJavaClass plugin("com.example.Plugin");
    EXPECT_THROW(plugin.CallStatic<AndroidJavaObject>("instance"), std::runtime_error);
}

TEST_F(AndroidJavaObjectTest, AHandlerMayUnregisterItselfWhileItRuns) {
    int calls = 0;
    JavaBridge::Register("com.example.Once", [&](const JavaCall&) -> JavaValue {
        ++calls;
        // Erases the stored function while it is running. Dispatch runs a copy, so the captured
        // reference to calls is still valid for the return that follows.
        JavaBridge::Unregister("com.example.Once");
        return true;
    });
    AndroidJavaClass once("com.example.Once");
    EXPECT_TRUE(once.CallStatic<bool>("first"));
    // The second call finds no handler and reads null as false, so the counter stays at 1.
    EXPECT_FALSE(once.CallStatic<bool>("second"));
    EXPECT_EQ(calls, 1);
}

} // namespace
