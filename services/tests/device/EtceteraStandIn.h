#pragma once
// Test stand-in for the device-information plug-in behind VxEtcetera: runs the test as on
// Android, hands out the plug-in object and records every call made on it. Answers come
// from `answer` (null when unset).

#include "services/device/VxEtcetera.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/Application.h"

#include <functional>
#include <string>
#include <vector>

namespace VxPlugin::test_support {

/// Runs as on an Android device whose device-information plug-in reports this model, maker
/// and Google TV answer (and nothing else).
inline void UseAndroidDevice(std::string model, std::string maker, bool googleTV) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    VxEtcetera::ResetForTesting();
    const std::string className(VxEtcetera::c_javaClassName);
    engine::JavaBridge::Register(className, [=](const engine::JavaCall& call) -> engine::JavaValue {
        if (call.kind == engine::JavaCallKind::CallStatic && call.member == "instance")
            return engine::AndroidJavaObject::Existing(className);
        if (call.member == "IsGoogleTV") return googleTV;
        if (call.member == "DeviceModel") return model;
        if (call.member == "DeviceManufac") return maker;
        return {};
    });
}

/// Runs as on the Linux desktop, without the plug-in.
inline void UseDesktop() {
    engine::JavaBridge::Unregister(VxEtcetera::c_javaClassName);
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    VxEtcetera::ResetForTesting();
}

class EtceteraStandInTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        VxEtcetera::ResetForTesting();
        engine::JavaBridge::Register(std::string(VxEtcetera::c_javaClassName),
                                     [this](const engine::JavaCall& call) -> engine::JavaValue {
                                         if (call.kind == engine::JavaCallKind::CallStatic && call.member == "instance")
                                             return engine::AndroidJavaObject::Existing(
                                                 std::string(VxEtcetera::c_javaClassName));
                                         pluginCalls.push_back(call);
                                         return answer ? answer(call) : engine::JavaValue();
                                     });
    }
    void TearDown() override {
        engine::JavaBridge::Unregister(VxEtcetera::c_javaClassName);
        engine::Application::ResetForTesting();
        VxEtcetera::ResetForTesting();
        EngineTest::TearDown();
    }

    /// Calls made on the plug-in object, in order.
    std::vector<engine::JavaCall> pluginCalls;
    std::function<engine::JavaValue(const engine::JavaCall&)> answer;
};

} // namespace VxPlugin::test_support
