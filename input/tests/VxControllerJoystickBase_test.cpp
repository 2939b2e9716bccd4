/*
 * Checks what the HID and Fire TV pads have in common, mostly by running the same cases on both
 * and comparing with a separate expected column where they differ. The axis tests drive the state
 * machine directly, with no hub or frames. The others build a hub, script keys, axes or the
 * joystick list, run frames and read the events or the controller. Connection comes first in
 * these: a pad is found by a poll of the joystick list, and without it little more than the back
 * key works.
 */
#include "input/VxControllerJoystickBase.h"

#include "input/VxControllerAmazon.h"
#include "input/VxControllerHIDJoystick.h"
#include "input/tests/PadTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace input_test {

using State = VxControllerJoystickBase::eJoyStickAxisState;

// The smallest positive float, a subnormal. Small multiples of it are exact, so the near-zero
// limit can be tested on both sides.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// Gives failure messages and traces a readable state instead of a number. The "?" is for a value
// outside the four states.
const char* StateName(State s) {
    switch (s) {
    case State::AXIS_UP: return "AXIS_UP";
    case State::AXIS_HOLD: return "AXIS_HOLD";
    case State::AXIS_DOWN: return "AXIS_DOWN";
    case State::AXIS_UNDEFINE: return "AXIS_UNDEFINE";
    }
    return "?";
}

using VxControllerJoystickBaseTest = PadTest;

// Runs one step of the state machine from each state. Past the dead zone an axis goes
// AXIS_UNDEFINE, AXIS_DOWN, AXIS_HOLD and stays there. AXIS_UP lasts one step and leads to
// AXIS_UNDEFINE whatever the value.
TEST_F(VxControllerJoystickBaseTest, TheAxisEdgeTable) {
    struct Row {
        State before;
        float value;
        State after;
        float deadZone = 0.5f;
    };
    // AXIS_UP is reached only from AXIS_HOLD, and only when the value is practically 0: 7 * kTiny
    // counts, 8 * kTiny does not. A hold that eases to 0.3, or a press that lasted one step, ends
    // in AXIS_UNDEFINE without an up edge. NaN fails both comparisons, so it counts neither as
    // pushed nor as zero.
    const std::vector<Row> rows = {
        {State::AXIS_UNDEFINE, 0.6f, State::AXIS_DOWN},
        {State::AXIS_UNDEFINE, -0.6f, State::AXIS_DOWN},
        {State::AXIS_UNDEFINE, 0.5f, State::AXIS_UNDEFINE}, // at the dead zone is inside it
        {State::AXIS_UNDEFINE, 0.0f, State::AXIS_UNDEFINE},
        {State::AXIS_UNDEFINE, 0.3f, State::AXIS_UNDEFINE},
        {State::AXIS_UNDEFINE, 0.3f, State::AXIS_DOWN, 0.2f},
        {State::AXIS_UNDEFINE, kNaN, State::AXIS_UNDEFINE},
        {State::AXIS_DOWN, 0.6f, State::AXIS_HOLD},
        {State::AXIS_DOWN, -0.51f, State::AXIS_HOLD},
        {State::AXIS_DOWN, 0.0f, State::AXIS_UNDEFINE},
        {State::AXIS_DOWN, 0.3f, State::AXIS_UNDEFINE},
        {State::AXIS_HOLD, 0.6f, State::AXIS_HOLD},
        {State::AXIS_HOLD, -1.0f, State::AXIS_HOLD},
        {State::AXIS_HOLD, 0.0f, State::AXIS_UP},
        {State::AXIS_HOLD, -0.0f, State::AXIS_UP},
        // Near zero: closer to 0 than eight times the smallest positive float.
        {State::AXIS_HOLD, 7.0f * kTiny, State::AXIS_UP},
        {State::AXIS_HOLD, -7.0f * kTiny, State::AXIS_UP},
        {State::AXIS_HOLD, 8.0f * kTiny, State::AXIS_UNDEFINE},
        {State::AXIS_HOLD, std::numeric_limits<float>::min(), State::AXIS_UNDEFINE},
        {State::AXIS_HOLD, 0.3f, State::AXIS_UNDEFINE},
        {State::AXIS_HOLD, 0.5f, State::AXIS_UNDEFINE},
        {State::AXIS_HOLD, kNaN, State::AXIS_UNDEFINE},
        {State::AXIS_UP, 0.6f, State::AXIS_UNDEFINE},
        {State::AXIS_UP, 0.0f, State::AXIS_UNDEFINE},
        {State::AXIS_UP, 0.3f, State::AXIS_UNDEFINE},
    };
    // From the starting AXIS_UNDEFINE, the values that lead to each state.
    const auto leadTo = [](State s) -> std::vector<float> {
        switch (s) {
        case State::AXIS_UNDEFINE: return {};
        case State::AXIS_DOWN: return {1.0f};
        case State::AXIS_HOLD: return {1.0f, 1.0f};
        case State::AXIS_UP: return {1.0f, 1.0f, 0.0f};
        }
        return {};
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << StateName(row.before) << ", " << row.value << " (dead zone "
                                          << row.deadZone << ")");
        VxControllerHIDJoystick pad;
        ASSERT_EQ(pad.AxisState(eAxis::Axis0), State::AXIS_UNDEFINE);
        // The lead-in uses the usual 0.5, so a row's own dead zone applies to the tested step
        // alone.
        for (float v : leadTo(row.before)) pad.ProcessAxisInput(eAxis::Axis0, v, 0.5f);
        ASSERT_EQ(pad.AxisState(eAxis::Axis0), row.before);
        pad.ProcessAxisInput(eAxis::Axis0, row.value, row.deadZone);
        EXPECT_STREQ(StateName(pad.AxisState(eAxis::Axis0)), StateName(row.after));
        // The three queries are views of the one state, so at most one is true, and in
        // AXIS_UNDEFINE none is.
        EXPECT_EQ(pad.GetAxisKeyDown(eAxis::Axis0), row.after == State::AXIS_DOWN);
        EXPECT_EQ(pad.GetAxisKey(eAxis::Axis0), row.after == State::AXIS_HOLD);
        EXPECT_EQ(pad.GetAxisKeyUp(eAxis::Axis0), row.after == State::AXIS_UP);
        EXPECT_EQ(pad.AxisState(eAxis::Axis1), State::AXIS_UNDEFINE) << "each axis has its own state";
    }
}

TEST_F(VxControllerJoystickBaseTest, AxesThatNavigateStartUndefinedTheOthersUp) {
    const VxControllerHIDJoystick hid;
    const VxControllerAmazon fireTV;
    for (int i = 0; i < VxControllerBase::kAxisCount; ++i) {
        SCOPED_TRACE(i);
        const auto axis = static_cast<eAxis>(i);
        // The starting state shows which axes navigate: the HID pad folds its d-pad into Axis0 and
        // Axis1, while the Fire TV pad also watches its d-pad on Axis4 and Axis5.
        EXPECT_EQ(hid.AxisState(axis), i <= 1 ? State::AXIS_UNDEFINE : State::AXIS_UP);
        EXPECT_EQ(fireTV.AxisState(axis), i <= 1 || i == 4 || i == 5 ? State::AXIS_UNDEFINE : State::AXIS_UP);
    }
}

TEST_F(VxControllerJoystickBaseTest, TheJoystickListIsPolledInTheFirstUpdateThenEvery120th) {
    struct Case {
        const char* name;
        int framesBeforeTheHub;
        std::optional<std::vector<std::string>> namesAtStart;
        int plugAt;   // hub frame whose input update first lists a pad (0: none)
        int unplugAt; // hub frame whose input update lists none again (0: never)
        std::vector<std::pair<int, bool>> changes; // (hub frame, available after it)
    };
    const std::vector<std::string> pad = {"Pad"};
    // Polls fall in hub frames 1, 121 and 241. A pad plugged in frame 2 is therefore seen in frame
    // 121, and one plugged in frame 122 waits until 241. A joystick with an empty name still
    // counts, as it is the list's length that matters. After 50 earlier frames the second poll is
    // still in hub frame 121; counted from the platform's start it would fall in hub frame 71.
    const std::vector<Case> cases = {
        {"plugged before start", 0, pad, 0, 0, {{1, true}}},
        {"a pad without a name", 0, std::vector<std::string>{""}, 0, 0, {{1, true}}},
        {"plugged in the second frame", 0, std::nullopt, 2, 0, {{121, true}}},
        {"plugged for a poll frame", 0, std::nullopt, 121, 0, {{121, true}}},
        {"plugged just after a poll", 0, std::nullopt, 122, 0, {{241, true}}},
        {"unplugged", 0, pad, 0, 2, {{1, true}, {121, false}}},
        {"unplugged for a poll frame", 0, pad, 0, 241, {{1, true}, {241, false}}},
        {"a hub made late counts its own frames", 50, std::nullopt, 2, 0, {{121, true}}},
        {"a hub made late polls in its first frame", 70, pad, 0, 0, {{1, true}}},
    };
    for (bool fireTV : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (fireTV ? "Fire TV: " : "HID: ") << c.name);
            engine::Runtime::Get().Reset();
            Frames(c.framesBeforeTheHub);
            if (c.namesAtStart) script.SetJoystickNames(*c.namesAtStart);
            // Makes the names current before the hub exists. This frame is not one of the hub's,
            // so the first poll is still in frame 1.
            if (c.namesAtStart) Frame();
            VxInput& hub = MakePadHub(fireTV);
            const VxControllerBase& backEnd = *hub.Controllers()[0];
            std::vector<std::pair<int, bool>> changes;
            int activeEvents = 0;
            bool available = false;
            // 250 frames take in three polls. Frames count from 1, so a plugAt or unplugAt of 0
            // never matches.
            for (int frame = 1; frame <= 250; ++frame) {
                if (frame == c.plugAt) script.SetJoystickNames(pad);
                if (frame == c.unplugAt) script.SetJoystickNames({});
                Frame();
                // Records only changes, and flips the remembered value in the same expression. It
                // starts as false, so a pad found by the first poll is logged as a change in frame
                // 1.
                if (backEnd.IsAvailable() != available) changes.emplace_back(frame, available = !available);
                for (const std::string& e : events.Take()) {
                    activeEvents += e == "active";
                    EXPECT_EQ(e, "active");
                }
            }
            EXPECT_EQ(changes, c.changes);
            EXPECT_EQ(activeEvents, 1) << "connecting raises onActive; losing the pad raises nothing";
            EXPECT_EQ(Current(hub), backEnd.Name()) << "connecting makes it current, and with no other it stays";
        }
    }
}

TEST_F(VxControllerJoystickBaseTest, ButtonReleasesRaiseTheMenuEvents) {
    struct Case {
        std::vector<KeyCode> released; // in one frame
        Events hid, fireTV;
    };
    // "ok" wins over "cancel" when both are released in one frame, while "back" and "start" are
    // raised beside "cancel", in the order back, cancel, start. Buttons 8 and 1 together give
    // "cancel" on HID, which ignores 8, but "ok" on the Fire TV. These events do not follow the
    // action keys: button 5 reads as Action0 but raises no "ok".
    const std::vector<Case> cases = {
        {{KeyCode::JoystickButton0}, {"ok"}, {"ok"}},
        {{KeyCode::JoystickButton1}, {"cancel"}, {"cancel"}},
        {{KeyCode::JoystickButton0, KeyCode::JoystickButton1}, {"ok"}, {"ok"}},
        {{KeyCode::JoystickButton8}, {}, {"ok"}},
        {{KeyCode::JoystickButton8, KeyCode::JoystickButton1}, {"cancel"}, {"ok"}},
        {{KeyCode::JoystickButton5}, {}, {}},
        {{KeyCode::Pause}, {"start"}, {}},
        {{KeyCode::Return}, {"start"}, {}},
        {{KeyCode::JoystickButton7}, {}, {"start"}},
        {{KeyCode::Menu}, {}, {"start"}},
        {{KeyCode::Escape}, {"back"}, {"back"}},
        {{KeyCode::Escape, KeyCode::JoystickButton1, KeyCode::JoystickButton7}, {"back", "cancel"},
         {"back", "cancel", "start"}},
    };
    for (bool fireTV : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (fireTV ? "Fire TV, " : "HID, ") << "key " << static_cast<int>(c.released[0])
                                              << " and " << c.released.size() - 1 << " more");
            engine::Runtime::Get().Reset();
            MakeConnectedPadHub(fireTV);
            for (KeyCode key : c.released) script.PressKey(key);
            Frame();
            // Take also empties the list, so what is read after the release comes from the release
            // alone.
            EXPECT_TRUE(events.Take().empty()) << "presses raise nothing";
            for (KeyCode key : c.released) script.ReleaseKey(key);
            Frame();
            EXPECT_EQ(events.Take(), fireTV ? c.fireTV : c.hid);
        }
    }
}

TEST_F(VxControllerJoystickBaseTest, WithoutAPadOnlyEscapeRaisesAnEvent) {
    for (bool fireTV : {false, true}) {
        SCOPED_TRACE(fireTV ? "Fire TV" : "HID");
        engine::Runtime::Get().Reset();
        VxInput& hub = MakePadHub(fireTV);
        // The hub's first frame polls the empty list, so the pad is known to be absent before any
        // input arrives.
        Frame();
        for (KeyCode key : {KeyCode::JoystickButton0, KeyCode::Pause, KeyCode::JoystickButton7, KeyCode::Escape})
            script.PressKey(key);
        script.SetAxis("Horizontal", -1.0f);
        Frame();
        for (KeyCode key : {KeyCode::JoystickButton0, KeyCode::Pause, KeyCode::JoystickButton7, KeyCode::Escape})
            script.ReleaseKey(key);
        Frame();
        // Covers the frames since the hub was made: the buttons raise nothing, nor does the stick
        // pushed to -1, and there is no "active" either.
        EXPECT_EQ(events.Take(), Events{"back"});
        // The keys are up by now but the stick is still at -1, far beyond the activity limit, so
        // it is the absent pad that makes this false.
        EXPECT_FALSE(hub.Controllers()[0]->HasActivity()) << "no pad, no activity";
    }
}

TEST_F(VxControllerJoystickBaseTest, TheButtonMaps) {
    struct Case {
        KeyCode held;
        std::vector<eKey> hid, fireTV;
    };
    // Two buttons can share an action key, as 0 and 5 do for Action0. An empty list means the key
    // reaches no action key, even if it raises a menu event, as Escape does.
    const std::vector<Case> cases = {
        {KeyCode::JoystickButton0, {eKey::Action0}, {eKey::Action0}},
        {KeyCode::JoystickButton5, {eKey::Action0}, {eKey::Action0}},
        {KeyCode::JoystickButton1, {eKey::Action1}, {eKey::Action1}},
        {KeyCode::JoystickButton4, {eKey::Action1}, {eKey::Action1}},
        {KeyCode::JoystickButton2, {eKey::Action2}, {eKey::Action2}},
        {KeyCode::JoystickButton3, {eKey::Action3}, {eKey::Action3}},
        {KeyCode::Pause, {eKey::Action4}, {}},
        {KeyCode::Return, {eKey::Action4}, {}},
        {KeyCode::JoystickButton7, {}, {eKey::Action4}},
        {KeyCode::JoystickButton6, {}, {}},
        {KeyCode::JoystickButton8, {}, {}},
        {KeyCode::LeftArrow, {}, {}},
        {KeyCode::Escape, {}, {}},
    };
    for (bool fireTV : {false, true}) {
        engine::Runtime::Get().Reset();
        VxInput& hub = MakeConnectedPadHub(fireTV);
        const VxControllerBase& pad = *hub.Controllers()[0];
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (fireTV ? "Fire TV, key " : "HID, key ") << static_cast<int>(c.held));
            script.PressKey(c.held);
            Frame();
            const std::vector<eKey>& mapped = fireTV ? c.fireTV : c.hid;
            std::vector<eKey> held, down;
            // Goes through the whole range of action keys, so a key that answers without being
            // mapped fails as well. Results come in ascending order, and the expected lists must
            // too.
            for (int k = 0; k < VxControllerBase::kKeyCount; ++k) {
                if (pad.GetKey(static_cast<eKey>(k))) held.push_back(static_cast<eKey>(k));
                if (pad.GetKeyDown(static_cast<eKey>(k))) down.push_back(static_cast<eKey>(k));
            }
            EXPECT_EQ(held, mapped);
            EXPECT_EQ(down, mapped);
            // Key activity goes by the mapped action keys on both pads. The Fire TV pad's wider
            // rule, any key at all, belongs to HasActivity.
            EXPECT_EQ(pad.HasKeyActivity(), !mapped.empty());
            script.ReleaseKey(c.held);
            Frame();
            for (eKey k : mapped) EXPECT_TRUE(pad.GetKeyUp(k));
            // One hub serves the whole list, so the release edge has to pass before the next key
            // is pressed.
            Frame();
        }
    }
}

TEST_F(VxControllerJoystickBaseTest, ActivityNeedsThePad) {
    struct Case {
        const char* name;
        bool fireTV;
        bool connected;
        KeyCode pressed;     // None: no key
        const char* axis;    // nullptr: no axis
        bool activity;
    };
    // The HID pad counts its mapped keys but any of the base's axes, so Vertical3 is activity
    // although it does not steer. The Fire TV pad also counts keys it does not map, such as Space.
    // Without a pad neither counts anything.
    const std::vector<Case> cases = {
        {"HID button", false, true, KeyCode::JoystickButton2, nullptr, true},
        {"HID button without the pad", false, false, KeyCode::JoystickButton2, nullptr, false},
        {"HID: a key it does not map", false, true, KeyCode::Space, nullptr, false},
        {"HID: an axis it does not steer by", false, true, KeyCode::None, "Vertical3", true},
        {"HID axis without the pad", false, false, KeyCode::None, "Horizontal", false},
        {"Fire TV: any key of any device", true, true, KeyCode::Space, nullptr, true},
        {"Fire TV: any key without the pad", true, false, KeyCode::Space, nullptr, false},
        {"Fire TV axis", true, true, KeyCode::None, "Horizontal3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        // The names have to be there before the hub's first frame. Set later, they would go
        // unnoticed until the poll in frame 121.
        if (c.connected) script.SetJoystickNames({"Pad"});
        VxInput& hub = MakePadHub(c.fireTV);
        Frame();
        if (c.pressed != KeyCode::None) script.PressKey(c.pressed);
        // 0.3 is beyond the activity limit of 0.25 but inside the navigation dead zone of 0.5, so
        // activity does not depend on a menu event.
        if (c.axis) script.SetAxis(c.axis, 0.3f);
        Frame();
        EXPECT_EQ(hub.Controllers()[0]->HasActivity(), c.activity);
        // Despite its name, AnyKey follows the controller's activity: an axis alone makes it true,
        // and Space with a HID pad leaves it false.
        EXPECT_EQ(VxInput::AnyKey(), c.activity);
    }
}

} // namespace input_test
