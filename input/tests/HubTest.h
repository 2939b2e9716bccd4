#pragma once
// What the input tests share: a game fixture that runs on a chosen platform (Android unless a
// test says otherwise, so the hub holds the device's back-end alone), makes the hub as
// VxCore::Create does, scripts the devices through the headless input, and records every event
// of the hub and its back-ends in the order raised.

#include "foundation/plugin/VxCore.h"
#include "foundation/testing/GameTest.h"
#include "input/VxInput.h"
#include "services/tests/device/EtceteraStandIn.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/bridge/JavaCall.h"
#include "engine/data/Application.h"
#include "engine/input/HeadlessInput.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace input_test {

using engine::HeadlessInput;
using engine::KeyCode;
using engine::LogLevel;
using vxinput::eAxis;
using vxinput::eInputNavigation;
using vxinput::eKey;

using Events = std::vector<std::string>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// Every event as a word ("ok", "cancel", "start", "select", "active", "inactive", "menu",
/// "back", "Up", "Down", "Left", "Right", "focus 1", "update", "activity 0", "touch"), in the
/// order raised.
struct EventLog {
    Events events;

    void Ok() { events.push_back("ok"); }
    void Cancel() { events.push_back("cancel"); }
    void Start() { events.push_back("start"); }
    void Select() { events.push_back("select"); }
    void Active() { events.push_back("active"); }
    void Inactive() { events.push_back("inactive"); }
    void Menu() { events.push_back("menu"); }
    void Back() { events.push_back("back"); }
    void Navigate(eInputNavigation direction) {
        static const char* const names[] = {"Up", "Down", "Left", "Right"};
        events.push_back(names[static_cast<int>(direction)]);
    }
    void Focus(bool focused) { events.push_back(focused ? "focus 1" : "focus 0"); }
    void Update() { events.push_back("update"); }
    void Activity(bool hadActivity) { events.push_back(hadActivity ? "activity 1" : "activity 0"); }
    void Touch() { events.push_back("touch"); }

    /// The events since the last call.
    Events Take() {
        Events taken;
        taken.swap(events);
        return taken;
    }

    /// Binds the ten events of one back-end (one the hub does not create, among others).
    void BindEventsOf(VxControllerBase& controller) {
        controller.onOk.Bind(this, &EventLog::Ok);
        controller.onCancel.Bind(this, &EventLog::Cancel);
        controller.onStart.Bind(this, &EventLog::Start);
        controller.onSelect.Bind(this, &EventLog::Select);
        controller.onActive.Bind(this, &EventLog::Active);
        controller.onInactive.Bind(this, &EventLog::Inactive);
        controller.onDeviceMenu.Bind(this, &EventLog::Menu);
        controller.onDeviceBack.Bind(this, &EventLog::Back);
        controller.onNavigation.Bind(this, &EventLog::Navigate);
        controller.onFocusChange.Bind(this, &EventLog::Focus);
    }
    /// Binds the ten back-end events of every back-end the hub holds now.
    void BindBackEndEvents() {
        VxInput::BindOkEvent(this, &EventLog::Ok);
        VxInput::BindCancelEvent(this, &EventLog::Cancel);
        VxInput::BindStartEvent(this, &EventLog::Start);
        VxInput::BindSelectEvent(this, &EventLog::Select);
        VxInput::BindActiveEvent(this, &EventLog::Active);
        VxInput::BindInactiveEvent(this, &EventLog::Inactive);
        VxInput::BindDeviceMenuEvent(this, &EventLog::Menu);
        VxInput::BindDeviceBackEvent(this, &EventLog::Back);
        VxInput::BindNavigateEvent(this, &EventLog::Navigate);
        VxInput::BindFocusEvent(this, &EventLog::Focus);
    }
};

class HubTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // An Android phone with the device-information plug-in, so the Fire TV test has its answer.
        VxPlugin::test_support::UseAndroidDevice("Pixel 7", "Google", false);
    }
    void TearDown() override {
        engine::JavaBridge::UnregisterAll();
        VxPlugin::test_support::UseDesktop();
        engine::Application::ResetForTesting();
        GameTest::TearDown();
    }

    /// The hub as the start-up makes it, on the core object.
    static VxInput& MakeHub() {
        VxCore::Instance().Create();
        return *VxInput::INSTANCE.Get();
    }
    /// The Java bridge's current activity: an object of `activityClass` (its calls go to the
    /// stand-in registered for that class).
    static void RegisterCurrentActivity(const std::string& activityClass) {
        engine::JavaBridge::Register(std::string(VxControllerBase::c_playerClassName), [activityClass](const auto& call) {
            return call.kind == engine::JavaCallKind::GetStatic && call.member == "currentActivity"
                       ? engine::JavaValue(engine::AndroidJavaObject::Existing(activityClass))
                       : engine::JavaValue();
        });
    }
    /// The back-ends' names in poll order.
    static std::vector<std::string> Names(const VxInput& hub) {
        std::vector<std::string> names;
        for (const auto& controller : hub.Controllers()) names.push_back(controller->Name());
        return names;
    }
    /// The current back-end's name, or "none".
    static std::string Current(const VxInput& hub) {
        return hub.CurrentController() ? hub.CurrentController()->Name() : "none";
    }
    /// The key goes down in the next frame and up in the one after.
    void Tap(KeyCode key) {
        script.PressKey(key);
        Frame();
        script.ReleaseKey(key);
        Frame();
    }

    HeadlessInput& script = HeadlessInput::Instance();
};

} // namespace input_test
