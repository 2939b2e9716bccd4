/*
 * Checks that a progress strip places its car markers along the course according to each car's
 * target checkpoint, and that it hides markers or removes itself where the mode or track calls for
 * it. Layout builds the strip and Checkpoint fills the race controller's list; StartAndStopClock
 * then starts the component, and later frames move the markers. The course's place and width from
 * Layout determine the expected numbers.
 */
#include "race/map/progressmapController.h"

#include "race/track/CheckPoint.h"
#include "race/tests/map/TrackMapTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

namespace progressmapController_test {

using engine::Vector3;

/// A small layout: "HUD_PROGRESSMAP" with the course (14 wide, at (2, -3)) and both markers,
/// below the component's object; checkpoints numbered 0, 5 and 10 on the race controller.
class ProgressMapTest : public drift::testing::TrackMapTest {
protected:
    progressmapController* Layout() {
        engine::GameObject* root = engine::GameObject::Create("HUD");
        engine::GameObject* strip = Child(*root, "HUD_PROGRESSMAP", Vector3::zero);
        // The strip sits at zero below the root, so this local place is also the world position
        // that the tests read.
        Child(*strip, "PM_COURSE", {2.0f, -3.0f, 0.0f})->AddComponent<engine::Sprite>()->SetSize(14.0f, 1.0f);
        Child(*strip, "PM_PLAYER", Vector3::zero)->AddComponent<engine::Sprite>();
        Child(*strip, "PM_OPPONENT", Vector3::zero)->AddComponent<engine::Sprite>();
        return root->AddComponent<progressmapController>();
    }
    static engine::GameObject* Child(engine::GameObject& parent, const char* name, const Vector3& at) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->GetTransform()->SetParent(parent.GetTransform(), false);
        child->GetTransform()->SetLocalPosition(at);
        return child;
    }
    // Appends to the controller's list in call order. The number is assigned separately, as the
    // object's name alone does not set the field.
    CheckPoint* Checkpoint(int number) {
        auto* checkpoint = engine::GameObject::Create("CheckPoint_" + std::to_string(number))->AddComponent<CheckPoint>();
        checkpoint->number = number;
        controller->checkPoints.emplace_back(checkpoint);
        return checkpoint;
    }
};

TEST_F(ProgressMapTest, MarkersMoveFromTheCourseStartNineFourteenthsAlongWithTheCarsProgress) {
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tournament);
    Race(1);
    progressmapController* strip = Layout();
    AICar* ghost = MakeOpponent();
    ASSERT_NE(ghost, nullptr);
    // The highest number, 10, stands for full progress, so checkpoint 5 is 5 / 10 = 0.5 of the
    // way.
    CheckPoint* first = Checkpoint(0);
    CheckPoint* middle = Checkpoint(5);
    CheckPoint* last = Checkpoint(10);
    StartAndStopClock();
    Frame(); // both cars taken
    struct Case {
        CheckPoint* target;
        float progress;
    };
    for (const Case c : {Case{first, 0.0f}, Case{middle, 0.5f}, Case{last, 1.0f}}) {
        SCOPED_TRACE(c.progress);
        player->targetCheckpoint = c.target;
        // The opponent keeps the last checkpoint while the player's changes, which shows that the
        // markers move independently: its x stays at 2 + 9 = 11.
        ghost->targetCheckpoint = last;
        Frame();
        const Vector3 at = strip->m_playerMarker->GetTransform()->Position();
        // The three cases give x = 2, 6.5 and 11, while z below goes 0, -1 and -2.
        EXPECT_NEAR(at.x, 2.0f + 9.0f * c.progress, 1e-4f); // 9/14 of 14
        EXPECT_NEAR(at.y, -3.0f, 1e-5f);
        EXPECT_NEAR(at.z, -2.0f * c.progress, 1e-5f);
        EXPECT_NEAR(strip->m_opponentMarker->GetTransform()->Position().x, 11.0f, 1e-4f);
    }
}

TEST_F(ProgressMapTest, OnTheParkingTrackTheStripShowsNoMarkersAndRemovesItself) {
    Race(13);
    CONST::TRACK_TYPE = eTrack::parking;
    progressmapController* strip = Layout();
    // Looked up by path and held separately, because the component that would lead to it is gone
    // after the clock has started.
    engine::Sprite* marker = strip->GetGameObject()->GetTransform()->Find("HUD_PROGRESSMAP/PM_PLAYER")
                                 ->GetGameObject()->GetComponent<engine::Sprite>();
    marker->GetTransform()->SetPosition({7.0f, 7.0f, 7.0f});
    // Taken while the component still exists; the strip pointer must not be used after
    // StartAndStopClock.
    engine::GameObject* layout = strip->GetGameObject();
    StartAndStopClock();
    EXPECT_EQ(layout->GetComponent<progressmapController>(), nullptr);
    EXPECT_TRUE(marker->IsHidden());
    Frames(2);
    // The place set before the start is unchanged, so neither the start nor the later frames moved
    // the marker.
    EXPECT_EQ(marker->GetTransform()->Position(), Vector3(7.0f, 7.0f, 7.0f));
}

TEST_F(ProgressMapTest, InPracticeTheOpponentMarkerStaysHidden) {
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_practice);
    Race(1);
    progressmapController* strip = Layout();
    // With a car present, the hidden marker is due to the mode and not to a missing opponent.
    ASSERT_NE(MakeOpponent(), nullptr);
    StartAndStopClock();
    strip->m_opponentMarker->Hide(false); // a layout may show it: the next frame hides it
    Frames(2);
    EXPECT_TRUE(strip->m_opponentMarker->IsHidden());
}

} // namespace progressmapController_test
