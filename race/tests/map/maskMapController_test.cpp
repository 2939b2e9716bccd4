/*
 * Checks the race display's track map by posing cars on a stopped clock, running frames and
 * reading back the map's material, marker objects and log. The fixture builds the race first, then
 * the display layout, and one start-up frame lets the map find its parts. After that, speed sets
 * how much of the map shows, the car's position and heading set the window's offset and rotation,
 * and the opponent's distance is measured against the resulting zoom.
 */
#include "race/map/maskMapController.h"

#include "race/tests/map/TrackMapTest.h"
#include "screens_race/HUDComboLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/data/Texture.h"
#include "engine/ui/UiManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace maskMapController_test {

using engine::Vector2;
using engine::Vector3;

/// The display's track map in its layout, on a race of the fixture.
class MaskMapTest : public drift::testing::TrackMapTest {
protected:
    /// The race on `scene` with the display's layout; the map sets itself up in the next frame.
    maskMapController* Display(int scene, bool withLocators = true) {
        // The race comes first because it provides the display object the layout is built on. The
        // start-up frame inside StartAndStopClock then readies the map, so settings it reads at
        // start-up must be made before calling Display.
        Race(scene, withLocators);
        HUDComboLayout::Build(*hud->GetGameObject(), *engine::UiManager::EnsureUICamera(),
                              hud->m_comboContoller.Get());
        map = hud->GetGameObject()->GetComponent<maskMapController>();
        StartAndStopClock();
        return map;
    }
    Vector2 Scale() const { return map->MapMaterial()->GetTextureScale("_MainTex"); }
    Vector2 Offset() const { return map->MapMaterial()->GetTextureOffset("_MainTex"); }
    engine::GameObject* OpponentHolder() const { return map->m_opponentRoot.Get(); }

    maskMapController* map = nullptr;
};

TEST_F(MaskMapTest, AtRestAnEighthOfTheMapShowsAndFromOneHundredMetresPerSecondAThird) {
    struct Case {
        int scene;
        float speed;
        float scale;
    };
    const Case cases[] = {{1, 0.0f, 1.0f / 8.0f},   {1, 50.0f, 1.0f / 5.5f},  {1, 100.0f, 1.0f / 3.0f},
                          {1, 250.0f, 1.0f / 3.0f}, {13, 0.0f, 1.0f / 3.0f}, {13, 100.0f, 1.0f}};
    int scene = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + " at " + std::to_string(c.speed));
        // The race is rebuilt only when the scene changes; starting from 0 makes the first case
        // load one.
        if (c.scene != scene) {
            Display(c.scene);
            ASSERT_TRUE(map->IsReady());
            scene = c.scene;
        }
        Pose(player, {0.0f, 50.0f, 0.0f}, 0.0f, c.speed);
        Frame();
        EXPECT_NEAR(map->m_mapScale, c.scale, 1e-5f);
        EXPECT_NEAR(Scale().x, c.scale, 1e-5f);
        EXPECT_NEAR(Scale().y, c.scale, 1e-5f);
    }
}

TEST_F(MaskMapTest, TheMapCarriesTheTrackTextureOfTheDeviceClassSize) {
    struct Case {
        eDeviceClassQvn deviceClass;
        const char* path;
    };
    for (const Case c : {Case{eDeviceClassQvn::AndroidFastLargeDevice, "_SHARED/Textures/MiniMaps/HUD_MINIMAP_TRACK04"},
                         Case{eDeviceClassQvn::SlowDevice, "_SHARED/Textures/MiniMaps_halfsize/HUD_MINIMAP_TRACK04"}}) {
        SCOPED_TRACE(c.path);
        // Has to be set before Display, as the texture is picked while the map sets itself up.
        CONST::DEVICE_CLASS = c.deviceClass;
        Display(4);
        const engine::Texture* texture = map->MapMaterial()->GetTexture("_MapTex");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->ResourcePath(), c.path);
    }
}

// With the corners at -500 to 500 and -1000 to 1000, u is (x + 500) / 1000 and v is (z + 1000) /
// 2000. The car at x 250, z 500 therefore lies at 0.75, 0.75.
TEST_F(MaskMapTest, TheVisibleWindowIsCentredOnTheCarsPlaceAndTurnsWithItsHeading) {
    Display(1);
    struct Case {
        const char* name;
        Vector3 position;
        float u, v; // the car's place on the texture (v up from the south edge)
    };
    const Case cases[] = {{"north-west corner", {-500.0f, 50.0f, 1000.0f}, 0.0f, 1.0f},
                          {"centre", {0.0f, 50.0f, 0.0f}, 0.5f, 0.5f},
                          {"south-east corner", {500.0f, 50.0f, -1000.0f}, 1.0f, 0.0f},
                          {"east of centre, a quarter north", {250.0f, 50.0f, 500.0f}, 0.75f, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pose(player, c.position, 30.0f);
        Frame();
        // The texture offset is the window's lower left corner, so half the scale is added to get
        // its centre. At the north-west corner the offset is -0.0625, 0.9375: the window may reach
        // past the texture's edge.
        const float half = map->m_mapScale * 0.5f;
        EXPECT_NEAR(Offset().x + half, c.u, 1e-4f);
        EXPECT_NEAR(Offset().y + half, c.v, 1e-4f);
        EXPECT_NEAR(map->m_mapRoot->GetTransform()->LocalEulerAngles().z, 30.0f, 1e-3f);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(MaskMapTest, WithAFrameSkipOfThreeTheMapChangesInEveryThirdFrameOnly) {
    struct Case {
        int skip;
        int period; // frames between two refreshes
    };
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.skip);
        Display(1);
        map->m_frameSkip = c.skip;
        // Start-up has already run a frame, so the counter is put back to make the skip count from
        // frame 1.
        map->m_curFrameSkip = 0;
        int changes = 0;
        for (int frame = 1; frame <= 9; ++frame) {
            // The speed differs in each frame and stays at 90 or less, below the point where the
            // zoom stops changing. A refresh thus cannot leave the scale as it was, and the exact
            // comparison below can detect it.
            Pose(player, {0.0f, 50.0f, 0.0f}, 0.0f, static_cast<float>(frame) * 10.0f);
            const float before = map->m_mapScale;
            Frame();
            const bool changed = map->m_mapScale != before;
            EXPECT_EQ(changed, frame % c.period == 0) << "frame " << frame;
            changes += changed ? 1 : 0;
        }
        EXPECT_EQ(changes, 9 / c.period);
    }
}

// The limit is fixed in layout units, so its reach in metres grows as the map zooms out. At 100
// m/s one unit is about 366.7 m and the limit lies near 794 m, which is why 350 m is hidden at
// rest but shown at speed, and 800 m is not.
TEST_F(MaskMapTest, TheOpponentMarkerShowsUpToItsLimitAndZoomingOutBringsFartherOpponentsIn) {
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tournament);
    Display(1);
    AICar* ghost = MakeOpponent();
    ASSERT_NE(ghost, nullptr);
    Frame(); // the ghost's start-up
    // Container 5 wide: the limit is 0.75 x 2.5^2 squared layout units; at rest 137.5 world
    // units make one layout unit, so the marker shows below about 297.7 m.
    ASSERT_FLOAT_EQ(map->m_opponentMaxOffset, 4.6875f);
    struct Case {
        float distance; // metres east of the player
        float speed;    // the player's
        bool shown;
    };
    const Case cases[] = {{250.0f, 0.0f, true}, {297.0f, 0.0f, true}, {299.0f, 0.0f, false},
                          {350.0f, 0.0f, false}, {350.0f, 100.0f, true}, {800.0f, 100.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Pose(player, {0.0f, 50.0f, 0.0f}, 0.0f, c.speed);
        Pose(ghost, {c.distance, 50.0f, 0.0f}, 45.0f);
        Frame();
        EXPECT_EQ(OpponentHolder()->ActiveSelf(), c.shown);
        // Position and angle are compared only while the marker is shown.
        if (!c.shown) continue;
        const float d = c.distance / (maskMapController::MAGIC * map->m_mapScale);
        const Vector3 local = OpponentHolder()->GetTransform()->LocalPosition();
        EXPECT_NEAR(local.x - map->m_opponentInitPos.x, d, 1e-4f);
        EXPECT_NEAR(local.z - map->m_opponentInitPos.z, 0.25f, 1e-5f);
        EXPECT_NEAR(OpponentHolder()->GetTransform()->LocalEulerAngles().z, 45.0f, 1e-3f); // 90 - 45
    }
    // Distance switches the holder object on and off and leaves the sprite alone; even after the
    // last case, out of range, the sprite itself is not hidden.
    EXPECT_FALSE(map->m_opponentMarker->GetComponent<engine::Sprite>()->IsHidden());
}

TEST_F(MaskMapTest, InCareerAndPracticeTheOpponentMarkerStaysHidden) {
    for (const ePlayMode mode : {ePlayMode::playmode_career, ePlayMode::playmode_practice}) {
        SCOPED_TRACE(static_cast<int>(mode));
        GameManager::Instance().SetPlayMode(mode);
        Display(1);
        AICar* ghost = MakeOpponent();
        ASSERT_NE(ghost, nullptr);
        Frame();
        // Ten metres is well within range, so only the play mode can be what hides the marker.
        Pose(ghost, {10.0f, 50.0f, 0.0f}, 0.0f);
        map->m_opponentMarker->GetComponent<engine::Sprite>()->Hide(false); // shown: the next refresh hides it
        Frames(3);
        EXPECT_TRUE(map->m_opponentMarker->GetComponent<engine::Sprite>()->IsHidden());
        EXPECT_FALSE(map->m_positionMarker->GetComponent<engine::Sprite>()->IsHidden());
    }
}

TEST_F(MaskMapTest, LocatorsOfZeroWidthCountAsMissingWithOneWarning) {
    Display(1, false);
    Locator("locator_nw", {-500.0f, 0.0f, 1000.0f});
    Locator("locator_se", {-500.0f, 0.0f, -1000.0f});
    // The map started without locators, so it has to look again for the pair just made. Clearing
    // the log afterwards leaves only what the following frames report.
    map->m_locators.Find();
    log.Clear();
    const Vector2 before = Offset();
    for (int frame = 0; frame < 5; ++frame) {
        Pose(player, {100.0f * static_cast<float>(frame), 50.0f, 0.0f}, 0.0f);
        Frame();
    }
    // The player moves 100 m east per frame, yet with zero width no place can be computed, so the
    // last offset is kept and the warning is not repeated.
    EXPECT_EQ(Offset(), before) << "the offset stays";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "span 0.000000 x 2000.000000 world units"));
    EXPECT_TRUE(std::isfinite(map->m_mapScale));
}

// Contrasts two losses: without the map object the component never becomes ready, while a missing
// marker costs only that marker.
TEST_F(MaskMapTest, ALayoutWithoutTheMapOrAMarkerSaysWhichAndKeepsWhatItCan) {
    Race(1);
    // Without the map: the one error, and the component stays inert.
    auto* inert = engine::GameObject::Create("layout")->AddComponent<maskMapController>();
    log.Clear();
    StartAndStopClock();
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Cannot find minimap in scene!"));
    EXPECT_FALSE(inert->IsReady());
    Frames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

    // Without the opponent marker: one error naming it; the map still works.
    HUDComboLayout::Build(*hud->GetGameObject(), *engine::UiManager::EnsureUICamera(), nullptr);
    engine::GameObject* minimap = hud->GetGameObject()->GetTransform()->Find("HUD_MINIMAP")->GetGameObject();
    // Removed at once and before the first frame after the build, so the map's start-up already
    // finds the marker gone.
    engine::Object::DestroyImmediate(minimap->GetTransform()->Find("MM_OPPONENT")->GetGameObject());
    map = hud->GetGameObject()->GetComponent<maskMapController>();
    log.Clear();
    Pose(player, {0.0f, 50.0f, 0.0f}, 0.0f, 100.0f);
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "\"MM_OPPONENT\""));
    EXPECT_TRUE(map->IsReady());
    EXPECT_NEAR(map->m_mapScale, 1.0f / 3.0f, 1e-5f);
}

} // namespace maskMapController_test
