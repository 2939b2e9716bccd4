/*
 * Checks where a minimap component puts the two car markers, how it turns them and when it hides
 * them, using a small layout built by hand. The usual path is Race, then Layout, then
 * StartAndStopClock; a test then poses the car or changes shared state such as the race state, and
 * runs a frame before it reads the sprites. The expected positions rest on the 10 x 10 map from
 * Layout, so another size there changes them.
 */
#include "race/map/minimapController.h"

#include "race/tests/map/TrackMapTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/ToggleButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minimapController_test {

using engine::Vector3;
using GameState = GameController::GameState;

/// A small layout: the map "HUD_MINI_MAP" (10 x 10, one state per track) and both markers
/// below one object that carries the component.
class MinimapTest : public drift::testing::TrackMapTest {
protected:
    // The component is added last, once the children and their sprites exist, so it finds a
    // complete tree whenever it looks for its parts. Passing false leaves out the opponent marker
    // for the test of an incomplete layout.
    minimapController* Layout(bool withOpponentMarker = true) {
        engine::GameObject* root = engine::GameObject::Create("HUD_MINIMAP_LAYOUT");
        auto* map = Child(*root, "HUD_MINI_MAP")->AddComponent<engine::ToggleButton>();
        map->SetSize(10.0f, 10.0f);
        std::vector<std::string> states;
        // The bound is inclusive and gives 14 states, TRACK0 to TRACK13, so a track's enum value
        // can be compared directly with the state number.
        for (int t = 0; t <= 13; ++t) states.push_back("TRACK" + std::to_string(t));
        map->SetStates(states);
        Child(*root, "HUD_MINIMAP_POSITION_MARKER")->AddComponent<engine::Sprite>();
        if (withOpponentMarker) Child(*root, "HUD_MINIMAP_OPPONENT_MARKER")->AddComponent<engine::Sprite>();
        return root->AddComponent<minimapController>();
    }
    static engine::GameObject* Child(engine::GameObject& parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->GetTransform()->SetParent(parent.GetTransform(), false);
        return child;
    }
    // Brings the angle into -180..180 to match signed expectations: 225 becomes -135. An angle of
    // 359.9 becomes -0.1, which would otherwise miss an expected 0 by almost a full turn.
    static float Turn(const engine::Sprite& marker) {
        float z = marker.GetTransform()->LocalEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
};

TEST_F(MinimapTest, MarkersTurnWithTheCarsHeadingAndStandOnTheMapFromTheLocators) {
    Race(1);
    CONST::TRACK_TYPE = eTrack::alps1;
    minimapController* minimap = Layout();
    StartAndStopClock();
    EXPECT_EQ(minimap->miniMap->StateNum(), static_cast<int>(eTrack::alps1));
    EXPECT_FALSE(minimap->miniMap->TouchEnabled());
    struct Case {
        // The expected turn is 180 - yaw brought into range: 45 gives 135, while -45 gives 225 and
        // so -135.
        float yaw;
        float turn; // the marker's local z turn, -180..180
    };
    // Measured from due south: east-bound is +90, west-bound -90.
    for (const Case c : {Case{90.0f, 90.0f}, Case{-90.0f, -90.0f}, Case{180.0f, 0.0f}, Case{45.0f, 135.0f},
                         Case{-45.0f, -135.0f}}) {
        SCOPED_TRACE(c.yaw);
        // The place is the same in each case, so only the turn varies and the position can be
        // checked once after the loop.
        Pose(player, {250.0f, 50.0f, -500.0f}, c.yaw);
        Frame();
        EXPECT_NEAR(Turn(*minimap->positionMarker), c.turn, 1e-3f);
    }
    // fx = 0.75, fz = -0.75 from the north-west corner; the corner is the map's top left (-5, 5).
    const Vector3 at = minimap->positionMarker->GetTransform()->Position();
    EXPECT_NEAR(at.x, -5.0f - 0.75f * 10.0f, 1e-3f);
    EXPECT_NEAR(at.y, 5.0f + 0.75f * 10.0f, 1e-3f);
    EXPECT_NEAR(at.z, -0.25f, 1e-5f);
}

TEST_F(MinimapTest, MarkersHideDuringTheReplayAndTheEndingAndShowInEveryOtherState) {
    // Career would keep the opponent marker hidden, as the next test shows, and the visible states
    // could not be checked for it.
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_multiplayer);
    Race(1);
    minimapController* minimap = Layout();
    AICar* ghost = MakeOpponent();
    ASSERT_NE(ghost, nullptr);
    StartAndStopClock();
    Frame(); // both cars taken
    for (int s = 0; s <= 10; ++s) {
        const auto state = static_cast<GameState>(s);
        SCOPED_TRACE(s);
        controller->gameCurrentState = state;
        Frame();
        const bool hidden = state == GameState::GameReplay || state == GameState::GameEnding;
        EXPECT_EQ(minimap->positionMarker->IsHidden(), hidden);
        EXPECT_EQ(minimap->opponentMarker->IsHidden(), hidden);
    }
    // The player's marker is expected at -0.25, so the two markers keep different depths even when
    // they overlap.
    EXPECT_NEAR(minimap->opponentMarker->GetTransform()->Position().z, -0.24f, 1e-5f);
}

TEST_F(MinimapTest, InCareerTheOpponentMarkerStaysHidden) {
    Race(1);
    minimapController* minimap = Layout();
    // An opponent must exist, or the marker could be hidden merely for want of a car.
    ASSERT_NE(MakeOpponent(), nullptr);
    StartAndStopClock();
    minimap->opponentMarker->Hide(false); // shown by mistake: the next frame hides it
    Frames(3);
    EXPECT_TRUE(minimap->opponentMarker->IsHidden());
    EXPECT_FALSE(minimap->positionMarker->IsHidden());
}

TEST_F(MinimapTest, WithoutLocatorsTheMarkersKeepTheirPlaces) {
    Race(1, false);
    minimapController* minimap = Layout();
    StartAndStopClock();
    // An arbitrary place that no map calculation here yields, so any move by the component would
    // show.
    minimap->positionMarker->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
    Pose(player, {250.0f, 50.0f, -500.0f}, 90.0f);
    Frames(2);
    EXPECT_EQ(minimap->positionMarker->GetTransform()->Position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(Turn(*minimap->positionMarker), 90.0f, 1e-3f) << "still turned";
    EXPECT_FALSE(log.HasContaining(engine::LogLevel::Warning, "locator")) << "missing locators are not a fault";
}

TEST_F(MinimapTest, ALayoutWithoutTheMapOrAMarkerSaysWhich) {
    Race(1);
    auto* inert = engine::GameObject::Create("empty")->AddComponent<minimapController>();
    minimapController* minimap = Layout(false);
    // Drops what the setup logged, so the count of two below covers one error for the empty object
    // and one for the missing marker.
    log.Clear();
    StartAndStopClock();
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Cannot find minimap in scene!"));
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "\"HUD_MINIMAP_OPPONENT_MARKER\"; that marker is skipped"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_EQ(inert->miniMap.Get(), nullptr);
    // The inert component is still in the scene during these frames, and the incomplete layout
    // must go on turning the marker it has.
    Pose(player, {0.0f, 50.0f, 0.0f}, 90.0f);
    Frames(2);
    EXPECT_NEAR(Turn(*minimap->positionMarker), 90.0f, 1e-3f);
}

} // namespace minimapController_test
