/*
 * Drives the on-screen keyboard through a scripted headless input, with no device involved. A test
 * opens a keyboard, scripts what the user does, runs a frame and then reads the keyboard back.
 * Scripted typing, finishing and cancelling reach the keyboard object with the next Frame(), so
 * asserting on them earlier sees the old state. Open and SetActive work at once, and their effects
 * are checked without a frame.
 */
#include "engine/input/TouchScreenKeyboard.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/input/HeadlessInput.h"

#include <gtest/gtest.h>

namespace {

using engine::HeadlessInput;
using engine::LogLevel;
using engine::TouchScreenKeyboard;
using engine::TouchScreenKeyboardStatus;
using engine::TouchScreenKeyboardType;

class TouchScreenKeyboardTest : public engine::testing::EngineTest {
protected:
    // A reference to the shared instance rather than a copy, so the tests script the same object
    // that the keyboard reports to.
    HeadlessInput& script = HeadlessInput::Instance();
};

TEST_F(TouchScreenKeyboardTest, OpenShowsTheTextWithItsOptions) {
    auto keyboard = TouchScreenKeyboard::Open("NAME", {.type = TouchScreenKeyboardType::ASCIICapable,
                                                        .autocorrection = false,
                                                        .placeholder = "NAME"});
    EXPECT_TRUE(keyboard->Active());
    EXPECT_FALSE(keyboard->Done());
    EXPECT_EQ(keyboard->Text(), "NAME");
    EXPECT_TRUE(script.KeyboardShown());
    EXPECT_EQ(script.LastKeyboardText(), "NAME");
    EXPECT_EQ(script.LastKeyboardOptions().type, TouchScreenKeyboardType::ASCIICapable);
    EXPECT_FALSE(script.LastKeyboardOptions().autocorrection);
    EXPECT_FALSE(script.LastKeyboardOptions().multiline);
    EXPECT_EQ(script.LastKeyboardOptions().placeholder, "NAME");
}

TEST_F(TouchScreenKeyboardTest, TypingAndDoneReachTheGameInTheNextFrame) {
    auto keyboard = TouchScreenKeyboard::Open("NAME");
    script.SetKeyboardText("Ann");
    // The typed text is held back until the frame runs, so the game sees the old text for the rest
    // of this one.
    EXPECT_EQ(keyboard->Text(), "NAME");
    Frame();
    EXPECT_EQ(keyboard->Text(), "Ann");
    EXPECT_TRUE(keyboard->Active());

    // A text given on finishing replaces the "Ann" typed before it.
    script.FinishKeyboard("Annabel");
    Frame(0.0); // also without time passing
    EXPECT_TRUE(keyboard->Done());
    EXPECT_FALSE(keyboard->WasCanceled());
    EXPECT_FALSE(keyboard->Active());
    EXPECT_EQ(keyboard->Status(), TouchScreenKeyboardStatus::Done);
    EXPECT_EQ(keyboard->Text(), "Annabel");
    EXPECT_FALSE(script.KeyboardShown());
}

TEST_F(TouchScreenKeyboardTest, DoneWithoutANewTextKeepsTheTyping) {
    auto keyboard = TouchScreenKeyboard::Open("");
    script.SetKeyboardText("bob");
    // No frame runs between typing and finishing, so a single Frame() has to deliver both, without
    // the finish dropping "bob".
    script.FinishKeyboard();
    Frame();
    EXPECT_TRUE(keyboard->Done());
    EXPECT_EQ(keyboard->Text(), "bob");
}

TEST_F(TouchScreenKeyboardTest, CancelIsDoneAndCanceled) {
    auto keyboard = TouchScreenKeyboard::Open("x");
    script.CancelKeyboard();
    Frame();
    EXPECT_TRUE(keyboard->Done());
    EXPECT_TRUE(keyboard->WasCanceled());
    // Cancelling leaves the text as it was; here nothing was typed, so that is the opening text.
    EXPECT_EQ(keyboard->Text(), "x");

    script.FinishKeyboard("late"); // nothing open any more
    Frame();
    EXPECT_TRUE(keyboard->WasCanceled());
    // The single warning comes from finishing with no keyboard open; the cancel itself must log
    // none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(TouchScreenKeyboardTest, ANewKeyboardOrHidingTakesTheFocus) {
    auto first = TouchScreenKeyboard::Open("one");
    auto second = TouchScreenKeyboard::Open("two");
    // The second Open takes the focus immediately, before any frame. Losing it is a state of its
    // own and does not count as done.
    EXPECT_EQ(first->Status(), TouchScreenKeyboardStatus::LostFocus);
    EXPECT_FALSE(first->Done());
    // Goes to the keyboard that is open now, the second one; the first must keep its LostFocus
    // status.
    script.FinishKeyboard();
    Frame();
    EXPECT_TRUE(second->Done());
    EXPECT_EQ(first->Status(), TouchScreenKeyboardStatus::LostFocus);

    first->SetActive(true); // shown again for more typing
    EXPECT_TRUE(first->Active());
    EXPECT_TRUE(script.KeyboardShown());
    // The first keyboard comes back with its own text, not the "two" of the one shown in between.
    EXPECT_EQ(script.LastKeyboardText(), "one");
    first->SetActive(false);
    // Hiding through SetActive ends in LostFocus, as being replaced does, and not in Canceled.
    EXPECT_EQ(first->Status(), TouchScreenKeyboardStatus::LostFocus);
    EXPECT_FALSE(script.KeyboardShown());
}

} // namespace
