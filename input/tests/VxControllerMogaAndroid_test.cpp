/*
 * Tests the MOGA back-end against a scripted Java bridge. The fixture registers two classes on it:
 * the activity, which answers whether its window has focus, and the vendor object, which answers
 * connection, version, keys and axes from the fixture's fields. A test changes those fields and
 * runs a frame; the back-end polls them, steps a small state machine for each key, and raises
 * events that the log collects. A key must be seen pressed in two polls before its release raises
 * anything, so many tests poll the same key twice. Focus handling and the Escape key are also
 * tested without a vendor object.
 */
#include "input/VxControllerMogaAndroid.h"

#include "input/VxControllerJoystick.h"
#include "input/tests/HubTest.h"

#include "engine/audio/AudioListener.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/bridge/JavaCall.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Its own namespace: the folder's test files are compiled together in batches.
namespace input_test::moga_test {

using engine::AndroidJavaObject;
using engine::JavaCall;
using engine::JavaValue;
using Moga = VxControllerMogaAndroid;
using MogaKey = Moga::eMogaKeyCode;
using MogaState = Moga::eMogaKeyState;

// Calls reach the fixture by class name, so the name registered in SetUp and the one given to
// AndroidJavaObject::Existing must be the same.
constexpr const char* kVendorClass = "test.moga.Controller";
constexpr const char* kActivityClass = "android.app.Activity";

// Android key codes of the controller's keys.
constexpr int kA = 96, kB = 97, kStart = 108, kSelect = 109, kUp = 19, kDown = 20, kLeft = 21, kRight = 22;

/// A MOGA back-end added to a phone's hub (after its HID back-end), on a stand-in bridge: the
/// activity answers its window focus, and the vendor object its states, keys and axes.
class VxControllerMogaAndroidTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        RegisterCurrentActivity(kActivityClass);
        // The handler captures the fixture and reads windowFocus at each call, so a test changes
        // the answer for the next frame just by setting the field.
        engine::JavaBridge::Register(kActivityClass, [this](const JavaCall& call) {
            return call.member == "hasWindowFocus" ? JavaValue(windowFocus) : JavaValue();
        });
        engine::JavaBridge::Register(kVendorClass, [this](const JavaCall& call) { return Vendor(call); });
    }
    void TearDown() override {
        // The pause flag belongs to the whole audio listener, not to this fixture. A test that
        // ends without focus would leave later tests paused.
        engine::AudioListener::SetPause(false);
        HubTest::TearDown();
    }

    /// The vendor object's answers; pause, resume and exit are recorded in `vendorCalls`.
    JavaValue Vendor(const JavaCall& call) {
        // A call without arguments gets -1, which matches no state, key or axis used here.
        const int arg = call.args.empty() ? -1 : call.args[0].AsInt();
        // State 1 is the connection and state 4 the version; any other state reads 0.
        if (call.member == "getState") return JavaValue(arg == 1 ? connection : arg == 4 ? version : 0);
        // The answer is inverted from what one might expect: 0 means pressed and 1 means not
        // pressed, as with Android's key actions for down and up.
        if (call.member == "getKeyCode") return JavaValue(pressed.count(arg) ? 0 : 1);
        if (call.member == "getAxisValue") return JavaValue(axes.count(arg) ? axes.at(arg) : 0.0f);
        // Whatever is not a query lands here, so the recorded list shows both which commands were
        // sent and in which order.
        vendorCalls.push_back(call.member);
        return JavaValue();
    }

    /// The hub with the back-end after the phone's own; its events go to `events`. With
    /// `vendor` it holds the stand-in vendor object.
    Moga& MakeMoga(bool vendor = true) {
        VxInput& hub = MakeHub();
        auto& moga = static_cast<Moga&>(hub.AddController(std::make_unique<Moga>()));
        // The vendor object is set before the first frame, so that the first poll can already find
        // the connection.
        if (vendor) moga.SetVendorControllerForTesting(AndroidJavaObject::Existing(kVendorClass));
        events.BindEventsOf(moga);
        return moga;
    }
    /// Connected in the first frame (its "active" taken).
    Moga& MakeConnectedMoga() {
        connection = 1;
        Moga& moga = MakeMoga();
        Frame();
        EXPECT_EQ(events.Take(), Events{"active"});
        return moga;
    }
    /// The keys held by Android key code for the next poll; the events of that frame.
    Events Poll(std::set<int> keys) {
        // The set replaces the previous one, so a key left out counts as released: Poll({kA})
        // followed by Poll({}) is a press and a release.
        pressed = std::move(keys);
        Frame();
        return events.Take();
    }
    std::size_t InfoCount(const std::string& text) const {
        std::size_t count = 0;
        // Each comparison adds 0 or 1, so this counts the messages that are at info level and
        // match the whole text exactly.
        for (const engine::LogMessage& m : log.Messages()) count += m.level == LogLevel::Info && m.text == text;
        return count;
    }

    // The answer to state 1: 0 is disconnected, 1 connected and 2 connecting.
    int connection = 0;
    // The answer to state 4. Only with 1 does the back-end read the stick and the triggers.
    int version = 0;
    // Android key codes currently reported as pressed.
    std::set<int> pressed;
    // Axis values by the vendor's axis number; a number that is absent reads 0.
    std::map<int, float> axes;
    bool windowFocus = true;
    std::vector<std::string> vendorCalls;
    EventLog events;
};

TEST_F(VxControllerMogaAndroidTest, ProcessInputAdvancesTheKeyState) {
    struct Case {
        std::vector<int> before;  // values that lead to the state before
        MogaState stateBefore;
        int value;
        MogaState after;
    };
    using S = MogaState;
    // The regular path is undefined, down, hold, up, undefined. It takes value 0 to go down and
    // then to hold, and value 1 to go from hold to up. Down with 1 falls straight back to
    // undefined without an up, up lasts for one value whatever that is, and an unknown value such
    // as 7 also ends in undefined.
    const std::vector<Case> cases = {
        {{}, S::MOGA_KEY_UNDEFINE, 0, S::MOGA_KEY_DOWN},       {{}, S::MOGA_KEY_UNDEFINE, 1, S::MOGA_KEY_UNDEFINE},
        {{}, S::MOGA_KEY_UNDEFINE, 2, S::MOGA_KEY_UNDEFINE},   {{0}, S::MOGA_KEY_DOWN, 0, S::MOGA_KEY_HOLD},
        {{0}, S::MOGA_KEY_DOWN, 1, S::MOGA_KEY_UNDEFINE},      {{0}, S::MOGA_KEY_DOWN, -1, S::MOGA_KEY_UNDEFINE},
        {{0, 0}, S::MOGA_KEY_HOLD, 0, S::MOGA_KEY_HOLD},       {{0, 0}, S::MOGA_KEY_HOLD, 1, S::MOGA_KEY_UP},
        {{0, 0}, S::MOGA_KEY_HOLD, 7, S::MOGA_KEY_UNDEFINE},   {{0, 0, 1}, S::MOGA_KEY_UP, 0, S::MOGA_KEY_UNDEFINE},
        {{0, 0, 1}, S::MOGA_KEY_UP, 1, S::MOGA_KEY_UNDEFINE},  {{0, 0, 1}, S::MOGA_KEY_UP, 2, S::MOGA_KEY_UNDEFINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << static_cast<int>(c.stateBefore) << " with " << c.value);
        Moga moga;
        for (int value : c.before) moga.ProcessInput(MogaKey::KEYCODE_BUTTON_B, value);
        // Stops the test if the leading values did not produce the expected start state, since the
        // transition checked next would then mean nothing.
        ASSERT_EQ(moga.GetKeyState(MogaKey::KEYCODE_BUTTON_B), c.stateBefore);
        moga.ProcessInput(MogaKey::KEYCODE_BUTTON_B, c.value);
        EXPECT_EQ(moga.GetKeyState(MogaKey::KEYCODE_BUTTON_B), c.after);
        EXPECT_EQ(moga.GetKeyState(MogaKey::KEYCODE_BUTTON_A), S::MOGA_KEY_UNDEFINE) << "another key";
    }
}

TEST_F(VxControllerMogaAndroidTest, ATapNeverReportsUpAndAHeldKeyReportsItForOnePoll) {
    Moga& moga = MakeConnectedMoga();
    // Pressed for one poll: down, then back to undefined without an up (and without onOk).
    EXPECT_TRUE(Poll({kA}).empty());
    EXPECT_TRUE(moga.GetKeyDown(eKey::Action0));
    EXPECT_FALSE(moga.GetKey(eKey::Action0)) << "held only from the second poll";
    EXPECT_TRUE(moga.HasActivity());
    // The value 1 meets a key that is down and not yet held, so it goes to undefined and skips the
    // up state that would have raised the confirm.
    EXPECT_TRUE(Poll({}).empty());
    EXPECT_EQ(moga.GetKeyState(MogaKey::KEYCODE_BUTTON_A), MogaState::MOGA_KEY_UNDEFINE);
    EXPECT_FALSE(moga.HasActivity());

    // Held over two polls, then released: up for that poll only.
    Poll({kA});
    EXPECT_TRUE(Poll({kA}).empty());
    EXPECT_TRUE(moga.GetKey(eKey::Action0));
    EXPECT_TRUE(moga.GetKey(eKey::Action12)) << "Action12 and Action13 read the A button";
    EXPECT_EQ(Poll({}), Events{"ok"});
    EXPECT_TRUE(moga.GetKeyUp(eKey::Action0));
    // Action13 reads the same button as Action0, so it goes up in the same poll.
    EXPECT_TRUE(moga.GetKeyUp(eKey::Action13));
    EXPECT_TRUE(Poll({}).empty());
    EXPECT_FALSE(moga.GetKeyUp(eKey::Action0));
}

TEST_F(VxControllerMogaAndroidTest, HeldKeysReleasedRaiseTheirEvents) {
    struct Case {
        int key;
        eKey action;
        Events released;
    };
    // The rows run through Action0 to Action11. The keys 99, 100, 102 and 103 set their actions
    // but raise no event when released.
    const std::vector<Case> cases = {
        {kA, eKey::Action0, {"ok"}},        {kB, eKey::Action1, {"cancel"}},     {99, eKey::Action2, {}},
        {100, eKey::Action3, {}},           {kStart, eKey::Action4, {"start"}},  {kSelect, eKey::Action5, {"select"}},
        {102, eKey::Action6, {}},           {103, eKey::Action7, {}},            {kUp, eKey::Action8, {"Up"}},
        {kDown, eKey::Action9, {"Down"}},   {kLeft, eKey::Action10, {"Left"}},   {kRight, eKey::Action11, {"Right"}},
    };
    Moga& moga = MakeConnectedMoga();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Poll({c.key});
        EXPECT_TRUE(moga.GetKeyDown(c.action));
        EXPECT_TRUE(Poll({c.key}).empty());
        EXPECT_TRUE(moga.GetKey(c.action));
        EXPECT_EQ(Poll({}), c.released);
        // A fourth poll takes the key from up to undefined. Pressed again while still up, it would
        // go to undefined instead of down.
        Poll({});
    }
    // Several at once: each raises its own, in the fixed order.
    Poll({kA, kLeft, kStart});
    Poll({kA, kLeft, kStart});
    EXPECT_EQ(Poll({}), (Events{"Left", "ok", "start"}));
}

TEST_F(VxControllerMogaAndroidTest, ConnectingAndDisconnecting) {
    // A listed pad gives the hub another back-end to fall back on, which is why the current one
    // reads HID whenever the MOGA is not connected.
    script.SetJoystickNames({"Pad"});
    Moga& moga = MakeMoga();
    VxInput& hub = *VxInput::INSTANCE.Get();
    struct Step {
        int connection;
        Events events;
        bool available;
        const char* current;
    };
    // In sequence: disconnected, connecting, connected, lost, back.
    const std::vector<Step> steps = {
        {0, {}, false, "HID"},         {2, {}, false, "HID"},      {1, {"active"}, true, "MogaAndroid"},
        {1, {}, true, "MogaAndroid"},  {0, {"inactive"}, false, "HID"}, {2, {}, false, "HID"},
        {1, {"active"}, true, "MogaAndroid"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(::testing::Message() << "step " << i << ": connection " << s.connection);
        connection = s.connection;
        Frame();
        EXPECT_EQ(events.Take(), s.events);
        EXPECT_EQ(moga.IsAvailable(), s.available);
        EXPECT_EQ(Current(hub), s.current);
        EXPECT_EQ(VxInput::IsActive(eControllerType::MogaAndroid), s.available);
    }
    EXPECT_EQ(InfoCount("Activating MogaAndroid"), 2u);
    EXPECT_EQ(InfoCount("DeActivating MogaAndroid"), 1u);

    // What the controller held when it went away is let go: no key stays held, no stick
    // stays pushed, no activity stays.
    version = 1;
    axes = {{1, 0.9f}};
    Poll({kA});
    Poll({kA});
    ASSERT_TRUE(moga.GetKey(eKey::Action0));
    connection = 0;
    Frame();
    // The A button was held, yet losing the connection raises no confirm: the keys are cleared
    // without passing through up.
    EXPECT_EQ(events.Take(), Events{"inactive"});
    EXPECT_FALSE(moga.GetKey(eKey::Action0));
    EXPECT_FALSE(moga.GetKeyUp(eKey::Action0));
    EXPECT_FLOAT_EQ(moga.GetAxis(eAxis::Axis0), 0.0f);
    EXPECT_FALSE(moga.HasActivity());
    EXPECT_FALSE(VxInput::GetKey(eKey::Action0));
}

TEST_F(VxControllerMogaAndroidTest, TheProVersionReadsTheStickAndTriggers) {
    // Axes 11 and 14 are set to 0.5 on purpose: that value must turn up in none of the ten
    // results, so Axis2 and Axis3 stay 0.
    axes = {{0, 0.3f}, {1, -0.7f}, {17, 0.4f}, {18, 0.9f}, {11, 0.5f}, {14, 0.5f}};
    Moga& moga = MakeConnectedMoga();
    struct Case {
        int version;
        std::vector<float> values;  // Axis0 to Axis9
    };
    const std::vector<Case> cases = {
        // Axis0 carries the stick's y, Axis1 its x, Axis4 and Axis5 the triggers, Axis6 to Axis9 y again.
        {1, {-0.7f, 0.3f, 0.0f, 0.0f, 0.4f, 0.9f, -0.7f, -0.7f, -0.7f, -0.7f}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        version = c.version;
        // The version is read again at each poll, so changing it on a connected controller takes
        // effect in this frame.
        Poll({});
        for (int a = 0; a < VxControllerBase::kAxisCount; ++a)
            EXPECT_FLOAT_EQ(moga.GetAxis(static_cast<eAxis>(a)), c.values[static_cast<std::size_t>(a)]) << "axis " << a;
        EXPECT_FALSE(moga.HasAxisActivity()) << "axes never count";
        // With version 1 the stick at x 0.3 and y -0.7 counts as right and up on the d-pad, and
        // those keys are the activity.
        EXPECT_EQ(moga.HasActivity(), c.version == 1) << "only as the d-pad the stick stands for";
    }
}

TEST_F(VxControllerMogaAndroidTest, TheStickStandsForTheDpadFromPointTwo) {
    struct Case {
        float x, y;
        std::set<int> dpad;  // what the vendor reports of the d-pad
        std::set<eKey> down;
    };
    // The threshold is inclusive and each direction pair is decided by itself. At x 0.2 the stick
    // gives right and overrides the vendor's left; at 0.19 the vendor's left stands. Negative y is
    // up, so y -0.2 overrides the vendor's down.
    const std::vector<Case> cases = {
        {-0.2f, 0.0f, {}, {eKey::Action10}},
        {0.2f, 0.0f, {kLeft}, {eKey::Action11}},
        {0.19f, 0.0f, {kLeft}, {eKey::Action10}},
        {-0.19f, 0.0f, {}, {}},
        {0.0f, -0.2f, {kDown}, {eKey::Action8}},
        {0.0f, 0.5f, {}, {eKey::Action9}},
        {0.0f, 0.1f, {kUp, kRight}, {eKey::Action8, eKey::Action11}},
        {-0.9f, 0.9f, {kUp, kRight}, {eKey::Action10, eKey::Action9}},
    };
    version = 1;
    Moga& moga = MakeConnectedMoga();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " y " << c.y);
        axes = {{0, c.x}, {1, c.y}};
        Poll(c.dpad);
        std::set<eKey> down;
        for (eKey key : {eKey::Action8, eKey::Action9, eKey::Action10, eKey::Action11})
            if (moga.GetKeyDown(key)) down.insert(key);
        EXPECT_EQ(down, c.down);
        EXPECT_EQ(moga.HasActivity(), !c.down.empty());
        axes.clear();
        // With the stick centred and no d-pad key, this poll brings the keys back to undefined, so
        // a direction hit in the next row reads as down and not as hold.
        Poll({});
    }
}

TEST_F(VxControllerMogaAndroidTest, AFocusChangePausesTheSoundsAndIsRaised) {
    MakeMoga(false);
    EXPECT_EQ(InfoCount("VxControllerMogaAndroid Initialized!"), 1u);
    struct Step {
        bool focus;
        Events events;
        bool paused;
    };
    // Only a change raises an event: the second frame without focus is silent, and the sounds stay
    // paused until the focus returns.
    const std::vector<Step> steps = {
        {true, {}, false}, {false, {"focus 0"}, true}, {false, {}, true}, {true, {"focus 1"}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.focus);
        windowFocus = s.focus;
        Frame();
        EXPECT_EQ(events.Take(), s.events);
        EXPECT_EQ(engine::AudioListener::Pause(), s.paused);
    }
    EXPECT_EQ(InfoCount("Focus State has Changed -> False"), 1u);
    EXPECT_EQ(InfoCount("Focus State has Changed -> True"), 1u);

    // A window without focus at creation: the first frame with it is a change.
    engine::Runtime::Get().Reset();
    // Set before the back-end is created, because the focus found at creation is what later frames
    // are compared with. The first frame therefore sees no change.
    windowFocus = false;
    MakeMoga(false);
    Frame();
    EXPECT_TRUE(events.Take().empty());
    windowFocus = true;
    Frame();
    EXPECT_EQ(events.Take(), Events{"focus 1"});
}

TEST_F(VxControllerMogaAndroidTest, TheVendorObjectPausesResumesAndExits) {
    Moga& moga = MakeConnectedMoga();
    moga.OnApplicationFocus(false);
    moga.OnApplicationFocus(true);
    moga.pauseController();
    moga.resumeController();
    // Losing and regaining focus sends the same pair of calls as pausing and resuming directly.
    // Connecting and polling have added nothing to the list.
    EXPECT_EQ(vendorCalls, (std::vector<std::string>{"onPause", "onResume", "onPause", "onResume"}));
    vendorCalls.clear();
    moga.Shutdown();
    EXPECT_EQ(vendorCalls, std::vector<std::string>{"exit"});
    EXPECT_FALSE(moga.PollMogaInput()) << "dropped";
    moga.resumeController();
    // A second shutdown must not send exit again, since the first one has already let the vendor
    // object go.
    moga.Shutdown();
    EXPECT_EQ(vendorCalls, std::vector<std::string>{"exit"}) << "nothing to call any more";

    // The vendor object exits with its back-end.
    vendorCalls.clear();
    {
        // This one is never added to a hub, so the exit recorded after the block can only come
        // from its destruction.
        Moga other;
        other.SetVendorControllerForTesting(AndroidJavaObject::Existing(kVendorClass));
    }
    EXPECT_EQ(vendorCalls, std::vector<std::string>{"exit"});
}

TEST_F(VxControllerMogaAndroidTest, WithoutAVendorObjectItNeverConnectsButEscapeGoesBack) {
    // The answer would be connected, but there is no vendor object to ask, so the value must have
    // no effect.
    connection = 1;
    Moga& moga = MakeMoga(false);
    Frames(3);
    EXPECT_FALSE(moga.IsAvailable());
    EXPECT_FALSE(moga.PollMogaInput());
    EXPECT_TRUE(events.Take().empty());
    Tap(KeyCode::Escape);
    EXPECT_EQ(events.Take(), Events{"back"});
    EXPECT_EQ(InfoCount("Activating MogaAndroid"), 0u);
    // A missing vendor object is an ordinary situation and must not fill the log with warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);

    // Connected, the Escape key is not its back key.
    engine::Runtime::Get().Reset();
    MakeConnectedMoga();
    Tap(KeyCode::Escape);
    EXPECT_TRUE(events.Take().empty());
}

TEST_F(VxControllerMogaAndroidTest, WithoutAnActivityTheWindowCountsAsFocused) {
    // Taken away before the back-end is created, since the focus is already read at that point.
    // With nobody to ask, it counts as focused and the sounds keep playing.
    engine::JavaBridge::Unregister(VxControllerBase::c_playerClassName);
    Moga& moga = MakeMoga(false);
    Frames(2);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_FALSE(engine::AudioListener::Pause());
    EXPECT_EQ(moga.Name(), "MogaAndroid");
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(VxControllerMogaAndroidTest, TheHubCreatesNeitherDormantBackEnd) {
    const std::vector<std::pair<std::string, std::string>> devices = {{"Pixel 7", "Google"}, {"AFTB", "Amazon"}};
    for (const auto& [model, maker] : devices) {
        SCOPED_TRACE(model);
        engine::Runtime::Get().Reset();
        VxPlugin::test_support::UseAndroidDevice(model, maker, false);
        // With a pad listed, the absence of both back-ends cannot be put down to there being no
        // controller.
        script.SetJoystickNames({"Pad"});
        VxInput& hub = MakeHub();
        Frame();
        for (const auto& controller : hub.Controllers()) {
            // The cast looks at the concrete class, so neither back-end could slip in under
            // another reported type.
            EXPECT_EQ(dynamic_cast<VxControllerJoystick*>(controller.get()), nullptr);
            EXPECT_EQ(dynamic_cast<Moga*>(controller.get()), nullptr);
        }
        EXPECT_EQ(hub.GetController(eControllerType::MogaAndroid), nullptr);
    }
}

} // namespace input_test::moga_test
