/*
 * Drives a Button with simulated presses, moves and releases, and checks which calls reach its
 * target and which control state it shows. The fixture places one button over the origin and
 * points it at a receiver that records the names of the methods called on it. The drag threshold
 * is set per test to choose whether a move counts as a drag.
 */
#include "engine/ui/Button.h"

#include "fixtures/UiTest.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::Button;
using engine::ControlState;
using engine::LogLevel;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ButtonTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        screen = Make<uitest::UiTestReceiver>("SCREEN");
        button = Make<Button>("UIPlayBtn");
        // Two units wide and covering x = 0, so the tests' x = 0.5 is still on the button and x =
        // 3 is off it.
        button->SetSize(2.0f, 1.0f);
        button->SetTarget(screen);
        button->SetMethodToInvoke("OnPlay");
    }

    uitest::UiTestReceiver* screen = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonTest, ATapCallsTheNamedMethodOfTheTarget) {
    Tap(Screen(0, 0));
    EXPECT_THAT(screen->calls, ElementsAre("OnPlay"));
}

TEST_F(ButtonTest, AReleaseOffTheButtonCallsNothing) {
    // So high a threshold keeps the move below from becoming a drag; the second half lowers it to
    // 1 to cover the drag as well.
    engine::UiManager::Instance()->SetDragThreshold(1000.0f);
    Press(Screen(0, 0));
    MoveTo(Screen(3, 0));
    Release();
    EXPECT_THAT(screen->calls, IsEmpty());
    // Dragged off and released off: nothing either.
    engine::UiManager::Instance()->SetDragThreshold(1.0f);
    Press(Screen(0, 0));
    MoveTo(Screen(3, 0));
    Release();
    EXPECT_THAT(screen->calls, IsEmpty());
}

TEST_F(ButtonTest, AReleaseOverTheButtonAfterADragCallsTheMethod) {
    engine::UiManager::Instance()->SetDragThreshold(1.0f);
    Press(Screen(0, 0));
    MoveTo(Screen(0.5f, 0));
    Release();
    EXPECT_THAT(screen->calls, ElementsAre("OnPlay"));
}

TEST_F(ButtonTest, TheControlStateIsOverWhilePressedAndNormalAfterwards) {
    engine::UiManager::Instance()->SetDragThreshold(1000.0f);
    Press(Screen(0, 0));
    // The state follows the pointer while it is held: over at 0, normal at 3, over again on
    // returning, and normal after the release.
    EXPECT_EQ(button->GetControlState(), ControlState::Over);
    MoveTo(Screen(3, 0));
    EXPECT_EQ(button->GetControlState(), ControlState::Normal);
    MoveTo(Screen(0, 0));
    EXPECT_EQ(button->GetControlState(), ControlState::Over);
    Release();
    EXPECT_EQ(button->GetControlState(), ControlState::Normal);
}

TEST_F(ButtonTest, TheHighlightMessagesSetTheControlState) {
    button->GetGameObject()->BroadcastMessage("SetHover");
    EXPECT_EQ(button->GetControlState(), ControlState::Over);
    button->GetGameObject()->BroadcastMessage("SetNormal");
    EXPECT_EQ(button->GetControlState(), ControlState::Normal);
}

TEST_F(ButtonTest, WithoutTargetOrMethodATapCallsNothingAndAMissingMethodIsAnError) {
    button->SetMethodToInvoke("");
    Tap(Screen(0, 0));
    button->SetMethodToInvoke("OnPlay");
    // The first tap had a target but no method; this one has a method but a destroyed target.
    // Neither may log an error.
    engine::Object::DestroyImmediate(screen->GetGameObject());
    Tap(Screen(0, 0));
    // Has to be checked before the next part, which logs an error on purpose.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    uitest::UiTestReceiver* other = Make<uitest::UiTestReceiver>("OTHER");
    button->SetTarget(other);
    button->SetMethodToInvoke("OnMissing");
    Tap(Screen(0, 0));
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "has no method \"OnMissing\""));
    EXPECT_THAT(other->calls, IsEmpty());
}

TEST_F(ButtonTest, AHiddenButtonTakesNoTaps) {
    button->Hide(true);
    Tap(Screen(0, 0));
    // Shown again first, so that the second tap tests disabled touch alone.
    button->Hide(false);
    button->SetTouchEnabled(false);
    Tap(Screen(0, 0));
    EXPECT_THAT(screen->calls, IsEmpty());
}

} // namespace
