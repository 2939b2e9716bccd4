/*
 * Presses points on the screen and checks which element of the standard UI gets the press and with
 * what event data. Handlers bound to an image's PointerDown keep copies of the events, while the
 * ordering test asks HitTest directly. Canvases come in two kinds here: one with a camera, whose
 * elements lie in world units, and overlays without one, laid out in screen pixels.
 */
#include "engine/ui/UiEventSystem.h"

#include "fixtures/UiTest.h"

#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerEvent.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::UiCanvas;
using engine::UiEventSystem;
using engine::UiGraphic;
using engine::UiImage;
using engine::UiPointerEvent;
using engine::Vector2;
using engine::Vector3;

// Keeps the events by value, so they can still be inspected after the press has been dispatched.
struct PressLog {
    void OnDown(UiPointerEvent& event) {
        events.push_back(event);
        if (consume) event.Use();
    }
    std::vector<UiPointerEvent> events;
    bool consume = false;
};

class UiEventSystemTest : public uitest::UiTest {
protected:
    /// An image 100 x 50 pixels centred at a screen point, on a screen-overlay canvas.
    UiImage* OverlayImage(const char* name, Vector2 at) {
        // Made on first use and then shared by the images of a test, which puts them all at the
        // same sort order.
        if (!overlay) overlay = Make<UiCanvas>("OverlayCanvas");
        UiImage* image = Make<UiImage>(name);
        image->SetSize(100.0f, 50.0f);
        image->GetTransform()->SetParent(overlay->GetTransform());
        image->GetTransform()->SetPosition(Vector3(at.x, at.y, 0.0f));
        return image;
    }
    UiCanvas* overlay = nullptr;
};

TEST_F(UiEventSystemTest, APressReachesTheElementWithThePressingCamera) {
    UiCanvas* world = Make<UiCanvas>("WorldCanvas");
    world->SetCamera(camera);
    UiImage* image = Make<UiImage>("UIDayUnderline");
    image->SetSize(2.0f, 1.0f);
    image->GetTransform()->SetParent(world->GetTransform());
    PressLog presses;
    image->PointerDown().Bind(&presses, &PressLog::OnDown);

    // The image is 2 x 1 units around the origin, reaching 1 to the side and 0.5 up, so (0.5,
    // 0.25) is on it and (1.5, 0) is not.
    Press(Screen(0.5f, 0.25f));
    ASSERT_EQ(presses.events.size(), 1u);
    EXPECT_EQ(presses.events[0].pressEventCamera, camera);
    EXPECT_EQ(presses.events[0].target, image);
    EXPECT_EQ(presses.events[0].position, Screen(0.5f, 0.25f));
    Release();
    Press(Screen(1.5f, 0.0f)); // beside it
    EXPECT_EQ(presses.events.size(), 1u);
    Release();
}

TEST_F(UiEventSystemTest, OverlayElementsAreInScreenPixelsWithoutCamera) {
    UiImage* image = OverlayImage("UIPanel", Vector2(640.0f, 360.0f));
    PressLog presses;
    image->PointerDown().Bind(&presses, &PressLog::OnDown);
    // The image spans x 590 to 690 and y 335 to 385: this press is just inside, the next one 5
    // pixels beyond the right edge.
    Press(Vector2(685.0f, 380.0f));
    Release();
    Press(Vector2(695.0f, 360.0f));
    Release();
    ASSERT_EQ(presses.events.size(), 1u);
    EXPECT_EQ(presses.events[0].pressEventCamera, nullptr);
}

TEST_F(UiEventSystemTest, TheFrontMostRaycastTargetTakesThePress) {
    UiImage* back = OverlayImage("BACK", Vector2(640.0f, 360.0f));
    UiImage* front = OverlayImage("FRONT", Vector2(640.0f, 360.0f));
    // Both images cover the same area on the same canvas, and the one made later wins. Once it is
    // no raycast target it is passed over and the image beneath is hit.
    EXPECT_EQ(UiEventSystem::HitTest(Vector2(640.0f, 360.0f)), front);
    front->SetRaycastTarget(false);
    EXPECT_EQ(UiEventSystem::HitTest(Vector2(640.0f, 360.0f)), back);
    front->SetRaycastTarget(true);
    // A canvas of a higher sort order is on top whatever was made later.
    UiCanvas* popup = Make<UiCanvas>("PopupCanvas");
    popup->SetSortOrder(5);
    back->GetTransform()->SetParent(popup->GetTransform());
    EXPECT_EQ(UiEventSystem::HitTest(Vector2(640.0f, 360.0f)), back);
    back->SetEnabled(false);
    EXPECT_EQ(UiEventSystem::HitTest(Vector2(640.0f, 360.0f)), front);
}

TEST_F(UiEventSystemTest, TheSpriteKitsInputLockDoesNotStopTheStandardUI) {
    UiImage* image = OverlayImage("UIConfirm", Vector2(640.0f, 360.0f));
    PressLog presses;
    image->PointerDown().Bind(&presses, &PressLog::OnDown);
    // Both ways of blocking the UiManager are on, the lock count and the flag, and the press still
    // arrives.
    engine::UiManager::Instance()->LockInput();
    engine::UiManager::Instance()->SetBlockInput(true);
    Tap(Vector2(640.0f, 360.0f));
    EXPECT_EQ(presses.events.size(), 1u);
}

TEST_F(UiEventSystemTest, TheMouseWorksWithoutTouches) {
    UiImage* image = OverlayImage("UIPanel", Vector2(640.0f, 360.0f));
    PressLog presses;
    image->PointerDown().Bind(&presses, &PressLog::OnDown);
    input.MoveMouse(Vector2(640.0f, 360.0f));
    input.PressMouseButton(0);
    // A frame runs between press and release so that the button is seen held down. The resulting
    // event carries -1 as its pointer id, which tells the mouse from a finger.
    Frame();
    input.ReleaseMouseButton(0);
    Frame();
    ASSERT_EQ(presses.events.size(), 1u);
    EXPECT_EQ(presses.events[0].pointerId, -1);
}

} // namespace
