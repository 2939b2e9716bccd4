/*
 * Drives the joystick back-end with scripted joystick names, axes and keys and checks the events,
 * axis values and key states that come out. The fixture adds the joystick to a phone's hub and
 * binds its events to the shared log. Each frame lets the hub poll; taking the log shows what was
 * raised since the last take and leaves it empty for the next check. Connection, navigation and
 * button events are tested through the hub, while the axis test reads a joystick that belongs to
 * no hub.
 */
#include "input/VxControllerJoystick.h"

#include "input/tests/PadTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace input_test {

/// The older joystick added to a phone's hub (after its HID back-end), with its own events
/// going to `events`.
class VxControllerJoystickTest : public PadTest {
protected:
    VxControllerJoystick& AddJoystick(VxInput& hub) {
        // The cast relies on AddController returning the very object it was handed, so the
        // concrete type is known here.
        auto& joystick = static_cast<VxControllerJoystick&>(hub.AddController(std::make_unique<VxControllerJoystick>()));
        events.BindEventsOf(joystick);
        return joystick;
    }
    /// A pad listed before start; the joystick connects in the first frame.
    VxControllerJoystick& MakeConnectedJoystick() {
        // The name has to be listed before the first frame, because that frame holds the first
        // connection poll. Listed later, the joystick would stay disconnected until the next poll.
        script.SetJoystickNames({"Pad"});
        VxInput& hub = MakeHub();
        VxControllerJoystick& joystick = AddJoystick(hub);
        Frame();
        EXPECT_EQ(events.Take(), Events{"active"});
        EXPECT_EQ(Current(hub), "Joystick");
        return joystick;
    }
};

TEST_F(VxControllerJoystickTest, AxesAreStickPlusSecondPairClamped) {
    struct Case {
        AxisValues axes;
        float axis0, axis1, axis2, axis3;
    };
    // Axis0 and Axis1 are sums clamped to -1..1, while Axis2 and Axis3 carry the second pair
    // alone: 0.8 + 0.8 = 1.6 gives 1.0 on Axis0 and 0.8 on Axis2, and 0.3 - 0.1 gives 0.2. The
    // last row moves axes that must reach none of the four.
    const std::vector<Case> cases = {
        {{{"Horizontal", 0.8f}, {"Horizontal2", 0.8f}}, 1.0f, 0.0f, 0.8f, 0.0f},
        {{{"Horizontal", -0.9f}, {"Horizontal2", -0.3f}}, -1.0f, 0.0f, -0.3f, 0.0f},
        {{{"Horizontal", 0.3f}, {"Horizontal2", -0.1f}}, 0.2f, 0.0f, -0.1f, 0.0f},
        {{{"Vertical", 0.5f}, {"Vertical2", 0.8f}}, 0.0f, 1.0f, 0.0f, 0.8f},
        {{{"Vertical", -0.2f}, {"Vertical2", 0.0f}}, 0.0f, -0.2f, 0.0f, 0.0f},
        {{{"Horizontal3", 1.0f}, {"5th_Axis", 1.0f}, {"6th_Axis", 1.0f}}, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    const VxControllerJoystick joystick;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.axes[0].first << " " << c.axes[0].second);
        // A row names only the axes it moves, so every axis used in the table is zeroed first and
        // no row depends on the one before it.
        for (const char* name : {"Horizontal", "Vertical", "Horizontal2", "Vertical2", "Horizontal3", "5th_Axis",
                                 "6th_Axis"})
            script.SetAxis(name, 0.0f);
        AxesFrame(c.axes);
        EXPECT_FLOAT_EQ(joystick.GetAxis(eAxis::Axis0), c.axis0);
        EXPECT_FLOAT_EQ(joystick.GetAxis(eAxis::Axis1), c.axis1);
        EXPECT_FLOAT_EQ(joystick.GetAxis(eAxis::Axis2), c.axis2);
        EXPECT_FLOAT_EQ(joystick.GetAxis(eAxis::Axis3), c.axis3);
    }
}

TEST_F(VxControllerJoystickTest, AvailableWhileListedButConnectedOnlyAtThePolls) {
    VxInput& hub = MakeHub();
    VxControllerJoystick& joystick = AddJoystick(hub);
    EXPECT_EQ(joystick.Name(), "Joystick");
    EXPECT_EQ(joystick.Type(), eControllerType::Joystick);
    EXPECT_FALSE(joystick.IsUIDependant());
    Frame();
    EXPECT_FALSE(joystick.IsAvailable());

    // Plugged in after the first poll: available at once, connected at the next poll.
    script.SetJoystickNames({""});
    Frame();
    EXPECT_TRUE(joystick.IsAvailable()) << "an empty name counts";
    Tap(KeyCode::JoystickButton0);
    EXPECT_TRUE(events.Take().empty()) << "not connected before the next poll";
    // The first poll fell in frame 1. Counting a press frame and a release frame for the tap,
    // these 117 bring the total to 121, which is 120 frames after that poll.
    Frames(117);
    EXPECT_EQ(events.Take(), Events{"active"});
    EXPECT_EQ(Current(hub), "Joystick");

    // Unplugged: unavailable at once, so no activity; still connected until the next poll.
    script.SetJoystickNames({});
    script.PressKey(KeyCode::JoystickButton0);
    Frame();
    EXPECT_FALSE(joystick.IsAvailable());
    EXPECT_FALSE(joystick.HasActivity());
    script.ReleaseKey(KeyCode::JoystickButton0);
    Frame();
    // The release still confirms although the joystick is no longer listed: events follow the
    // connection found at the last poll, availability follows the current list.
    EXPECT_EQ(events.Take(), Events{"ok"});
    Frames(120);
    Tap(KeyCode::JoystickButton0);
    EXPECT_TRUE(events.Take().empty()) << "disconnected; no inactive event either";
    EXPECT_FALSE(VxInput::IsActive(eControllerType::Joystick));
}

TEST_F(VxControllerJoystickTest, NavigatesPastTheDeadZoneOncePerPush) {
    struct Case {
        const char* name;
        AxisValues axes;
        Events events;
    };
    // The bound is exclusive: -0.5 raises nothing and -0.51 raises Left. Horizontal2 feeds both
    // Axis0 and Axis2, yet one push must count once. In a diagonal the horizontal event comes
    // before the vertical one.
    const std::vector<Case> cases = {
        {"stick at the dead zone", {{"Horizontal", -0.5f}}, {}},
        {"stick just past it", {{"Horizontal", -0.51f}}, {"Left"}},
        {"stick right", {{"Horizontal", 0.6f}}, {"Right"}},
        {"up is +1", {{"Vertical", 0.6f}}, {"Up"}},
        {"down", {{"Vertical", -0.6f}}, {"Down"}},
        {"the d-pad moves two axes, one event", {{"Horizontal2", -1.0f}}, {"Left"}},
        {"d-pad up", {{"Vertical2", 1.0f}}, {"Up"}},
        {"diagonal", {{"Horizontal2", 1.0f}, {"Vertical2", -1.0f}}, {"Right", "Down"}},
        {"other pads' d-pad axes", {{"Horizontal3", -1.0f}, {"5th_Axis", -1.0f}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting over for each row keeps the push still held at the end of one row from
        // influencing the next.
        engine::Runtime::Get().Reset();
        MakeConnectedJoystick();
        EXPECT_EQ(AxesFrame(c.axes), c.events);
        EXPECT_TRUE(AxesFrame(c.axes).empty()) << "held";
    }
}

TEST_F(VxControllerJoystickTest, ButtonsConfirmCancelAndPause) {
    struct Case {
        std::vector<KeyCode> keys;
        Events released;
    };
    // When both buttons are let go in the same frame, confirm wins and cancel is dropped. Escape,
    // Pause and Return must raise nothing from this back-end.
    const std::vector<Case> cases = {
        {{KeyCode::JoystickButton0}, {"ok"}},
        {{KeyCode::JoystickButton1}, {"cancel"}},
        {{KeyCode::JoystickButton0, KeyCode::JoystickButton1}, {"ok"}},
        {{KeyCode::JoystickButton7}, {"start"}},
        {{KeyCode::Escape}, {}},
        {{KeyCode::Pause}, {}},
        {{KeyCode::Return}, {}},
    };
    MakeConnectedJoystick();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.keys[0]));
        for (KeyCode key : c.keys) script.PressKey(key);
        Frame();
        EXPECT_TRUE(events.Take().empty()) << "the press raises nothing";
        for (KeyCode key : c.keys) script.ReleaseKey(key);
        Frame();
        EXPECT_EQ(events.Take(), c.released);
    }
}

TEST_F(VxControllerJoystickTest, TheFireTvButtonMap) {
    struct Case {
        KeyCode key;
        std::vector<eKey> actions;
    };
    // Buttons 0 and 5 share Action0, and 1 and 4 share Action1. An empty list means that the key
    // sets no action and is no activity either.
    const std::vector<Case> cases = {
        {KeyCode::JoystickButton0, {eKey::Action0}}, {KeyCode::JoystickButton5, {eKey::Action0}},
        {KeyCode::JoystickButton1, {eKey::Action1}}, {KeyCode::JoystickButton4, {eKey::Action1}},
        {KeyCode::JoystickButton2, {eKey::Action2}}, {KeyCode::JoystickButton3, {eKey::Action3}},
        {KeyCode::JoystickButton7, {eKey::Action4}}, {KeyCode::JoystickButton6, {}},
        {KeyCode::JoystickButton8, {}},              {KeyCode::Pause, {}},
    };
    VxControllerJoystick& joystick = MakeConnectedJoystick();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        script.PressKey(c.key);
        Frame();
        std::vector<eKey> held, down;
        // The whole key range is scanned, so a button that also sets an unexpected action fails
        // the row. The lists come out in ascending eKey order.
        for (int k = 0; k < VxControllerBase::kKeyCount; ++k) {
            if (joystick.GetKey(static_cast<eKey>(k))) held.push_back(static_cast<eKey>(k));
            if (joystick.GetKeyDown(static_cast<eKey>(k))) down.push_back(static_cast<eKey>(k));
        }
        EXPECT_EQ(held, c.actions);
        EXPECT_EQ(down, c.actions);
        EXPECT_EQ(joystick.HasActivity(), !c.actions.empty()) << "a mapped press";
        script.ReleaseKey(c.key);
        Frame();
        for (eKey k : c.actions) EXPECT_TRUE(joystick.GetKeyUp(k));
        events.Take();
    }
}

} // namespace input_test
