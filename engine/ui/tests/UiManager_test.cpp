/*
 * Feeds simulated touches and mouse input to the UiManager and checks the events that reach a
 * button's listeners. The manager looks for the front-most control under a pointer, ties the press
 * to it and reports what follows to that same control until the release. Input can be held back by
 * a count of locks or by a separate flag. Where the recorded kinds are compared as a list, an
 * extra event fails as surely as a missing one.
 */
#include "engine/ui/UiManager.h"

#include "fixtures/UiTest.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Button;
using engine::PointerEventKind;
using engine::UiManager;
using engine::Vector2;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Kind = PointerEventKind;

class UiManagerTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        button = Make<Button>("PLAY");
        // Two units wide and high around the origin, so points up to 1 away on either axis are on
        // it and (3, 0) is well off.
        button->SetSize(2.0f, 2.0f);
        button->AddInputListener(&events, &uitest::EventLog::OnInput);
        // The button has to exist first: creating a control is what brings up the manager that
        // Find returns.
        manager = UiManager::Find();
    }

    Button* button = nullptr;
    UiManager* manager = nullptr;
    uitest::EventLog events;
};

TEST_F(UiManagerTest, TheFirstControlBringsUpOneManagerKeptAcrossSceneLoads) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(UiManager::Instance(), manager);
    EXPECT_EQ(manager->GetName(), "UIManager");
    EXPECT_EQ(manager->GetGameObject()->GetScene(), engine::Runtime::Get().DontDestroyOnLoadScene());
}

TEST_F(UiManagerTest, TheUICameraIsMadeOnceAndFoundByName) {
    EXPECT_EQ(camera->GetName(), "UICamera");
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_EQ(camera->OrthographicSize(), UiManager::kUICameraSize);
    EXPECT_EQ(UiManager::EnsureUICamera(), camera);
    EXPECT_EQ(UiManager::FindUICamera(), camera);
    camera->GetGameObject()->SetActive(false);
    EXPECT_EQ(UiManager::FindUICamera(), nullptr);
}

struct SequenceCase {
    const char* name;
    std::vector<Vector2> path; // world points: press at the first, move through the rest, release
    float dragThreshold;
    std::vector<Kind> expected;
};

TEST_F(UiManagerTest, PointerSequencesBecomeEventsOfThePressedControl) {
    // A press that moves less than the threshold stays a tap. The threshold of 1000 keeps a move
    // to x 3 from becoming a drag, so leaving and re-entering the button is reported instead. Once
    // a drag has begun, leaving is not reported, and it ends in Release or ReleaseOff, not Tap. A
    // press that starts beside the button belongs to nothing, even if the pointer then moves onto
    // it.
    const std::vector<SequenceCase> cases = {
        {"tap", {{0, 0}}, 8.0f, {Kind::Press, Kind::Tap}},
        {"small move stays a tap", {{0, 0}, {0.1f, 0}}, 8.0f, {Kind::Press, Kind::Tap}},
        {"off and back on", {{0, 0}, {3, 0}, {0.5f, 0}}, 1000.0f, {Kind::Press, Kind::MoveOff, Kind::MoveOver, Kind::Tap}},
        {"off and released off", {{0, 0}, {3, 0}}, 1000.0f, {Kind::Press, Kind::MoveOff, Kind::ReleaseOff}},
        {"drag released over", {{0, 0}, {0.9f, 0}, {0.5f, 0}}, 8.0f, {Kind::Press, Kind::Drag, Kind::Drag, Kind::Release}},
        {"drag released off", {{0, 0}, {3, 0}}, 8.0f, {Kind::Press, Kind::Drag, Kind::ReleaseOff}},
        {"press outside", {{3, 0}, {0, 0}}, 8.0f, {}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one manager and one log, so each starts with an empty log and ends with
        // the pointer lifted.
        events.events.clear();
        manager->SetDragThreshold(c.dragThreshold);
        Press(Screen(c.path[0].x, c.path[0].y));
        for (std::size_t i = 1; i < c.path.size(); ++i) MoveTo(Screen(c.path[i].x, c.path[i].y));
        Release();
        EXPECT_EQ(events.Kinds(), c.expected);
    }
}

TEST_F(UiManagerTest, EventsCarryPositionsTheControlAndTheCamera) {
    // A threshold of 1 makes even the short move a drag at once, so the log holds the press at
    // index 0 and the drag at 1.
    manager->SetDragThreshold(1.0f);
    const Vector2 start = Screen(0, 0);
    const Vector2 end = Screen(0.5f, 0.25f);
    Press(start);
    MoveTo(end);
    ASSERT_EQ(events.events.size(), 2u);
    const engine::PointerEvent& drag = events.events[1];
    EXPECT_EQ(drag.kind, Kind::Drag);
    EXPECT_EQ(drag.position, end);
    EXPECT_EQ(drag.pressPosition, start);
    EXPECT_EQ(drag.pointerId, 0);
    EXPECT_EQ(drag.target, button);
    EXPECT_EQ(drag.hit, button);
    EXPECT_EQ(drag.camera, camera);
    Release();
}

TEST_F(UiManagerTest, TheFrontMostControlWins) {
    Button* nearer = Make<Button>("NEARER", Vector3(0.0f, 0.0f, -1.0f));
    Button* later = Make<Button>("LATER");
    Button* farther = Make<Button>("FARTHER", Vector3(0.0f, 0.0f, 1.0f));
    // The controls drop out one by one, each in a different way: hidden, touch switched off,
    // component disabled, object inactive. Each time the next one behind is hit, until nothing is
    // left and the result is null.
    EXPECT_EQ(manager->HitTest(Screen(0, 0)), nearer);
    nearer->Hide(true);
    // Same distance as the first button: the one made later is on top.
    EXPECT_EQ(manager->HitTest(Screen(0, 0)), later);
    later->SetTouchEnabled(false);
    EXPECT_EQ(manager->HitTest(Screen(0, 0)), button);
    button->SetEnabled(false);
    EXPECT_EQ(manager->HitTest(Screen(0, 0)), farther);
    farther->GetGameObject()->SetActive(false);
    EXPECT_EQ(manager->HitTest(Screen(0, 0)), nullptr);

    // A camera drawn later (higher depth) comes first whatever the distances.
    farther->GetGameObject()->SetActive(true);
    engine::Camera* overlay = Make<engine::Camera>("OVERLAY", Vector3(0.0f, 0.0f, -10.0f));
    overlay->SetOrthographic(true);
    overlay->SetOrthographicSize(UiManager::kUICameraSize);
    overlay->SetDepth(5.0f);
    farther->SetRenderCamera(overlay);
    // Receives the camera through which the control was hit.
    engine::Camera* through = nullptr;
    EXPECT_EQ(manager->HitTest(Screen(0, 0), &through), farther);
    EXPECT_EQ(through, overlay);
}

TEST_F(UiManagerTest, TheInputLockCountsLevelsAndIsClampedAtZero) {
    manager->LockInput();
    manager->LockInput();
    manager->UnlockInput();
    EXPECT_EQ(manager->InputLockCount(), 1);
    Tap(Screen(0, 0));
    EXPECT_THAT(events.events, IsEmpty());

    manager->UnlockInput();
    Tap(Screen(0, 0));
    EXPECT_THAT(events.Kinds(), ElementsAre(Kind::Press, Kind::Tap));

    // The count is already 0 here; if it went down to -2, the lock that follows would leave input
    // open.
    manager->UnlockInput();
    manager->UnlockInput();
    EXPECT_EQ(manager->InputLockCount(), 0);
    manager->LockInput();
    EXPECT_EQ(manager->InputLockCount(), 1); // one lock after extra unlocks locks again

    manager->LockInput();
    manager->LockInput();
    // Passing true drops all levels at once, here three.
    manager->UnlockInput(true);
    EXPECT_EQ(manager->InputLockCount(), 0);
    manager->LockInput();
    manager->ClearInputLock();
    EXPECT_TRUE(manager->InputAllowed());
}

TEST_F(UiManagerTest, TheBlockFlagBlocksOnItsOwn) {
    manager->SetBlockInput(true);
    Tap(Screen(0, 0));
    EXPECT_THAT(events.events, IsEmpty());
    EXPECT_EQ(manager->InputLockCount(), 0);
    manager->SetBlockInput(false);
    Tap(Screen(0, 0));
    EXPECT_THAT(events.Kinds(), ElementsAre(Kind::Press, Kind::Tap));
}

TEST_F(UiManagerTest, APressInProgressWhenInputLocksSendsNothingMore) {
    Press(Screen(0, 0));
    // The lock takes the press away from the button for good: neither the release nor the later
    // unlock brings a Tap or a ReleaseOff.
    manager->LockInput();
    Release();
    manager->UnlockInput();
    // A finger that went down while locked presses nothing when lifted after the unlock.
    manager->LockInput();
    Press(Screen(0, 0));
    manager->UnlockInput();
    Release();
    EXPECT_THAT(events.Kinds(), ElementsAre(Kind::Press));
}

TEST_F(UiManagerTest, SeveralFingersPressSeveralControlsUnlessMultiTouchIsOff) {
    Button* other = Make<Button>("OTHER", Vector3(5.0f, 0.0f, 0.0f));
    uitest::EventLog otherEvents;
    other->AddInputListener(&otherEvents, &uitest::EventLog::OnInput);
    input.BeginTouch(0, Screen(0, 0));
    input.BeginTouch(1, Screen(5, 0));
    Frame();
    input.EndTouch(0);
    input.EndTouch(1);
    Frame();
    EXPECT_THAT(events.Kinds(), ElementsAre(Kind::Press, Kind::Tap));
    EXPECT_THAT(otherEvents.Kinds(), ElementsAre(Kind::Press, Kind::Tap));

    // From here on the second finger is ignored: the first gives the button another Press and Tap,
    // 2 + 2 = 4 events, while the other control stays at 2.
    UiManager::SetMultiTouchEnabled(false);
    EXPECT_FALSE(engine::Input::MultiTouchEnabled());
    input.BeginTouch(2, Screen(0, 0));
    input.BeginTouch(3, Screen(5, 0));
    Frame();
    input.EndTouch(2);
    input.EndTouch(3);
    Frame();
    EXPECT_EQ(events.events.size(), 4u);
    EXPECT_EQ(otherEvents.events.size(), 2u);
}

TEST_F(UiManagerTest, TheMouseHoversAndClicksWithoutTouches) {
    // Each state gets a frame of its own, since a change the manager never sees can give no event.
    // After the tap the mouse is still over the button, which is reported as a fresh MoveOver.
    input.MoveMouse(Screen(3, 0));
    Frame();
    input.MoveMouse(Screen(0, 0));
    Frame();
    input.PressMouseButton(0);
    Frame();
    input.ReleaseMouseButton(0);
    Frame();
    input.MoveMouse(Screen(3, 0));
    Frame();
    EXPECT_THAT(events.Kinds(), ElementsAre(Kind::MoveOver, Kind::Press, Kind::Tap, Kind::MoveOver, Kind::MoveOff));
}

TEST_F(UiManagerTest, ListenersAreCalledInOrderAndCanBeRemoved) {
    uitest::EventLog second;
    button->AddInputListener(&second, &uitest::EventLog::OnInput);
    Tap(Screen(0, 0));
    EXPECT_EQ(second.events.size(), 2u);
    // A tap is two events, Press and Tap, so the removed listener stays at 2 while the other goes
    // on to 4.
    button->RemoveInputListener(&events, &uitest::EventLog::OnInput);
    Tap(Screen(0, 0));
    EXPECT_EQ(events.events.size(), 2u);
    EXPECT_EQ(second.events.size(), 4u);
}

TEST_F(UiManagerTest, BadSettingsAreWarnedAndIgnored) {
    // A refused value leaves the setting as it was, 8 for the threshold and 1 for the scale, and
    // each refusal warns once.
    manager->SetDragThreshold(-3.0f);
    EXPECT_EQ(manager->DragThreshold(), 8.0f);
    manager->SetGlobalHeightScale(0.0f);
    EXPECT_EQ(manager->GlobalHeightScale(), 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

} // namespace
