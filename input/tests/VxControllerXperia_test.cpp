/*
 * Drives the Xperia keypad back-end through a scripted Java bridge and checks what the hub makes
 * of it. A test sets `navigationHidden`, runs a frame, and the back-end reads the value through
 * activity, resources and configuration. The outcome is then seen in the event log, the back-end's
 * availability and the hub's touch block. In these tests the value 1 means the keypad is out and 2
 * means it is in. The fixture also counts the configuration calls, so a test can prove that the
 * bridge was left alone.
 */
#include "input/VxControllerXperia.h"

#include "foundation/store/PlayerPrefsExt.h"
#include "input/tests/HubTest.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/bridge/JavaCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace input_test {

using engine::AndroidJavaObject;
using engine::JavaCall;
using engine::JavaCallKind;
using engine::JavaValue;

/// An Xperia Play on a stand-in bridge: the activity, its resources and configuration, whose
/// "navigationHidden" reads `navigationHidden`.
class VxControllerXperiaTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        RegisterCurrentActivity("android.app.Activity");
        // Each handler answers just the one member that leads to the next object and returns an
        // empty value for the rest, so the chain works only if the back-end asks for the right
        // names in the right order.
        engine::JavaBridge::Register("android.app.Activity", [](const JavaCall& call) {
            return call.member == "getResources" ? JavaValue(AndroidJavaObject::Existing("android.content.res.Resources"))
                                                 : JavaValue();
        });
        engine::JavaBridge::Register("android.content.res.Resources", [](const JavaCall& call) {
            return call.member == "getConfiguration"
                       ? JavaValue(AndroidJavaObject::Existing("android.content.res.Configuration"))
                       : JavaValue();
        });
        // Captures the fixture, so a test changes the answer by assigning the field between
        // frames. The counter goes up for any call on this object, even one that gets an empty
        // value; a count of zero therefore means it was never reached.
        engine::JavaBridge::Register("android.content.res.Configuration", [this](const JavaCall& call) {
            ++configurationReads;
            return call.kind == JavaCallKind::Get && call.member == "navigationHidden" ? JavaValue(navigationHidden)
                                                                                       : JavaValue();
        });
    }

    /// The hub of a device with this model text, its keypad slid in, and its events bound.
    VxInput& MakeXperiaHub(const std::string& model = "Sony Ericsson R800i") {
        // The model must be in place before the hub is made, because the hub picks its back-ends
        // once, at creation. The events are bound last, since a binding reaches only the back-ends
        // the hub already holds.
        script.SetDeviceModel(model);
        Frame();
        VxInput& hub = MakeHub();
        events.BindBackEndEvents();
        return hub;
    }
    /// The keypad's configuration value for the next frame; the events of that frame.
    Events KeypadFrame(int value) {
        // Assigned before the frame so that this frame's update sees it. Take also empties the
        // log, so each call returns the events of its own frame.
        navigationHidden = value;
        Frame();
        return events.Take();
    }

    // Starts as "in", so a new hub raises no "active" until a test sets 1.
    int navigationHidden = 2;
    int configurationReads = 0;
    EventLog events;
};

TEST_F(VxControllerXperiaTest, CreationSavesTheModelTestAndLogsTheTouchPad) {
    script.SetSecondarySurface(true, 966, 360);
    VxInput& hub = MakeXperiaHub();
    ASSERT_EQ(Names(hub), std::vector<std::string>{"Xperia"});
    // The fallback of -1 tells a key that was never saved from a saved 0 or 1.
    EXPECT_EQ(PlayerPrefsExt::GetInt(std::string(VxControllerXperia::c_prefsKey), -1), 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "This is SonyEricssonDevice!"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Secondary touch: True Width: 966 Height: 360"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);

    // Another device: the test is saved as 0 and the keypad is never read.
    engine::Runtime::Get().Reset();
    // Cleared so that the check for a missing line below covers the second controller alone.
    log.Clear();
    // Built without a hub: the constructor alone saves the model test and logs the touch pad.
    // After the reset there is neither an Xperia model nor a secondary surface, hence 0 and
    // "False".
    VxControllerXperia other;
    EXPECT_EQ(PlayerPrefsExt::GetInt(std::string(VxControllerXperia::c_prefsKey), -1), 0);
    EXPECT_FALSE(log.Has(LogLevel::Info, "This is SonyEricssonDevice!"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Secondary touch: False Width: 0 Height: 0"));
    // On an Xperia this value would bring the keypad out. Here the count stays 0, so the model
    // test has to stop the update before any bridge call.
    navigationHidden = 1;
    configurationReads = 0;
    Frame();
    other.Update();
    EXPECT_FALSE(other.IsAvailable());
    EXPECT_EQ(configurationReads, 0);
}

TEST_F(VxControllerXperiaTest, TheKeypadFollowsTheConfigurationValue) {
    struct Step {
        int value;
        Events events;
        bool visible;
        bool touchBlocked;
    };
    // In sequence: out, in, and a value that hides it silently (the touch block stays).
    const std::vector<Step> steps = {
        {2, {}, false, false},         {1, {"active"}, true, true}, {1, {}, true, true},
        {2, {"inactive"}, false, false}, {2, {}, false, false},     {1, {"active"}, true, true},
        {0, {}, false, true},           {1, {"active"}, true, true}, {3, {}, false, true},
    };
    VxInput& hub = MakeXperiaHub();
    const VxControllerBase& keypad = *hub.Controllers()[0];
    // Each step depends on the state left by the one before, so the rows can't be reordered or run
    // alone.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(::testing::Message() << "step " << i << ": value " << s.value);
        EXPECT_EQ(KeypadFrame(s.value), s.events);
        EXPECT_EQ(keypad.IsAvailable(), s.visible);
        EXPECT_EQ(hub.TouchBlocked(), s.touchBlocked);
        EXPECT_EQ(VxInput::IsActive(eControllerType::Xperia), s.visible);
    }
    EXPECT_EQ(Current(hub), "Xperia") << "no other back-end to hand over to";
    std::size_t activating = 0, deactivating = 0;
    for (const engine::LogMessage& m : log.Messages()) {
        activating += m.text == "Activating Xperia";
        deactivating += m.text == "DeActivating Xperia";
    }
    // Counting from step 0, the keypad comes out at steps 1, 5 and 7 and is put away by a 2 at
    // step 3. The values 0 and 3 at steps 6 and 8 hide it without a "DeActivating" line.
    EXPECT_EQ(activating, 3u);
    EXPECT_EQ(deactivating, 1u);
}

TEST_F(VxControllerXperiaTest, KeypadReleasesNavigateAndConfirmWhileItIsOut) {
    struct Case {
        KeyCode key;
        Events out, in;
    };
    // Escape is the one key that also works with the keypad in. JoystickButton2 raises no event in
    // either state but still counts as activity while the keypad is out.
    const std::vector<Case> cases = {
        {KeyCode::LeftArrow, {"Left"}, {}},         {KeyCode::RightArrow, {"Right"}, {}},
        {KeyCode::UpArrow, {"Up"}, {}},             {KeyCode::DownArrow, {"Down"}, {}},
        {KeyCode::JoystickButton0, {"ok"}, {}},     {KeyCode::RightShift, {"ok"}, {}},
        {KeyCode::JoystickButton1, {"cancel"}, {}}, {KeyCode::LeftShift, {"cancel"}, {}},
        {KeyCode::Return, {"start"}, {}},           {KeyCode::Menu, {"menu"}, {}},
        {KeyCode::Escape, {"back"}, {"back"}},      {KeyCode::JoystickButton2, {}, {}},
    };
    VxInput& hub = MakeXperiaHub();
    for (bool out : {true, false}) {
        // Out has to come first: "inactive" is raised only when a keypad that was out goes in, so
        // the opposite order would fail on the first expectation.
        EXPECT_EQ(KeypadFrame(out ? 1 : 2), out ? Events{"active"} : Events{"inactive"});
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (out ? "out, key " : "in, key ") << static_cast<int>(c.key));
            script.PressKey(c.key);
            Frame();
            EXPECT_TRUE(events.Take().empty()) << "the press raises nothing";
            EXPECT_EQ(hub.Controllers()[0]->HasActivity(), out) << "a held key while the keypad is out";
            script.ReleaseKey(c.key);
            Frame();
            EXPECT_EQ(events.Take(), out ? c.out : c.in);
        }
    }
}

TEST_F(VxControllerXperiaTest, TheKeyMap) {
    struct Case {
        eKey key;
        std::vector<KeyCode> keys;
    };
    const std::vector<Case> cases = {
        {eKey::Action0, {KeyCode::JoystickButton0, KeyCode::RightShift}},
        {eKey::Action1, {KeyCode::JoystickButton1, KeyCode::LeftShift}},
        {eKey::Action2, {KeyCode::JoystickButton2}},
        {eKey::Action3, {KeyCode::JoystickButton3}},
        {eKey::Action4, {KeyCode::Return}},
        {eKey::Action5, {KeyCode::LeftArrow}},
        {eKey::Action6, {KeyCode::RightArrow}},
        {eKey::Action7, {}},
        {eKey::Action8, {KeyCode::UpArrow}},
        {eKey::Action9, {KeyCode::DownArrow}},
        {eKey::Action10, {}},
        {eKey::Action11, {}},
        {eKey::Action12, {KeyCode::Menu}},
        {eKey::Action13, {KeyCode::Escape}},
    };
    // Never updated, so it counts as in; the key queries below answer all the same, as they don't
    // depend on the keypad's position.
    const VxControllerXperia keypad;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // Keys are pressed one at a time, which shows that either key of a two-key action is
        // enough. The frame after each press and release is what turns it into a down or up edge.
        for (KeyCode key : c.keys) {
            script.PressKey(key);
            Frame();
            EXPECT_TRUE(keypad.GetKey(c.key));
            EXPECT_TRUE(keypad.GetKeyDown(c.key));
            script.ReleaseKey(key);
            Frame();
            EXPECT_TRUE(keypad.GetKeyUp(c.key));
        }
    }
    // An action without keys reads nothing whatever is held.
    for (KeyCode key : {KeyCode::JoystickButton7, KeyCode::JoystickButton10, KeyCode::JoystickButton11,
                        KeyCode::Space, KeyCode::Return})
        script.PressKey(key);
    // Return is among the held keys although Action4 owns it, so an action with an empty list is
    // shown not to pick up another action's key.
    Frame();
    for (eKey key : {eKey::Action7, eKey::Action10, eKey::Action11}) {
        EXPECT_FALSE(keypad.GetKey(key));
        EXPECT_FALSE(keypad.GetKeyDown(key));
    }
    EXPECT_TRUE(keypad.HasKeyActivity()) << "any held key";
    EXPECT_FALSE(keypad.HasActivity()) << "the keypad is in";
}

TEST_F(VxControllerXperiaTest, WithoutAnActivityTheKeypadIsNeverOut) {
    // SetUp registered the activity; taking the player class away before the hub is made breaks
    // the bridge chain at its first link.
    engine::JavaBridge::Unregister(VxControllerXperia::c_playerClassName);
    VxInput& hub = MakeXperiaHub();
    EXPECT_TRUE(KeypadFrame(1).empty());
    EXPECT_FALSE(hub.Controllers()[0]->IsAvailable());
    // The value 1 was never seen, because the chain stops before the configuration object. Escape
    // still raises "back", as it does with the keypad in, and the missing activity is not logged
    // as an error.
    EXPECT_EQ(configurationReads, 0);
    Tap(KeyCode::Escape);
    EXPECT_EQ(events.Take(), Events{"back"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace input_test
