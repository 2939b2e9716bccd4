/*
 * Clicks a button through simulated touches and checks the two things a click does: it raises the
 * Clicked event and calls a named method on a target object. The fixture attaches a counter to the
 * one and a receiver to the other, so each can be checked apart.
 */
#include "engine/ui/UiButton.h"

#include "fixtures/UiTest.h"

#include "engine/core/Log.h"
#include "engine/ui/UiCanvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::UiButton;
using engine::Vector2;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UiButtonTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        screen = Make<uitest::UiTestReceiver>("UIAgeVerification");
        button = Make<UiButton>("ConfirmButton", Vector3(640.0f, 360.0f, 0.0f));
        // Centred at (640, 360), the button covers x 540 to 740 and y 320 to 400, so a tap at
        // (700, 380) is inside and a release at x 900 is outside.
        button->SetSize(200.0f, 80.0f);
        button->SetTarget(screen);
        button->SetMethodName("OnPlay");
        button->Clicked().Bind(&clicks, &Clicks::OnClick);
    }
    struct Clicks {
        void OnClick() { ++count; }
        int count = 0;
    };

    uitest::UiTestReceiver* screen = nullptr;
    UiButton* button = nullptr;
    Clicks clicks;
};

TEST_F(UiButtonTest, AClickRaisesTheEventAndCallsTheTarget) {
    Tap(Vector2(700.0f, 380.0f));
    EXPECT_EQ(clicks.count, 1);
    EXPECT_THAT(screen->calls, ElementsAre("OnPlay"));
}

TEST_F(UiButtonTest, ReleasingElsewhereIsNoClick) {
    Press(Vector2(640.0f, 360.0f));
    MoveTo(Vector2(900.0f, 360.0f));
    Release();
    EXPECT_EQ(clicks.count, 0);
}

TEST_F(UiButtonTest, ANonInteractableButtonIgnoresClicksButStillBlocksPresses) {
    button->SetInteractable(false);
    // Farther away by its z of 1, and larger, so the press would reach this one if the disabled
    // button let it through.
    auto* behind = Make<UiButton>("Behind", Vector3(640.0f, 360.0f, 1.0f));
    behind->SetSize(400.0f, 400.0f);
    Clicks behindClicks;
    behind->Clicked().Bind(&behindClicks, &Clicks::OnClick);
    Tap(Vector2(640.0f, 360.0f));
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(behindClicks.count, 0);
    EXPECT_THAT(screen->calls, IsEmpty());
    button->SetInteractable(true);
    Tap(Vector2(640.0f, 360.0f));
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(UiButtonTest, AMissingMethodIsAnError) {
    button->SetMethodName("OnNothing");
    Tap(Vector2(640.0f, 360.0f));
    // The event does not depend on the target: it is raised even though the named method is not
    // found.
    EXPECT_EQ(clicks.count, 1);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "has no method \"OnNothing\""));
}

} // namespace
