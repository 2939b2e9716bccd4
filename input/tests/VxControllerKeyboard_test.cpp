/*
 * Checks the keyboard back-end in two ways: alone, reading its key map straight from scripted
 * keys, and inside a desktop hub, where it raises events only while it is the current back-end.
 * The hub tests bind the back-ends' events and the activity listener to one log, so the order of
 * events from different sources is checked too. Moves are raised in the frame of the press,
 * confirm and cancel in the frame of the release, which is why the tests look at the two frames
 * separately. The arrows-only switch takes letters and Space out of use without touching the
 * arrows.
 */
#include "input/VxControllerKeyboard.h"

#include "input/tests/HubTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace input_test {

/// The Linux desktop: the pad's back-end and the keyboard after it.
class VxControllerKeyboardTest : public HubTest {
protected:
    void SetUp() override {
        // The base set-up runs first and the desktop is chosen after it, so that hubs and
        // keyboards created in a test see the desktop.
        HubTest::SetUp();
        VxPlugin::test_support::UseDesktop();
    }
    VxInput& MakeDesktopHub() {
        VxInput& hub = MakeHub();
        // The order matters to the tests: when one key makes both back-ends raise an event, the
        // pad's back-end comes first in the log.
        EXPECT_EQ(Names(hub), (std::vector<std::string>{"HID", "Keyboard"}));
        events.BindBackEndEvents();
        VxInput::BindListenToActivity(&events, &EventLog::Activity);
        return hub;
    }
    VxControllerKeyboard& Keyboard(VxInput& hub) {
        // The pointer is dereferenced unchecked, so this may only be called on a hub that has a
        // keyboard, such as the one from MakeDesktopHub.
        return static_cast<VxControllerKeyboard&>(*hub.GetController(eControllerType::Keyboard));
    }
    /// Presses `key` in the next frame and releases it in the one after; the events of each.
    std::pair<Events, Events> PressAndRelease(KeyCode key) {
        script.PressKey(key);
        Frame();
        // The log is taken between the two frames to keep press and release apart. Anything still
        // in the log from earlier frames would be counted as part of the press, so callers take it
        // beforehand.
        Events pressed = events.Take();
        script.ReleaseKey(key);
        Frame();
        return {pressed, events.Take()};
    }

    EventLog events;
};

// W, A, S and D drive as the arrows do, except while a text is typed.
TEST_F(VxControllerKeyboardTest, TheDefaultMap) {
    struct Case {
        KeyCode key;
        std::vector<eKey> actions;
        bool arrowsOnly = false;
    };
    // The last three rows set arrowsOnly: W and D then set no action, while the up arrow still
    // gives Action0. Return and Backspace set none in either mode; they matter only as confirm and
    // cancel.
    const std::vector<Case> cases = {
        {KeyCode::UpArrow, {eKey::Action0}},   {KeyCode::Space, {eKey::Action1}},
        {KeyCode::DownArrow, {eKey::Action2}}, {KeyCode::C, {eKey::Action3}},
        {KeyCode::Escape, {eKey::Action4}},    {KeyCode::LeftArrow, {eKey::Action5}},
        {KeyCode::RightArrow, {eKey::Action6}}, {KeyCode::W, {eKey::Action0}},
        {KeyCode::A, {eKey::Action5}},         {KeyCode::S, {eKey::Action2}},
        {KeyCode::D, {eKey::Action6}},         {KeyCode::Return, {}},
        {KeyCode::Backspace, {}},              {KeyCode::W, {}, true},
        {KeyCode::D, {}, true},                {KeyCode::UpArrow, {eKey::Action0}, true},
    };
    VxControllerKeyboard keyboard;
    EXPECT_TRUE(keyboard.IsAvailable());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.key) << (c.arrowsOnly ? " arrows only" : ""));
        // One keyboard serves all the rows and keeps the switch, so it is set for each row, also
        // when it is false.
        keyboard.OnlyNavWithArrows(c.arrowsOnly);
        script.PressKey(c.key);
        Frame();
        std::vector<eKey> held;
        for (int k = 0; k < VxControllerBase::kKeyCount; ++k)
            if (keyboard.GetKey(static_cast<eKey>(k))) held.push_back(static_cast<eKey>(k));
        EXPECT_EQ(held, c.actions);
        script.ReleaseKey(c.key);
        Frame();
        for (eKey k : c.actions) EXPECT_TRUE(keyboard.GetKeyUp(k));
    }
}

TEST_F(VxControllerKeyboardTest, EventsComeOnlyWhileItIsTheCurrentBackEnd) {
    VxInput& hub = MakeDesktopHub();
    Frame();
    EXPECT_EQ(PressAndRelease(KeyCode::Return), (std::pair<Events, Events>{{}, {}}))
        << "not current: no confirm (and Return is no activity)";

    // The first arrow press is activity: the keyboard becomes current, but it polled before that.
    EXPECT_EQ(PressAndRelease(KeyCode::LeftArrow), (std::pair<Events, Events>{{"activity 0"}, {}}));
    EXPECT_EQ(Current(hub), "Keyboard");
    EXPECT_TRUE(VxInput::AnyActiveController());

    struct Case {
        KeyCode key;
        Events pressed, released;
    };
    // Movement keys fill the press list and leave the release list empty; Return and Backspace do
    // the opposite. Space sets an action but raises no navigation event.
    const std::vector<Case> cases = {
        {KeyCode::LeftArrow, {"Left"}, {}}, {KeyCode::A, {"Left"}, {}},       {KeyCode::RightArrow, {"Right"}, {}},
        {KeyCode::D, {"Right"}, {}},        {KeyCode::UpArrow, {"Up"}, {}},   {KeyCode::W, {"Up"}, {}},
        {KeyCode::DownArrow, {"Down"}, {}}, {KeyCode::S, {"Down"}, {}},       {KeyCode::Escape, {}, {"back", "start"}}, // the pad's back-end, then the keyboard
        {KeyCode::Return, {}, {"ok"}}, {KeyCode::Backspace, {}, {"cancel"}}, {KeyCode::Space, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(PressAndRelease(c.key), std::make_pair(c.pressed, c.released));
    }

    // Both in one frame: confirm wins over cancel; left over right, up over down.
    for (KeyCode key : {KeyCode::Return, KeyCode::Backspace, KeyCode::LeftArrow, KeyCode::D, KeyCode::S, KeyCode::W})
        script.PressKey(key);
    Frame();
    // Only the moves show up here. Return and Backspace are held down as well, but their result
    // appears at the release.
    EXPECT_EQ(events.Take(), (Events{"Left", "Up"}));
    for (KeyCode key : {KeyCode::Return, KeyCode::Backspace, KeyCode::LeftArrow, KeyCode::D, KeyCode::S, KeyCode::W})
        script.ReleaseKey(key);
    Frame();
    EXPECT_EQ(events.Take(), Events{"ok"});

    // A pad plugged in takes over; the keyboard falls silent.
    script.SetJoystickNames({"Pad"});
    Frames(120);
    EXPECT_EQ(Current(hub), "HID");
    EXPECT_EQ(events.Take(), Events{"active"});
    EXPECT_EQ(PressAndRelease(KeyCode::Backspace), (std::pair<Events, Events>{{}, {}}));
    // A is a key that counts as keyboard activity, yet with the pad in charge it raises neither a
    // move nor an activity event.
    EXPECT_EQ(PressAndRelease(KeyCode::A), (std::pair<Events, Events>{{}, {}}));
}

TEST_F(VxControllerKeyboardTest, ArrowsOnlyKeepsLettersForTyping) {
    struct Case {
        KeyCode key;
        bool arrowsOnly;
        bool activity;
        Events pressed;
    };
    const std::vector<Case> cases = {
        {KeyCode::A, false, true, {"Left"}},          {KeyCode::A, true, false, {}},
        {KeyCode::W, true, false, {}},                {KeyCode::LeftArrow, true, true, {"Left"}},
        {KeyCode::DownArrow, true, true, {"Down"}},   {KeyCode::D, false, true, {"Right"}},
        // Any other mapped key is activity too, so a click never leaves it out of use.
        {KeyCode::Space, false, true, {}},            {KeyCode::C, false, true, {}},
        {KeyCode::Escape, false, true, {}},           {KeyCode::Space, true, false, {}},
        {KeyCode::Return, false, false, {}},
    };
    VxInput& hub = MakeDesktopHub();
    // Making the keyboard current up front lets the very first press raise its move; otherwise
    // that press would only switch the hub over.
    hub.SetController(eControllerType::Keyboard);
    VxControllerKeyboard& keyboard = Keyboard(hub);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.key) << (c.arrowsOnly ? " arrows only" : ""));
        keyboard.OnlyNavWithArrows(c.arrowsOnly);
        script.PressKey(c.key);
        Frame();
        EXPECT_EQ(keyboard.HasKeyActivity(), c.activity);
        EXPECT_EQ(keyboard.HasActivity(), c.activity);
        Events pressed = events.Take();
        // The activity event concerns the hub's listener and not the key's own move, so it is
        // stripped before the comparison.
        std::erase(pressed, "activity 0");
        EXPECT_EQ(pressed, c.pressed);
        script.ReleaseKey(c.key);
        Frame();
        events.Take();
        // The rows share one hub, so its record of past activity is cleared before the next row.
        hub.ResetEverHadActivity();
    }
}

TEST_F(VxControllerKeyboardTest, OffTheDesktopOnlyTheNavigationKeysAreActivity) {
    // Replaces the desktop chosen in SetUp, before the keyboard is created. Space and C, which are
    // activity on the desktop, no longer count, while W and the left arrow still do.
    VxPlugin::test_support::UseAndroidDevice("Pixel 7", "Google", false);
    const VxControllerKeyboard keyboard;
    for (const auto& [key, activity] : {std::pair{KeyCode::Space, false}, std::pair{KeyCode::C, false},
                                        std::pair{KeyCode::W, true}, std::pair{KeyCode::LeftArrow, true}}) {
        SCOPED_TRACE(static_cast<int>(key));
        script.PressKey(key);
        Frame();
        EXPECT_EQ(keyboard.HasKeyActivity(), activity);
        script.ReleaseKey(key);
        Frame();
    }
}

TEST_F(VxControllerKeyboardTest, NoAxisOfItsOwnCountsAsActivity) {
    script.SetAxis("Horizontal", 1.0f);
    Frame();
    const VxControllerKeyboard keyboard;
    EXPECT_FLOAT_EQ(keyboard.GetAxis(eAxis::Axis0), 1.0f) << "it reads the default axes";
    // A pad's stick moves the same Horizontal axis, so counting it here would make a stick push
    // look like use of the keyboard.
    EXPECT_FALSE(keyboard.HasAxisActivity());
    EXPECT_FALSE(keyboard.HasActivity());
}

TEST_F(VxControllerKeyboardTest, BindActionReplacesOneKey) {
    VxControllerKeyboard keyboard;
    // Four cases of binding: an action gets K, Action0 moves from the up arrow to W, None leaves
    // Action1 without a key, and Qty (14) lies past the last action, so it is refused with a
    // warning.
    keyboard.BindAction(eKey::Action7, KeyCode::K);
    keyboard.BindAction(eKey::Action0, KeyCode::W);
    keyboard.BindAction(eKey::Action1, KeyCode::None);
    keyboard.BindAction(eKey::Qty, KeyCode::Q);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "VxControllerKeyboard.BindAction: action key 14 is out of range 0..13; "
                                           "the key map stays as it was."));
    for (KeyCode key : {KeyCode::K, KeyCode::W, KeyCode::UpArrow, KeyCode::Space, KeyCode::Q}) script.PressKey(key);
    Frame();
    EXPECT_TRUE(keyboard.GetKey(eKey::Action7));
    EXPECT_TRUE(keyboard.GetKey(eKey::Action0));
    // Space is held down at this point, so a binding that had survived would show.
    EXPECT_FALSE(keyboard.GetKey(eKey::Action1));
    EXPECT_EQ(keyboard.KeyOf(eKey::Action0), KeyCode::W);
    EXPECT_EQ(keyboard.KeyOf(eKey::Action2), KeyCode::DownArrow);
    for (KeyCode key : {KeyCode::K, KeyCode::W, KeyCode::UpArrow, KeyCode::Space, KeyCode::Q}) script.ReleaseKey(key);
    // K is released and pressed again before the next frame, so that frame sees it held while W
    // has gone up.
    script.PressKey(KeyCode::K);
    Frame();
    EXPECT_TRUE(keyboard.GetKey(eKey::Action7));
    EXPECT_FALSE(keyboard.GetKey(eKey::Action0)) << "the up arrow no longer accelerates";
    EXPECT_TRUE(keyboard.GetKeyUp(eKey::Action0));
}

} // namespace input_test
