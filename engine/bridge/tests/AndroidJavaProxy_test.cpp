/*
 * Tests the callback direction of the Java bridge, where a C++ object implements a Java interface
 * and is called by method name. The listener registers its handlers in its constructor, and a
 * lambda registered under a Java class name plays the Java side: it keeps the proxy it receives at
 * construction and calls back through it later. The second test invokes the proxy directly to
 * cover unknown names and missing arguments.
 */
#include "engine/bridge/AndroidJavaProxy.h"

#include "engine/bridge/AndroidJavaObject.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AndroidJavaObject;
using engine::AndroidJavaProxy;
using engine::JavaArgs;
using engine::JavaBridge;
using engine::JavaCall;
using engine::JavaValue;
using engine::LogCapture;
using engine::LogLevel;

class PermissionListener : public AndroidJavaProxy {
public:
    // The name goes in with slashes and is expected back with dots, while the '$' of the nested
    // interface stays.
    PermissionListener() : AndroidJavaProxy("com/example/PermissionRequester$Listener") {
        // The handler writes through the captured this, so it may run only while this listener is
        // alive.
        AddMethod("onComplete", [this](const JavaArgs& args) { results.push_back(JavaValue::At(args, 0).AsBool()); });
        AddMethod("describe", [](const JavaArgs& args) { return "got " + std::to_string(args.size()); });
    }
    std::vector<bool> results;
};

TEST(AndroidJavaProxyTest, AStandInCallsTheProxyItWasHandedByMethodName) {
    std::shared_ptr<AndroidJavaProxy> held;
    JavaBridge::Register("com.example.PermissionRequester", [&](const JavaCall& call) -> JavaValue {
        // The proxy is argument 1 because the constructor call below passes a null object as
        // argument 0.
        if (call.kind == engine::JavaCallKind::Construct) held = JavaValue::At(call.args, 1).AsProxy();
        if (call.member == "AskLocationPermission" && held) held->Invoke("onComplete", {true});
        return {};
    });
    auto listener = std::make_shared<PermissionListener>();
    EXPECT_EQ(listener->InterfaceName(), "com.example.PermissionRequester$Listener");

    AndroidJavaObject requester("com.example.PermissionRequester", AndroidJavaObject(), listener);
    ASSERT_EQ(held, listener);
    requester.Call("AskLocationPermission");
    requester.Call("AskLocationPermission");
    EXPECT_EQ(listener->results, (std::vector<bool>{true, true}));
    EXPECT_EQ(listener->Invoke("describe", {1, 2}).AsString(), "got 2");
    // The registered lambda refers to the local held, so it must not outlive this test.
    JavaBridge::UnregisterAll();
}

TEST(AndroidJavaProxyTest, AnUnknownMethodIsAWarningAndAnswersNull) {
    LogCapture log;
    PermissionListener listener;
    EXPECT_TRUE(listener.HasMethod("onComplete"));
    EXPECT_TRUE(listener.Invoke("onFailure", {}).IsNull());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AndroidJavaProxy com.example.PermissionRequester$Listener: no method onFailure"));
    listener.Invoke("onComplete", {}); // a missing argument reads as null
    // The handler still ran once: the absent argument came back as null, and AsBool turned that
    // into false.
    EXPECT_EQ(listener.results, (std::vector<bool>{false}));
}

} // namespace
