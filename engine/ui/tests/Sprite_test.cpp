/*
 * Checks where a sprite lies and which screen points hit it as its anchor, offset, scale, rotation
 * and camera change. Most tests think in world units: HitsAt converts a position to a screen point
 * and passes it to HitTest, so the conversion back through the camera is tested too. LocalRect is
 * the drawn rectangle, global scales included. The touch area starts from that rectangle, or from
 * an override, and is then scaled about its own centre.
 */
#include "engine/ui/Sprite.h"

#include "fixtures/UiTest.h"

#include "engine/core/Log.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::LogLevel;
using engine::Rect;
using engine::Sprite;
using engine::SpriteAnchor;
using engine::Vector3;

class SpriteTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        sprite = Make<Sprite>("PANEL");
        sprite->SetSize(2.0f, 1.0f);
    }
    bool HitsAt(float x, float y) const { return sprite->HitTest(Screen(x, y)); }

    Sprite* sprite = nullptr;
};

// The rectangles are for the 2 x 1 sprite of the fixture, with y pointing up. An upper anchor puts
// the origin on the top edge, so the lower edge is at y -1.
struct AnchorCase {
    SpriteAnchor anchor;
    Rect expected;
};

TEST_F(SpriteTest, TheAnchorPlacesTheRectangleAroundTheOrigin) {
    const std::vector<AnchorCase> cases = {
        {SpriteAnchor::UpperLeft, Rect(0, -1, 2, 1)},     {SpriteAnchor::UpperCenter, Rect(-1, -1, 2, 1)},
        {SpriteAnchor::UpperRight, Rect(-2, -1, 2, 1)},   {SpriteAnchor::MiddleLeft, Rect(0, -0.5f, 2, 1)},
        {SpriteAnchor::MiddleCenter, Rect(-1, -0.5f, 2, 1)}, {SpriteAnchor::MiddleRight, Rect(-2, -0.5f, 2, 1)},
        {SpriteAnchor::LowerLeft, Rect(0, 0, 2, 1)},      {SpriteAnchor::LowerCenter, Rect(-1, 0, 2, 1)},
        {SpriteAnchor::LowerRight, Rect(-2, 0, 2, 1)},
        // A value from a hand-edited file outside the nine counts as the centre.
        {static_cast<SpriteAnchor>(12), Rect(-1, -0.5f, 2, 1)},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        sprite->SetAnchor(c.anchor);
        EXPECT_EQ(sprite->LocalRect(), c.expected);
        // The points lie 0.1 inside two opposite corners and 0.1 beyond the left and top edges.
        // For MiddleCenter, (-0.9, -0.4) and (0.9, 0.4) hit, while (-1.1, 0) and (0, 0.6) miss.
        const Rect r = c.expected;
        EXPECT_TRUE(HitsAt(r.x + 0.1f, r.y + 0.1f));
        EXPECT_TRUE(HitsAt(r.XMax() - 0.1f, r.YMax() - 0.1f));
        EXPECT_FALSE(HitsAt(r.x - 0.1f, r.y + 0.5f));
        EXPECT_FALSE(HitsAt(r.x + 1.0f, r.YMax() + 0.1f));
    }
}

TEST_F(SpriteTest, TheDrawingOffsetMovesTheQuadAndItsTouchArea) {
    sprite->SetDrawOffset(Vector3(3.0f, 0.0f, 0.0f));
    // The centred rectangle starts at x -1, and the offset of 3 moves that to 2.
    EXPECT_EQ(sprite->LocalRect(), Rect(2.0f, -0.5f, 2.0f, 1.0f));
    // Corner 0 is the lower left and corner 2 the upper right, diagonally opposite.
    const auto corners = sprite->LocalCorners();
    EXPECT_EQ(corners[0], Vector3(2.0f, -0.5f, 0.0f));
    EXPECT_EQ(corners[2], Vector3(4.0f, 0.5f, 0.0f));
    EXPECT_TRUE(HitsAt(3.0f, 0.0f));
    EXPECT_FALSE(HitsAt(0.0f, 0.0f));
}

TEST_F(SpriteTest, TheTouchAreaScaleGrowsTheHitAreaAboutItsCentre) {
    // 2 x 1 centred: x in -1..1. Just outside the drawn sprite:
    EXPECT_FALSE(HitsAt(1.2f, 0.0f));
    EXPECT_FALSE(HitsAt(0.0f, 0.6f));
    sprite->SetTouchAreaScale(Vector3(1.5f, 1.5f, 1.0f));
    // Scaled: x in -1.5..1.5, y in -0.75..0.75.
    EXPECT_TRUE(HitsAt(1.2f, 0.0f));
    EXPECT_TRUE(HitsAt(-1.4f, 0.0f));
    EXPECT_TRUE(HitsAt(0.0f, 0.7f));
    EXPECT_FALSE(HitsAt(1.6f, 0.0f));
    EXPECT_FALSE(HitsAt(0.0f, 0.8f));
    // The drawn rectangle itself is unchanged.
    EXPECT_EQ(sprite->LocalRect(), Rect(-1, -0.5f, 2, 1));
}

TEST_F(SpriteTest, AHitRectangleOverrideReplacesTheDrawnRectangle) {
    // Covers x 3..4 and y 1..3, well away from the drawn sprite, so a hit at the origin would mean
    // that the old rectangle still counts.
    sprite->SetHitRectOverride(Rect(3.0f, 1.0f, 1.0f, 2.0f));
    EXPECT_TRUE(HitsAt(3.5f, 2.5f));
    EXPECT_FALSE(HitsAt(0.0f, 0.0f));
    sprite->SetTouchAreaScale(Vector3(2.0f, 1.0f, 1.0f));
    // Before the scaling, 2.6 was outside 3..4, so this hit shows that the touch area scale
    // applies to an override as well.
    EXPECT_TRUE(HitsAt(2.6f, 1.5f)); // x now 2.5..4.5
    sprite->ClearHitRectOverride();
    EXPECT_TRUE(HitsAt(0.0f, 0.0f));
    EXPECT_FALSE(HitsAt(3.5f, 2.5f));
}

TEST_F(SpriteTest, HitTestingFollowsTheObjectsScaleAndRotation) {
    // Doubling the scale moves the right edge from x 1 to x 2, between the two points tested.
    sprite->GetTransform()->SetLocalScale(Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_TRUE(HitsAt(1.8f, 0.0f));
    EXPECT_FALSE(HitsAt(2.2f, 0.0f));
    // Scale goes back to one first, so that the rotation is tested on the plain 2 x 1 shape: after
    // 90 degrees about z it covers x -0.5..0.5 and y -1..1.
    sprite->GetTransform()->SetLocalScale(Vector3::one);
    sprite->GetTransform()->SetEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
    EXPECT_TRUE(HitsAt(0.0f, 0.9f)); // the long side now runs along y
    EXPECT_FALSE(HitsAt(0.9f, 0.0f));
    // Turned edge-on to the camera: nothing can hit it.
    sprite->GetTransform()->SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    EXPECT_FALSE(HitsAt(0.0f, 0.0f));
}

TEST_F(SpriteTest, GlobalScalesOfTheManagerScaleEverySprite) {
    engine::UiManager* manager = engine::UiManager::Instance();
    manager->SetGlobalWidthScale(2.0f);
    manager->SetGlobalHeightScale(3.0f);
    // The width becomes 2 * 2 and the height 1 * 3, and the centred anchor puts the lower left
    // corner at half of each, (-2, -1.5).
    EXPECT_EQ(sprite->LocalRect(), Rect(-2.0f, -1.5f, 4.0f, 3.0f));
    EXPECT_TRUE(HitsAt(1.9f, 1.4f));
    // A negative scale is refused with a warning, and the earlier 2 stays in force.
    manager->SetGlobalWidthScale(-1.0f);
    EXPECT_EQ(manager->GlobalWidthScale(), 2.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(SpriteTest, TheHideMessageSetsTheHiddenFlagApartFromTheActiveFlag) {
    EXPECT_TRUE(sprite->IsShown());
    sprite->GetGameObject()->SendMessage("Hide", true);
    EXPECT_TRUE(sprite->IsHidden());
    EXPECT_FALSE(sprite->IsShown());
    EXPECT_TRUE(sprite->GetGameObject()->ActiveSelf());
    sprite->GetGameObject()->SendMessage("Hide", false);
    EXPECT_TRUE(sprite->IsShown());
    // IsShown needs both conditions: the sprite is no longer hidden here, yet an inactive object
    // is enough to make it false.
    sprite->GetGameObject()->SetActive(false);
    EXPECT_FALSE(sprite->IsHidden());
    EXPECT_FALSE(sprite->IsShown());
}

TEST_F(SpriteTest, ARenderCameraOfItsOwnIsUsedInPlaceOfTheUICamera) {
    // Without a camera of its own, the sprite uses the fixture's UI camera.
    EXPECT_EQ(sprite->RenderCamera(), camera);
    engine::Camera* other = Make<engine::Camera>("OTHER", Vector3(100.0f, 0.0f, -10.0f));
    other->SetOrthographic(true);
    sprite->SetRenderCamera(other);
    EXPECT_EQ(sprite->RenderCamera(), other);
    // The other camera looks at x 100, so the screen centre no longer shows the sprite.
    EXPECT_FALSE(sprite->HitTest(engine::Vector2(640.0f, 360.0f)));
    // Now the sprite is in the middle of the other camera's view, so the same pixel hits it.
    sprite->GetTransform()->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(sprite->HitTest(engine::Vector2(640.0f, 360.0f)));
}

TEST_F(SpriteTest, BadSizesAreWarnedAndBecomeZero) {
    // Each dimension is judged by itself: the negative width becomes 0, while the height of 2 is
    // kept.
    sprite->SetSize(-1.0f, 2.0f);
    EXPECT_EQ(sprite->Width(), 0.0f);
    EXPECT_EQ(sprite->Height(), 2.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    // With no width there is no area left to hit.
    EXPECT_FALSE(HitsAt(0.1f, 0.0f));
}

} // namespace
