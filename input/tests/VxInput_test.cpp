/*
 * Checks the input hub: which back-ends it creates, how one becomes current, and how events and
 * queries pass through it. Tests script keys, touches, joystick names or a fake back-end, run a
 * frame, and read the outcome from an event log and the hub's static queries. Two states recur:
 * the current back-end, and the activity a back-end has shown, which a touch can clear. Order
 * matters throughout, since back-ends are chosen at creation, bindings reach only those present,
 * and input takes effect in the next frame.
 */
#include "input/VxInput.h"

#include "input/VxControllerKeyboard.h"
#include "input/testing/FakeController.h"
#include "input/tests/HubTest.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <functional>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace input_test {

using drift::testing::FakeController;
using engine::RuntimePlatform;

// Matched as part of a warning, so the text around it may change without breaking the test.
constexpr const char* kNoHub = "INSTANCE NULL - Forgot to init VxCore?";

class VxInputTest : public HubTest {
protected:
    // Counts whole-text matches at Info level only, so "SetController: HID" does not add to the
    // count for "HID".
    std::size_t InfoCount(std::string_view text) const {
        std::size_t count = 0;
        for (const engine::LogMessage& m : log.Messages()) count += m.level == LogLevel::Info && m.text == text;
        return count;
    }
    /// A stand-in appended to the hub, neither current nor active.
    static FakeController& AddFake(VxInput& hub, eControllerType type = eControllerType::MogaAndroid) {
        // The hub takes ownership, so the reference must not outlive it. The cast holds because
        // the object is created as a FakeController in the same expression.
        return static_cast<FakeController&>(hub.AddController(std::make_unique<FakeController>(type)));
    }
};

TEST_F(VxInputTest, CreationPicksTheDeviceBackEndAndOnTheDesktopAddsTheKeyboard) {
    struct Case {
        const char* name;
        RuntimePlatform platform;
        std::string model;                       // the engine's device model
        std::optional<std::string> fireTVModel;  // the device-information plug-in's model, maker "Amazon"
        std::vector<std::string> backEnds;
    };
    // The rows fix these rules. Fire TV is tested first, and the maker "Amazon" alone is not
    // enough: "KFTT" gets HID. Xperia needs "Sony Ericsson" and "R800" in the model, in either
    // order and exact case, or "Z1i" anywhere in it. The keyboard is added in the editors and in
    // the Linux and macOS players, but not in the Windows player.
    const std::vector<Case> cases = {
        {"phone", RuntimePlatform::Android, "Pixel 7", std::nullopt, {"HID"}},
        {"Xperia Play", RuntimePlatform::Android, "Sony Ericsson R800i", std::nullopt, {"Xperia"}},
        {"maker and model apart", RuntimePlatform::Android, "R800 by Sony Ericsson", std::nullopt, {"Xperia"}},
        {"R800 without the maker", RuntimePlatform::Android, "R800", std::nullopt, {"HID"}},
        {"maker in another case", RuntimePlatform::Android, "sony ericsson R800i", std::nullopt, {"HID"}},
        {"Z1i inside a name", RuntimePlatform::Android, "SEMC-Z1iv", std::nullopt, {"Xperia"}},
        {"Fire TV", RuntimePlatform::Android, "Pixel 7", "AFTB", {"Joystick"}},
        {"Fire TV wins over the Xperia test", RuntimePlatform::Android, "Sony Ericsson R800i", "AFTM", {"Joystick"}},
        {"Amazon tablet", RuntimePlatform::Android, "Pixel 7", "KFTT", {"HID"}},
        {"iPhone", RuntimePlatform::IPhonePlayer, "iPhone", std::nullopt, {"HID"}},
        {"Windows player", RuntimePlatform::WindowsPlayer, "PC", std::nullopt, {"HID"}},
        {"Linux player", RuntimePlatform::LinuxPlayer, "PC", std::nullopt, {"HID", "Keyboard"}},
        {"Linux editor", RuntimePlatform::LinuxEditor, "PC", std::nullopt, {"HID", "Keyboard"}},
        {"macOS player", RuntimePlatform::OSXPlayer, "Mac", std::nullopt, {"HID", "Keyboard"}},
        {"macOS editor", RuntimePlatform::OSXEditor, "Mac", std::nullopt, {"HID", "Keyboard"}},
        {"Windows editor", RuntimePlatform::WindowsEditor, "PC", std::nullopt, {"HID", "Keyboard"}},
        {"desktop with the Xperia's model text", RuntimePlatform::LinuxPlayer, "Z1i", std::nullopt,
         {"Xperia", "Keyboard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row set up, so each hub is made on a fresh runtime.
        engine::Runtime::Get().Reset();
        if (c.platform != RuntimePlatform::Android)
            VxPlugin::test_support::UseDesktop();
        else if (c.fireTVModel)
            VxPlugin::test_support::UseAndroidDevice(*c.fireTVModel, "Amazon", false);
        else
            VxPlugin::test_support::UseAndroidDevice("Pixel 7", "Google", false);
        // Set after the device helper, so the row's own platform is in force when the hub is made;
        // the iPhone row also goes through the desktop helper.
        engine::Application::SetPlatform(c.platform);
        script.SetDeviceModel(c.model);
        Frame();

        VxInput& hub = MakeHub();
        EXPECT_EQ(Names(hub), c.backEnds);
        EXPECT_EQ(VxInput::Instance(), &hub);
        EXPECT_EQ(VxCore::Instance().Input(), &hub);
        EXPECT_EQ(hub.GetGameObject()->GetName(), VxCore::Vx_CORE_NAME);
        // Being in the list does not make a back-end current; that takes a connection, an activity
        // or an explicit selection. Until then the hub is in touchscreen mode.
        EXPECT_EQ(hub.CurrentController(), nullptr);
        EXPECT_EQ(hub.InputMode(), VxInput::eInputMode::Touchscreen);
        EXPECT_TRUE(hub.IsTouchDependant());
        EXPECT_FALSE(hub.TouchBlocked());
        for (const auto& controller : hub.Controllers()) {
            EXPECT_EQ(controller->Name(), ControllerTypeName(controller->Type()));
            EXPECT_FALSE(controller->IsUIDependant());
        }
        Frames(3);
        EXPECT_EQ(Names(hub), c.backEnds) << "the list is filled once, at creation";
    }
}

TEST_F(VxInputTest, WithoutAHubQueriesAnswerNothingSilentlyAndInstanceWarnsUntilTheAppQuits) {
    EventLog listener;
    EXPECT_FALSE(VxInput::AnyActiveController());
    EXPECT_FALSE(VxInput::IsActive(eControllerType::HID));
    EXPECT_FALSE(VxInput::AnyKey());
    EXPECT_FALSE(VxInput::GetKey(eKey::Action0));
    EXPECT_FALSE(VxInput::GetKeyUp(eKey::Action4));
    EXPECT_EQ(VxInput::GetAxis(eAxis::Axis0), 0.0f);
    EXPECT_TRUE(log.Messages().empty()) << "the car asks these in every physics step";

    EXPECT_EQ(VxInput::Instance(), nullptr);
    VxInput::BindOkEvent(&listener, &EventLog::Ok);
    VxInput::UnbindOkEvent(&listener, &EventLog::Ok); // unbinding never warns
    // One warning comes from Instance and one from BindOkEvent; the queries before them and the
    // unbind add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, kNoHub));

    // The hub hears the quit; once it is gone, asking for it is no mistake any more.
    VxInput& hub = MakeHub();
    EXPECT_EQ(VxInput::Instance(), &hub);
    Frame();
    // The quit must come while the hub still exists, since the hub is what sets the flag. The flag
    // is static and outlives it, which is why the later call to Instance stays silent.
    engine::Application::Quit();
    EXPECT_TRUE(VxInput::m_appIsQuitting);
    engine::Object::DestroyImmediate(hub.GetGameObject());
    EXPECT_EQ(VxInput::INSTANCE.Get(), nullptr);
    log.Clear();
    EXPECT_EQ(VxInput::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(VxInputTest, ActivityCountsOnlyWhileAnActivityHandlerIsBound) {
    EventLog listener;
    script.SetJoystickNames({"Pad"});
    VxInput& hub = MakeHub();
    Frame();
    ASSERT_EQ(Current(hub), "HID") << "the pad connects in the first frame";
    EXPECT_EQ(InfoCount("HID"), 1u);

    script.PressKey(KeyCode::JoystickButton2);
    Frame();
    EXPECT_TRUE(VxInput::AnyKey());
    // The key is down and AnyKey sees it, but with no activity handler bound the hub records
    // nothing for the back-end.
    EXPECT_FALSE(hub.Controllers()[0]->HadActivity());
    EXPECT_FALSE(VxInput::AnyActiveController());

    VxInput::BindListenToActivity(&listener, &EventLog::Activity);
    Frames(2);
    EXPECT_FALSE(VxInput::AnyActiveController()) << "a button held since before the binding is no new activity";
    EXPECT_TRUE(listener.Take().empty());

    // Activity needs a fresh press, so the held button has to go up for a frame before it can
    // count.
    script.ReleaseKey(KeyCode::JoystickButton2);
    Frame();
    script.PressKey(KeyCode::JoystickButton2);
    Frame();
    EXPECT_EQ(listener.Take(), Events{"activity 0"});
    EXPECT_TRUE(VxInput::AnyActiveController());
    EXPECT_TRUE(hub.IsInputAvailable());
    EXPECT_TRUE(VxInput::IsActive(eControllerType::HID));
    EXPECT_FALSE(VxInput::IsActive(eControllerType::Joystick));
    EXPECT_EQ(InfoCount("HID"), 2u) << "the connection and the activity pass name the back-end";

    script.ReleaseKey(KeyCode::JoystickButton2);
    Frame();
    // The back-end has already shown activity and no touch has cleared it, so a second press is
    // not reported.
    Tap(KeyCode::JoystickButton0);
    EXPECT_TRUE(listener.Take().empty()) << "once per touch, not once per press";
}

TEST_F(VxInputTest, TheFirstActivityOfEachBackEndMakesItCurrentInListOrder) {
    EventLog listener;
    VxInput& hub = MakeHub();
    FakeController& first = AddFake(hub, eControllerType::MogaAndroid);
    FakeController& second = AddFake(hub, eControllerType::Joystick);
    VxInput::BindListenToActivity(&listener, &EventLog::Activity);

    first.SetActivity(true);
    second.SetActivity(true);
    Frame();
    // Back-ends are visited in list order within one frame, and each first activity makes its own
    // back-end current; the later one therefore ends up current, while both keep their recorded
    // activity.
    EXPECT_EQ(listener.Take(), (Events{"activity 0", "activity 0"}));
    EXPECT_EQ(Current(hub), "Joystick") << "the last one to show activity";
    EXPECT_TRUE(first.HadActivity());

    second.SetAvailable(false);
    first.SetAvailable(false);
    EXPECT_FALSE(VxInput::AnyActiveController()) << "activity without an available back-end";
    first.SetAvailable(true);
    EXPECT_TRUE(VxInput::AnyActiveController()) << "any available back-end will do";
    EXPECT_FALSE(VxInput::IsActive(eControllerType::Joystick)) << "the current one is not available";
}

TEST_F(VxInputTest, AButtonAndATouchInOneFrameRaiseBothAndLeaveNoActivity) {
    EventLog listener;
    script.SetJoystickNames({"Pad"});
    VxInput& hub = MakeHub();
    VxInput::BindListenToActivity(&listener, &EventLog::Activity);
    VxInput::BindListenToTouch(&listener, &EventLog::Touch);
    Frame();

    script.PressKey(KeyCode::JoystickButton0);
    script.BeginTouch(1, {100.0f, 100.0f});
    Frame();
    EXPECT_EQ(listener.Take(), (Events{"activity 0", "touch"}));
    // The touch is handled after the activity and clears it in the same frame. The current
    // back-end is not reset, so being current and being active have to be checked separately.
    EXPECT_FALSE(VxInput::AnyActiveController());
    EXPECT_EQ(Current(hub), "HID");
    EXPECT_TRUE(VxInput::HasAnyTouch());

    Frame(); // the finger rests: touched again, and the held button is no fresh activity
    EXPECT_EQ(listener.Take(), Events{"touch"});
    script.EndTouch(1);
    Frame(); // the touch ends in this frame and still counts
    EXPECT_EQ(listener.Take(), Events{"touch"});
    script.ReleaseKey(KeyCode::JoystickButton0);
    Frame();
    EXPECT_FALSE(VxInput::HasAnyTouch());
    EXPECT_TRUE(listener.Take().empty());

    // The touch wiped the recorded activity, so this press is reported as a first one again.
    script.PressKey(KeyCode::JoystickButton0);
    Frame();
    EXPECT_EQ(listener.Take(), Events{"activity 0"});
    EXPECT_TRUE(VxInput::AnyActiveController());

    // In this set-up only the frame of the click counts; the desktop test below also counts the
    // held and release frames.
    script.PressMouseButton(0); // a click is a touch too
    Frame();
    EXPECT_EQ(listener.Take(), Events{"touch"});
    EXPECT_FALSE(VxInput::AnyActiveController());
    Frame(); // the mouse button stays down: no new click
    EXPECT_TRUE(listener.Take().empty());
}

// Where the mouse stands in for a finger, a click is a tap: touched while the button is held
// and in its release frame, so the touch controls come back after it.
TEST_F(VxInputTest, OnTheDesktopTheHeldMouseButtonAndItsReleaseAreTouchedFrames) {
    // Switched before the hub is made, so the hub runs on the desktop from its first frame.
    VxPlugin::test_support::UseDesktop();
    EventLog listener;
    MakeHub();
    VxInput::BindListenToTouch(&listener, &EventLog::Touch);
    struct Step {
        const char* what;
        std::function<void()> act;
        Events events;
    };
    // One click gives three touched frames, and the fourth is quiet. The steps share the mouse
    // state and must run in this order.
    const std::vector<Step> steps = {
        {"pressed", [&] { script.PressMouseButton(0); }, {"touch"}},
        {"held", [] {}, {"touch"}},
        {"released", [&] { script.ReleaseMouseButton(0); }, {"touch"}},
        {"after", [] {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Frame();
        EXPECT_EQ(listener.Take(), step.events);
    }
}

TEST_F(VxInputTest, WithoutATouchHandlerATouchClearsNothing) {
    EventLog listener;
    VxInput& hub = MakeHub();
    FakeController& pad = AddFake(hub);
    VxInput::BindListenToActivity(&listener, &EventLog::Activity);
    pad.SetActivity(true);
    script.BeginTouch(1, {10.0f, 10.0f});
    // The activity and the touch fall in one frame, as in the test above, but no touch handler is
    // bound. The activity therefore survives: clearing it belongs to reporting a touch, not to the
    // touch itself.
    Frame();
    EXPECT_EQ(listener.Take(), Events{"activity 0"});
    EXPECT_TRUE(VxInput::AnyActiveController());
}

TEST_F(VxInputTest, BindingTwiceRunsTwiceAndOneUnbindLeavesOne) {
    EventLog listener;
    VxInput& hub = MakeHub();
    FakeController& pad = AddFake(hub);
    VxInput::BindUpdateEvent(&listener, &EventLog::Update);
    VxInput::BindUpdateEvent(&listener, &EventLog::Update);
    VxInput::BindOkEvent(&listener, &EventLog::Ok);
    VxInput::BindOkEvent(&listener, &EventLog::Ok);
    Frame();
    // The fake raises the event at once, without a frame, whereas "update" comes from the hub's
    // frame; that is why the updates are logged first.
    pad.OnOk();
    EXPECT_EQ(listener.Take(), (Events{"update", "update", "ok", "ok"}));

    // Removes one of two equal bindings, so the next round gives one "update" and one "ok" instead
    // of two each.
    VxInput::UnbindUpdateEvent(&listener, &EventLog::Update);
    VxInput::UnbindOkEvent(&listener, &EventLog::Ok);
    Frame();
    pad.OnOk();
    EXPECT_EQ(listener.Take(), (Events{"update", "ok"}));

    VxInput::UnbindOkEvent(&listener, &EventLog::Ok);
    VxInput::UnbindOkEvent(&listener, &EventLog::Ok); // nothing left: no change
    pad.OnOk();
    EXPECT_TRUE(listener.Take().empty());

    // Back-end bindings reach the back-ends the hub holds when the call is made.
    VxInput::BindCancelEvent(&listener, &EventLog::Cancel);
    FakeController& later = AddFake(hub);
    // This back-end joined after the bind, so its raise reaches nobody; the single "cancel" comes
    // from `pad`.
    later.OnCancel();
    pad.OnCancel();
    EXPECT_EQ(listener.Take(), Events{"cancel"});
}

// A confirm handler that unbinds itself and the others while the event is raised.
struct Unbinder {
    // Neither the log nor the other handlers are owned; the test keeps them alive and in place for
    // as long as they are bound.
    EventLog* log = nullptr;
    Unbinder* others[2] = {nullptr, nullptr};
    std::string name;
    void Ok() {
        // Logged before anything is unbound, so the log shows who ran even when the handler
        // removes itself.
        log->events.push_back(name);
        VxInput::UnbindOkEvent(this, &Unbinder::Ok);
        for (Unbinder* other : others) VxInput::UnbindOkEvent(other, &Unbinder::Ok);
    }
};

TEST_F(VxInputTest, AHandlerUnbindingOthersMidRaiseDoesNotStopThatRaise) {
    EventLog calls;
    Unbinder a{&calls, {}, "a"}, b{&calls, {}, "b"}, c{&calls, {}, "c"};
    // Linked once all three exist, since the links are plain addresses. Only `a` gets others to
    // remove, and it is bound first, so `b` and `c` are unbound before their turn.
    a.others[0] = &b;
    a.others[1] = &c;
    VxInput& hub = MakeHub();
    FakeController& pad = AddFake(hub);
    VxInput::BindOkEvent(&a, &Unbinder::Ok);
    VxInput::BindOkEvent(&b, &Unbinder::Ok);
    VxInput::BindOkEvent(&c, &Unbinder::Ok);
    pad.OnOk();
    // `b` and `c` still run although `a` has just unbound them: a raise works through the handlers
    // that were bound when it began. The second raise finds none left.
    EXPECT_EQ(calls.Take(), (Events{"a", "b", "c"}));
    pad.OnOk();
    EXPECT_TRUE(calls.Take().empty());
}

TEST_F(VxInputTest, AnAxisThatIsNotANumberGivesWayLikeOneAtRest) {
    struct Case {
        float first, second, axis;
    };
    // The axis is the first value in list order that is neither zero nor NaN, not a sum or a
    // maximum: 0.2 and 0.5 give 0.2. Negative zero equals zero and gives way too, so -0 and 0.7
    // give 0.7. If nothing qualifies the answer is 0, so a NaN never gets through to the caller.
    const std::vector<Case> cases = {
        {kNaN, 0.4f, 0.4f}, {kNaN, kNaN, 0.0f}, {0.0f, -0.3f, -0.3f},
        {0.2f, 0.5f, 0.2f}, {kNaN, 0.0f, 0.0f}, {-0.0f, 0.7f, 0.7f},
    };
    VxInput& hub = MakeHub();
    FakeController& first = AddFake(hub);
    FakeController& second = AddFake(hub);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << ", " << c.second);
        // The hub's own HID back-end stands before both fakes in the list; it is at rest, so it
        // gives way to them.
        first.SetAxis(eAxis::Axis3, c.first);
        second.SetAxis(eAxis::Axis3, c.second);
        EXPECT_EQ(VxInput::GetAxis(eAxis::Axis3), c.axis);
        EXPECT_EQ(VxInput::GetAxis(eAxis::Axis2), 0.0f);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << "read in every physics step";
}

TEST_F(VxInputTest, SelectionByNameAndTypeAndTheNotFoundError) {
    VxInput& hub = MakeHub();
    ASSERT_EQ(Names(hub), std::vector<std::string>{"HID"});
    hub.SetController("HID");
    EXPECT_EQ(Current(hub), "HID");
    EXPECT_TRUE(log.Has(LogLevel::Info, "SetController: HID"));

    // A known type name fails when this hub has no such back-end, and "hid" fails because names
    // are compared with case.
    for (const std::string& name : {std::string("Keyboard"), std::string("hid"), std::string()}) {
        SCOPED_TRACE(name);
        log.Clear();
        hub.SetController(name);
        EXPECT_EQ(Current(hub), "HID");
        EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Controller [" + name + "] not found!"));
        EXPECT_TRUE(log.HasContaining(LogLevel::Error, "the back-ends are HID; the current one stays HID"));
    }
    log.Clear();
    // Selecting by type logs the type's name and then ends in the same not-found error as
    // selecting by name.
    hub.SetController(eControllerType::Keyboard);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Keyboard"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Controller [Keyboard] not found!"));
    EXPECT_EQ(Current(hub), "HID");

    EXPECT_EQ(hub.GetController(eControllerType::HID), hub.Controllers()[0].get());
    EXPECT_EQ(hub.GetController("HID"), hub.Controllers()[0].get());
    // A lookup without a match returns null, where SetController logs an error and keeps the
    // current back-end.
    EXPECT_EQ(hub.GetController(eControllerType::Keyboard), nullptr);
    EXPECT_EQ(hub.GetController("Xperia"), nullptr);
}

TEST_F(VxInputTest, TheOnlyBackEndUnpluggedStaysCurrentButNotAvailable) {
    EventLog listener;
    script.SetJoystickNames({"Pad"});
    VxInput& hub = MakeHub();
    VxInput::BindListenToActivity(&listener, &EventLog::Activity);
    listener.BindBackEndEvents();
    Frame();
    script.PressKey(KeyCode::JoystickButton0);
    Frame();
    ASSERT_TRUE(VxInput::AnyActiveController());
    // Covers both frames since the bindings: the pad connecting gives "active" and the button
    // gives "activity 0".
    EXPECT_EQ(listener.Take(), (Events{"active", "activity 0"}));

    script.SetJoystickNames({});
    // Joystick names are polled at intervals, not in every frame, so a single frame could still
    // see the pad as connected.
    Frames(120); // the next poll
    // With nothing to hand over to, the current pointer stays set, so callers can't take a
    // non-null current back-end as a connected one. The earlier activity no longer counts either,
    // because it needs an available back-end.
    EXPECT_EQ(Current(hub), "HID");
    EXPECT_FALSE(hub.CurrentController()->IsAvailable());
    EXPECT_FALSE(VxInput::AnyActiveController());
    EXPECT_FALSE(VxInput::IsActive(eControllerType::HID));
    EXPECT_TRUE(listener.Take().empty()) << "losing the pad raises nothing";
}

TEST_F(VxInputTest, OnTheDesktopAnUnpluggedPadHandsOverToTheKeyboard) {
    engine::Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    script.SetJoystickNames({"Pad"});
    VxInput& hub = MakeHub();
    Frame();
    EXPECT_EQ(Current(hub), "HID");
    script.SetJoystickNames({});
    Frames(120);
    EXPECT_EQ(Current(hub), "Keyboard");
    // True without a key press: IsActive asks for the type to be current and available, not for
    // recent activity.
    EXPECT_TRUE(VxInput::IsActive(eControllerType::Keyboard));

    // Looks for a back-end of a type other than the one given. That leaves only HID, which is
    // unplugged, so the keyboard stays.
    hub.SetAnotherController(eControllerType::Keyboard);
    EXPECT_EQ(Current(hub), "Keyboard") << "no other available back-end: no change";
}

TEST_F(VxInputTest, SticksOnTheSecondaryTouchPad) {
    struct Case {
        const char* name;
        std::vector<engine::Vector2> touches; // on the pad, in order
        engine::Vector2 left, right, stickAt100;
    };
    // The pad is 960 x 360: the left stick is its square 0..360, the right one 600..960.
    const std::vector<Case> cases = {
        {"no touch", {}, {}, {}, {}},
        {"left centre", {{180, 180}}, {0, 0}, {}, {-5.0f / 9.0f, 0}},
        {"left corners", {{0, 0}}, {-1, 1}, {}, {}},
        {"left far corner", {{360, 360}}, {1, -1}, {}, {4.0f / 9.0f, -1}},
        {"right", {{780, 90}}, {}, {0, 0.5f}, {}},
        {"any height", {{90, 720}}, {-0.5f, -3}, {}, {}},
        {"first match wins", {{500, 10}, {900, 180}, {20, 180}, {700, 0}},
         {-1 + 40.0f / 360.0f, 0}, {1 - 120.0f / 360.0f, 0}, {}},
    };
    MakeHub();
    script.SetSecondarySurface(true, 960, 360);
    // Runs on across the cases, so no finger number is used twice.
    int finger = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> fingers;
        for (const engine::Vector2& p : c.touches) {
            script.BeginTouch(finger, p, 1, engine::TouchSurface::Secondary);
            fingers.push_back(finger++);
        }
        Frame();
        const auto expectNear = [](engine::Vector2 actual, engine::Vector2 expected) {
            EXPECT_NEAR(actual.x, expected.x, 1e-5f);
            EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        };
        expectNear(VxInput::LeftStick(), c.left);
        expectNear(VxInput::RightStick(), c.right);
        expectNear(VxInput::GetStick(100, 0), c.stickAt100);
        EXPECT_FALSE(VxInput::HasAnyTouch()) << "the pad is not the screen";
        for (int f : fingers) script.EndTouch(f, engine::TouchSurface::Secondary);
        // A touch still counts in the frame it ends, so it takes a second frame before the next
        // case starts with an empty pad.
        Frames(2);
    }
    script.BeginTouch(99, {180, 180}, 1, engine::TouchSurface::Secondary);
    // The finger is still down; without the surface the stick reads as centred instead of keeping
    // the old touch.
    script.SetSecondarySurface(false);
    Frame();
    EXPECT_EQ(VxInput::LeftStick(), engine::Vector2());
}

TEST_F(VxInputTest, TheStandInIsCurrentAndActiveOnTheLiveHub) {
    EXPECT_EQ(drift::testing::FindFakeController(), nullptr);
    FakeController& pad = drift::testing::InstallFakeController();
    VxInput* hub = VxInput::INSTANCE.Get();
    ASSERT_NE(hub, nullptr) << "the helper makes the core object";
    EXPECT_EQ(hub->CurrentController(), &pad);
    EXPECT_TRUE(VxInput::AnyActiveController());
    EXPECT_EQ(&drift::testing::InstallFakeController(), &pad) << "one stand-in per type";
    EXPECT_NE(&drift::testing::InstallFakeController(eControllerType::Joystick), &pad);

    pad.Press(eKey::Action4);
    Frame();
    EXPECT_TRUE(pad.GetKeyDown(eKey::Action4));
    Frame();
    EXPECT_FALSE(pad.GetKeyDown(eKey::Action4)) << "a press lasts one frame of the hub";
    EXPECT_TRUE(VxInput::GetKey(eKey::Action4));
    pad.Release(eKey::Action4);
    Frame();
    EXPECT_TRUE(VxInput::GetKeyUp(eKey::Action4));
    Frame();
    EXPECT_FALSE(VxInput::GetKeyUp(eKey::Action4));
    EXPECT_EQ(pad.Updates(), 4);

    VxControllerBase* const current = hub->CurrentController();
    // A local that was never added to the hub. Accepting it would leave the hub with a pointer to
    // a dead object after the test, so the call must log an error and change nothing.
    FakeController stranger;
    hub->SetCurrentControllerForTesting(stranger);
    EXPECT_EQ(hub->CurrentController(), current);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "is not a back-end of this hub"));
}

} // namespace input_test
