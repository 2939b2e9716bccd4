/*
 * Exercises InputState directly, with no back-end: each test makes device reports itself and calls
 * BeginFrame where a frame boundary matters. Reports therefore show at once here, without the
 * one-frame delay the game sees. Rejected reports are checked twice, through the captured log
 * counts and through the state they must leave untouched.
 */
#include "engine/input/InputState.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using engine::InputState;
using engine::KeyCode;
using engine::LogCapture;
using engine::LogLevel;
using engine::TouchPhase;

struct ButtonName {
    std::string name;
    KeyCode key;
};

TEST(InputStateTest, ButtonNamesMapToControllerButtonsInTheirOneSpelling) {
    // The number must be written exactly as 0 to 19: a leading zero, a sign, a trailing space or
    // different capitals all give None.
    const std::vector<ButtonName> names = {
        {"joystick button 0", KeyCode::JoystickButton0},  {"joystick button 9", KeyCode::JoystickButton9},
        {"joystick button 10", KeyCode::JoystickButton10}, {"joystick button 19", KeyCode::JoystickButton19},
        {"joystick button 20", KeyCode::None},             {"joystick button 05", KeyCode::None},
        {"joystick button -1", KeyCode::None},             {"joystick button 1 ", KeyCode::None},
        {"joystick button ", KeyCode::None},               {"Joystick Button 1", KeyCode::None},
        {"joystick button 100", KeyCode::None},            {"", KeyCode::None},
    };
    for (const ButtonName& n : names) EXPECT_EQ(InputState::ButtonKey(n.name), n.key) << '"' << n.name << '"';
}

TEST(InputStateTest, AxisNamesHaveFixedIndices) {
    // Going from index to name and back must return the same index, so no two axes can share a
    // name.
    for (int i = 0; i < InputState::kAxisCount; ++i) EXPECT_EQ(InputState::AxisIndex(InputState::AxisName(i)), i);
    EXPECT_EQ(InputState::AxisIndex("Vertical3"), 5);
    EXPECT_EQ(InputState::AxisIndex("Mouse X"), -1);
    EXPECT_EQ(InputState::AxisName(8), "");
}

TEST(InputStateTest, ReportsThatMakeNoSenseAreWarningsAndChangeNothing) {
    LogCapture log;
    InputState state;
    // The one valid report; the eight after it log one warning each.
    state.BeginTouch(1, {0, 0});
    state.BeginTouch(1, {5, 5});                          // still down
    state.MoveTouch(2, {1, 1});                           // never began
    state.EndTouch(2);                                    // never began
    state.BeginTouch(-4, {0, 0});                         // negative id
    state.PressKey(static_cast<KeyCode>(9999));           // not a key code
    state.PressMouseButton(3);                            // no such button
    state.SetSecondarySurface(true, 0, 100);              // no size
    state.ReportKeyboard("x", engine::TouchScreenKeyboardStatus::Done); // nothing open
    EXPECT_EQ(log.Count(LogLevel::Warning), 8u);
    ASSERT_EQ(state.Touches().size(), 1u);
    // Still (0, 0) and not (5, 5): the repeated begin did not move the finger.
    EXPECT_EQ(state.Touches()[0].position, engine::Vector2(0, 0));
    EXPECT_FALSE(state.MouseButton(3));
    EXPECT_FALSE(state.SecondarySurfacePresent());

    // Bad axis reports count as errors, so the warning total above is unaffected.
    state.SetAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
    state.SetAxis("Throttle", 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(state.Axis(0), 0.0f);
}

TEST(InputStateTest, AHeldKeyReportedAgainIsNoNewPress) {
    InputState state;
    state.PressKey(KeyCode::W);
    state.BeginFrame();
    state.PressKey(KeyCode::W); // key repeat
    EXPECT_TRUE(state.Key(KeyCode::W));
    EXPECT_FALSE(state.KeyDown(KeyCode::W));
    state.ReleaseKey(KeyCode::W);
    // A second release in the same frame must not wipe the up flag set by the first.
    state.ReleaseKey(KeyCode::W);
    EXPECT_TRUE(state.KeyUp(KeyCode::W));
    state.BeginFrame();
    state.ReleaseKey(KeyCode::W); // not held: no second release
    EXPECT_FALSE(state.KeyUp(KeyCode::W));
}

TEST(InputStateTest, ASecondarySurfaceThatGoesAwayDropsItsTouches) {
    InputState state;
    state.SetSecondarySurface(true, 100, 50);
    state.BeginTouch(0, {1, 1}, 1, engine::TouchSurface::Secondary);
    // The touch vanishes at once, without passing through an Ended or Canceled frame.
    state.SetSecondarySurface(false, 0, 0);
    EXPECT_TRUE(state.Touches(engine::TouchSurface::Secondary).empty());
    EXPECT_EQ(state.SecondaryWidth(), 0);
}

} // namespace
