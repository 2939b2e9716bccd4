/*
 * Drives the Input facade through a scripted back-end: a test queues reports on HeadlessInput,
 * calls Frame() and reads the result through Input. Checks placed between a report and Frame() pin
 * down that nothing shows early. Multi-touch and the gyroscope switch are settings of the game
 * rather than device reports, so they are checked without a frame in between. State carries over
 * from one Frame() to the next within a test, so the order of reports, frames and checks is part
 * of what is tested.
 */
#include "engine/input/Input.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/input/HeadlessInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::HeadlessInput;
using engine::Input;
using engine::KeyCode;
using engine::LogLevel;
using engine::Touch;
using engine::TouchPhase;
using engine::TouchSurface;
using engine::Vector2;
using engine::Vector3;

class InputTest : public engine::testing::EngineTest {
protected:
    // The instance InputSystem uses when no other back-end is set, so the tests need no SetBackend
    // call.
    HeadlessInput& script = HeadlessInput::Instance();
};

// The three flags are independent: a quick tap is {false, true, true}, a key held for a while
// {true, false, false}.
struct KeyFrame {
    bool held, down, up;
};

// Checks all three flags together, so a stray edge fails as well as a missing one; `when` tells
// apart the repeated checks of one key.
void ExpectKey(KeyCode key, KeyFrame expected, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Input::GetKey(key), expected.held);
    EXPECT_EQ(Input::GetKeyDown(key), expected.down);
    EXPECT_EQ(Input::GetKeyUp(key), expected.up);
}

TEST_F(InputTest, AKeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    script.PressKey(KeyCode::Space);
    ExpectKey(KeyCode::Space, {false, false, false}, "queued, before the next frame");
    EXPECT_FALSE(Input::AnyKey());

    Frame();
    ExpectKey(KeyCode::Space, {true, true, false}, "frame of the press");
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_TRUE(Input::AnyKeyDown());
    ExpectKey(KeyCode::Return, {false, false, false}, "another key");

    Frame();
    ExpectKey(KeyCode::Space, {true, false, false}, "held");
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_FALSE(Input::AnyKeyDown());

    script.ReleaseKey(KeyCode::Space);
    // The key still reads as held because the release waits in the queue until the next frame.
    ExpectKey(KeyCode::Space, {true, false, false}, "release queued");
    Frame();
    ExpectKey(KeyCode::Space, {false, false, true}, "frame of the release");
    EXPECT_FALSE(Input::AnyKey());

    Frame();
    ExpectKey(KeyCode::Space, {false, false, false}, "after the release");
}

TEST_F(InputTest, APressAndReleaseBetweenTwoFramesShowsBothEdgesInOneFrame) {
    script.PressKey(KeyCode::Escape);
    script.ReleaseKey(KeyCode::Escape);
    Frame();
    // The release clears the held flag but leaves the down flag, so code polling GetKeyDown still
    // notices a tap that GetKey never shows.
    ExpectKey(KeyCode::Escape, {false, true, true}, "tap");
    Frame();
    ExpectKey(KeyCode::Escape, {false, false, false}, "next frame");
}

TEST_F(InputTest, TimeScaleZeroDoesNotHoldBackInput) {
    // Input has to keep arriving while scaled time stands still, or a paused game could not see
    // the key that resumes it.
    engine::Time::SetTimeScale(0.0f);
    script.PressKey(KeyCode::Pause);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Pause));
}

TEST_F(InputTest, ControllerButtonsAnswerByNameAndByKeyCode) {
    const std::vector<std::pair<std::string, KeyCode>> buttons = {
        {"joystick button 0", KeyCode::JoystickButton0},
        {"joystick button 7", KeyCode::JoystickButton7},
        {"joystick button 16", KeyCode::JoystickButton16},
        {"joystick button 19", KeyCode::JoystickButton19},
    };
    for (const auto& [name, key] : buttons) {
        SCOPED_TRACE(name);
        script.PressKey(key);
        Frame();
        EXPECT_TRUE(Input::GetButton(name));
        EXPECT_TRUE(Input::GetButtonDown(name));
        EXPECT_TRUE(Input::AnyKey());
        // Releasing inside the loop keeps one button from holding AnyKey true during the next
        // button's checks.
        script.ReleaseKey(key);
        Frame();
        EXPECT_FALSE(Input::GetButton(name));
        EXPECT_TRUE(Input::GetButtonUp(name));
        EXPECT_TRUE(Input::GetKeyUp(key));
        EXPECT_EQ(Input::ButtonKey(name), key) << "resolved once, read by key code";
    }
    // Known names must resolve silently; an unknown one would have logged an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(InputTest, MouseButtonsHaveEdgesAndThePositionFollowsTheReports) {
    script.MoveMouse({120, 45});
    script.PressMouseButton(0);
    Frame();
    // The facade returns a Vector3 whose z is 0, although the back-end reports two coordinates.
    EXPECT_EQ(Input::MousePosition(), Vector3(120, 45, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::AnyKeyDown());

    script.ReleaseMouseButton(0);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(7)); // no such button: false, no crash
}

void ExpectTouch(const Touch& t, int fingerId, TouchPhase phase, Vector2 position, Vector2 delta) {
    EXPECT_EQ(t.fingerId, fingerId);
    EXPECT_EQ(t.phase, phase);
    EXPECT_FLOAT_EQ(t.position.x, position.x);
    EXPECT_FLOAT_EQ(t.position.y, position.y);
    EXPECT_FLOAT_EQ(t.deltaPosition.x, delta.x);
    EXPECT_FLOAT_EQ(t.deltaPosition.y, delta.y);
}

TEST_F(InputTest, ATouchGoesThroughItsPhasesOneFrameAfterEachReport) {
    script.BeginTouch(3, {100, 200});
    // The finger is only queued, so the count stays 0 until the frame starts.
    EXPECT_EQ(Input::TouchCount(), 0);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    ExpectTouch(Input::GetTouch(0), 3, TouchPhase::Began, {100, 200}, {0, 0});
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    EXPECT_TRUE(Input::AnyKeyDown());

    Frame();
    ExpectTouch(Input::GetTouch(0), 3, TouchPhase::Stationary, {100, 200}, {0, 0});
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_FALSE(Input::AnyKeyDown());

    script.MoveTouch(3, {110, 195});
    script.MoveTouch(3, {130, 190}); // two moves in one frame add up
    Frame();
    // The delta spans the whole frame, from (100, 200) to (130, 190), which gives (30, -10); the
    // last move alone would give (20, -5).
    ExpectTouch(Input::GetTouch(0), 3, TouchPhase::Moved, {130, 190}, {30, -10});

    Frame();
    ExpectTouch(Input::GetTouch(0), 3, TouchPhase::Stationary, {130, 190}, {0, 0});

    // Ending carries no position, so the touch keeps the last one reported and its delta is zero.
    script.EndTouch(3);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    ExpectTouch(Input::GetTouch(0), 3, TouchPhase::Ended, {130, 190}, {0, 0});
    // The ended touch is still listed for this frame, but its finger no longer counts as being on
    // the screen.
    EXPECT_FALSE(Input::AnyKey());

    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TouchesKeepTheOrderTheFingersCameDownInAndCancelledOnesLeave) {
    // Finger 7 comes down before finger 2, so sorting by id would fail the checks below.
    script.BeginTouch(7, {10, 10});
    script.BeginTouch(2, {20, 20});
    Frame();
    script.CancelTouch(7);
    script.BeginTouch(5, {30, 30}, 2);
    Frame();
    // The cancelled finger keeps its slot for one last frame, so the count is 3 and not 2.
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(2).tapCount, 2);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // With finger 7 gone, finger 2 slides from index 1 to index 0. An index is therefore good for
    // one frame only; code that follows a finger has to compare fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, ATapShorterThanAFrameShowsBeganThenEnded) {
    script.BeginTouch(0, {5, 5});
    script.EndTouch(0);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A touch has a single phase and cannot show both edges in one frame as a key does, so its end
    // is put off to the following frame.
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TouchIndexOutOfRangeIsAnErrorAndTheEmptyTouch) {
    // No finger is down, so even index 0 is out of range: the call logs an error and still returns
    // a usable value.
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Input::GetTouch: index 0 is out of range (0 touches)"));
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    script.BeginTouch(1, {1, 1});
    script.BeginTouch(2, {2, 2});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 2);
    Input::SetMultiTouchEnabled(false);
    // The count drops from 2 to 1 with no frame in between, because the setting limits what is
    // read and does not wait for new reports.
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // The second finger is still down, but with multi-touch off its index counts as out of range
    // and logs the error expected below.
    Input::GetTouch(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(InputTest, EveryConfiguredAxisReadsItsValueFromTheNextFrameOn) {
    const std::vector<std::string> axes = {"Horizontal", "Vertical",  "Horizontal2", "Vertical2",
                                           "Horizontal3", "Vertical3", "5th_Axis",    "6th_Axis"};
    float value = 0.1f;
    for (const std::string& axis : axes) {
        SCOPED_TRACE(axis);
        script.SetAxis(axis, value);
        // Still 0, since the earlier passes set other axes and this report is only queued.
        EXPECT_EQ(Input::GetAxis(axis), 0.0f);
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxis(axis), value);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw(axis), value);
        EXPECT_FLOAT_EQ(Input::GetAxis(Input::AxisIndex(axis)), value) << "resolved once, read by index";
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxis(axis), value); // an axis keeps its value
        // Values alternate between 0.1 and -0.2, which covers both signs and makes a mix-up of
        // neighbouring axes fail.
        value = -value - 0.1f;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(InputTest, UnknownNamesAreLoggedOnceEachAndReadAsNothing) {
    EXPECT_EQ(Input::GetAxis("Steering"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Steering"), 0.0f);
    EXPECT_EQ(Input::GetAxis("horizontal"), 0.0f); // names are case-sensitive
    EXPECT_FALSE(Input::GetButton("joystick button 20"));
    EXPECT_FALSE(Input::GetButtonDown("joystick button 20"));
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    // Resolving a name reports it as a read would, and the failed index reads nothing.
    EXPECT_EQ(Input::AxisIndex("Steering"), -1);
    EXPECT_EQ(Input::ButtonKey("Fire1"), KeyCode::None);
    // A prefix of a name already reported is still a name of its own and gets its own error.
    EXPECT_EQ(Input::AxisIndex("Steer"), -1);
    EXPECT_EQ(Input::GetAxis(-1), 0.0f);
    EXPECT_EQ(Input::GetAxis(8), 0.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::None));

    // Five distinct names were asked for: Steering, horizontal, joystick button 20, Fire1 and
    // Steer. Repeats add nothing, whichever call makes them, and neither do the out-of-range
    // indices or KeyCode::None.
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Input axis Steer is not set up"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Input axis Steering is not set up"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Input axis horizontal is not set up"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Input button joystick button 20 is not set up"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Input button Fire1 is not set up"));
}

TEST_F(InputTest, TypedCharactersLastOneFrame) {
    script.TypeText("ab");
    script.TypeText("c\b");
    EXPECT_EQ(Input::InputString(), "");
    Frame();
    // Both reports are joined in order, and the backspace arrives as a character instead of
    // removing the "c"; applying it is up to the reader.
    EXPECT_EQ(Input::InputString(), "abc\b");
    Frame();
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputTest, DeviceFactsJoysticksAndAccelerometer) {
    EXPECT_EQ(Input::DeviceModel(), "Headless");
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    EXPECT_EQ(Input::Acceleration(), Vector3::zero);

    script.SetDeviceModel("Sony Ericsson R800i");
    script.SetJoystickNames({"Pad", ""});
    script.SetAcceleration({0.2f, -0.9f, 0.1f});
    Frame();
    EXPECT_EQ(Input::DeviceModel(), "Sony Ericsson R800i");
    // The empty name is kept, so the list still has two entries.
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad", ""}));
    EXPECT_EQ(Input::Acceleration(), Vector3(0.2f, -0.9f, 0.1f));
}

TEST_F(InputTest, TheGyroscopeReadsOnlyWhenPresentAndSwitchedOn) {
    const Vector3 gravity(0.0f, -1.0f, 0.0f);
    script.SetGyroReading(gravity, engine::Quaternion::Euler(0, 90, 0), {0.5f, 0, 0});
    Frame();
    Input::Gyro().SetEnabled(true); // no gyroscope on this device
    EXPECT_FALSE(Input::SupportsGyroscope());
    EXPECT_FALSE(Input::Gyro().Enabled());
    // The reading has already been reported, but it stays hidden while the gyroscope is off.
    EXPECT_EQ(Input::Gyro().Gravity(), Vector3::zero);

    script.SetGyroSupported(true);
    Frame();
    EXPECT_TRUE(Input::SupportsGyroscope());
    // The refused request is not remembered: once support appears, the game has to ask again.
    EXPECT_FALSE(Input::Gyro().Enabled());
    Input::Gyro().SetEnabled(true);
    EXPECT_TRUE(Input::Gyro().Enabled());
    // No new reading is needed; the one reported in the first frame was kept and shows as soon as
    // the switch is on.
    EXPECT_EQ(Input::Gyro().Gravity(), gravity);
    EXPECT_EQ(Input::Gyro().RotationRate(), Vector3(0.5f, 0, 0));
    EXPECT_TRUE(Input::Gyro().Attitude() == engine::Quaternion::Euler(0, 90, 0));
}

TEST_F(InputTest, TheSecondarySurfaceHasItsOwnSizeAndTouches) {
    EXPECT_FALSE(Input::SecondaryTouchEnabled());
    script.BeginTouch(0, {1, 1}, 1, TouchSurface::Secondary); // no such surface yet
    Frame();
    EXPECT_EQ(Input::SecondaryTouchCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);

    script.SetSecondarySurface(true, 966, 360);
    // Queued after the surface itself, and reports are applied in that order, so this touch is
    // accepted where the earlier one was refused.
    script.BeginTouch(0, {700, 100}, 1, TouchSurface::Secondary);
    Frame();
    EXPECT_TRUE(Input::SecondaryTouchEnabled());
    EXPECT_EQ(Input::SecondaryTouchWidth(), 966);
    EXPECT_EQ(Input::SecondaryTouchHeight(), 360);
    ASSERT_EQ(Input::SecondaryTouchCount(), 1);
    EXPECT_EQ(Input::GetSecondaryTouch(0).position, Vector2(700, 100));
    EXPECT_EQ(Input::TouchCount(), 0); // the screen saw nothing
    // A finger on the secondary surface does not count for AnyKey, which looks at touches on the
    // screen only.
    EXPECT_FALSE(Input::AnyKey());
}

TEST_F(InputTest, AResetDropsHeldKeysTouchesAndQueuedReports) {
    script.PressKey(KeyCode::A);
    script.BeginTouch(1, {1, 1});
    Frame();
    // A is already in the frame state while B is still queued, so the reset has to clear both
    // places.
    script.PressKey(KeyCode::B);
    Input::SetMultiTouchEnabled(false);
    engine::Runtime::Get().Reset();
    EXPECT_EQ(script.PendingCount(), 0u);
    // Without this frame, a report that survived in the queue would go unnoticed.
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    EXPECT_EQ(Input::TouchCount(), 0);
    // The reset also restores the game's own settings, here multi-touch, to their defaults.
    EXPECT_TRUE(Input::MultiTouchEnabled());
}

} // namespace
