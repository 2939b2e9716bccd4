/*
 * Steps a toggle button through its named states by call, message and tap. A step goes to the next
 * number and wraps to 0, passing over the last state, which is the disabled one, and the frame
 * index follows the state number. A tap takes the same step and reports the new number to the
 * target, but does nothing while the button is disabled.
 */
#include "engine/ui/ToggleButton.h"

#include "fixtures/UiTest.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using engine::ToggleButton;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ToggleButtonTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        toggle = Make<ToggleButton>("HUD_MPH_KPH");
        toggle->SetStates({"mph", "kph", "auto", "DISABLED"});
    }
    ToggleButton* toggle = nullptr;
};

TEST_F(ToggleButtonTest, SteppingWrapsAndSkipsTheDisabledState) {
    struct Step {
        int from;
        int to;
    };
    // From 2 the next number would be the disabled 3, so the step wraps to 0. From 3 itself it
    // also goes to 0, not to 1 as (3 + 1) % 3 would give.
    for (const Step& s : std::vector<Step>{{0, 1}, {1, 2}, {2, 0}, {3, 0}}) {
        SCOPED_TRACE(s.from);
        toggle->SetToggleState(s.from);
        EXPECT_EQ(toggle->ToggleState(), s.to);
        EXPECT_EQ(toggle->StateNum(), s.to);
        EXPECT_EQ(toggle->FrameIndex(), s.to);
    }
}

TEST_F(ToggleButtonTest, StatesAreSetByNameOrNumber) {
    toggle->SetToggleState("kph");
    EXPECT_EQ(toggle->StateNum(), 1);
    EXPECT_EQ(toggle->StateName(), "kph");
    toggle->GetGameObject()->SendMessage("SetToggleState", 2);
    EXPECT_EQ(toggle->StateName(), "auto");
    toggle->GetGameObject()->SendMessage("SetToggleState", std::string("mph"));
    EXPECT_EQ(toggle->StateNum(), 0);
    toggle->SetToggleState(3);
    EXPECT_TRUE(toggle->IsDisabledState());

    toggle->SetToggleState("ON");
    toggle->SetToggleState(4);
    toggle->SetToggleState(-1);
    // An unknown name and the numbers just outside 0..3 each log a warning and leave the state as
    // it was.
    EXPECT_EQ(toggle->StateNum(), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

TEST_F(ToggleButtonTest, ATapStepsAndReportsTheNewStateExceptInTheDisabledState) {
    auto* screen = Make<uitest::UiTestReceiver>("SCREEN");
    toggle->SetTarget(screen);
    toggle->SetMethodToInvoke("OnState");
    Tap(Screen(0, 0));
    Tap(Screen(0, 0));
    Tap(Screen(0, 0));
    // A fresh toggle is in state 0, so the first tap reports 1 and the third wraps round.
    EXPECT_THAT(screen->calls, ElementsAre("OnState 1", "OnState 2", "OnState 0"));
    toggle->SetToggleState("DISABLED");
    Tap(Screen(0, 0));
    EXPECT_EQ(screen->calls.size(), 3u);
    EXPECT_EQ(toggle->StateNum(), 3);
}

TEST_F(ToggleButtonTest, FewStatesNeverStepIntoTheDisabledOne) {
    // The last state is the disabled one whatever its name, so OFF is passed over here and the
    // step lands on 0.
    toggle->SetStates({"ON", "OFF"});
    EXPECT_EQ(toggle->ToggleState(), 0);
    toggle->SetStates({"OFF"});
    EXPECT_EQ(toggle->ToggleState(), 0);
    // With no states at all, the number stays 0, the name is empty and the button does not count
    // as disabled.
    toggle->SetStates({});
    EXPECT_EQ(toggle->ToggleState(), 0);
    EXPECT_EQ(toggle->StateName(), "");
    EXPECT_FALSE(toggle->IsDisabledState());
}

} // namespace
