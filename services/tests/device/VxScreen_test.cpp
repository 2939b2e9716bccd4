/*
 * Checks the screen services: the resize event, the safe area, the aspect ratio and the touch test
 * on a rectangle given in fractions of the screen. The screen size and the safe-area override are
 * static, so the fixture resets both around each test. A service notices a new size when a frame
 * runs, so the resize test sets a resolution, runs Frame() and then reads the counter.
 */
#include "services/device/VxScreen.h"
#include "services/device/VxScreenAndroid.h"

#include "engine/core/GameObject.h"
#include "services/tests/ServiceTest.h"
#include "engine/data/Screen.h"
#include "engine/input/HeadlessInput.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::Screen;
using VxPlugin::VxScreen;
using VxPlugin::VxScreenAndroid;

class VxScreenTest : public VxPlugin::testing::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        Screen::ResetForTesting();
        VxScreen::ResetForTesting();
    }
    void TearDown() override {
        Screen::ResetForTesting();
        VxScreen::ResetForTesting();
        ServiceTest::TearDown();
    }

    // Creates either service under its registered class name and ties its resize event to the
    // shared counter, so the same steps can run on both types.
    template <class T>
    T* Create() {
        T* screen = engine::GameObject::Create(T::StaticClass().Name())->template AddComponent<T>();
        screen->OnScreenResize().BindCallable(this, [this] { ++raised; });
        return screen;
    }

    int raised = 0;
};

TEST_F(VxScreenTest, RaisesOnceForEachFrameWithANewSizeAndNeverOnTheFirstFrame) {
    struct Step {
        const char* what;
        int width;
        int height;
        int raisedSoFar;
    };
    // raisedSoFar is a running total, so an unchanged step repeats the number before it. Going
    // from 600 x 500 to 700 x 500 takes it from 2 to 3, and changing both sides at once adds one,
    // not two.
    const std::vector<Step> steps = {
        {"first frame", 800, 600, 0}, // the size was set before the service was created
        {"unchanged", 800, 600, 0},
        {"rotation swaps the sides", 600, 800, 1},
        {"unchanged after the rotation", 600, 800, 1},
        {"height only", 600, 500, 2},
        {"width only", 700, 500, 3},
        {"both", 1280, 720, 4},
    };
    const std::vector<std::function<VxScreen*()>> services = {
        [this] { return Create<VxScreen>(); },
        [this] { return Create<VxScreenAndroid>(); },
    };
    for (const auto& create : services) {
        Screen::SetResolution(800, 600);
        raised = 0;
        VxScreen* screen = create();
        SCOPED_TRACE(screen->GetClass().Name());
        EXPECT_TRUE(screen->HasValidatedDependencies());
        EXPECT_FALSE(screen->IsImplemented());
        EXPECT_FALSE(screen->IsScreenError());
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            Screen::SetResolution(step.width, step.height);
            Frame();
            EXPECT_EQ(raised, step.raisedSoFar);
        }
        // Left alive, the first service would go on counting into `raised` while the second is
        // being tested.
        engine::Object::DestroyImmediate(screen->GetGameObject());
    }
}

TEST_F(VxScreenTest, OnlyTheAndroidScreenCanResize) {
    EXPECT_FALSE(Create<VxScreen>()->CanScreenResize());
    EXPECT_TRUE(Create<VxScreenAndroid>()->CanScreenResize());
}

TEST_F(VxScreenTest, SafeAreaIsTheWholeScreenUntilANonZeroOverrideIsSet) {
    Screen::SetResolution(1920, 1080);
    EXPECT_EQ(VxScreen::SafeArea(), Rect(0, 0, 1920, 1080));

    VxScreen* screen = Create<VxScreen>();
    screen->SetFakeSafeArea(Rect(40, 0, 1840, 1080));
    EXPECT_EQ(VxScreen::SafeArea(), Rect(40, 0, 1840, 1080));
    // The static setter and the instance setter write the same override, so each one is read back
    // here through the other kind of getter.
    VxScreen::SetSafeArea(Rect(0, 20, 1920, 1040));
    EXPECT_EQ(screen->FakeSafeArea(), Rect(0, 20, 1920, 1040));

    // A zero rectangle withdraws the override, and the area follows the screen size again.
    VxScreen::SetSafeArea(Rect());
    EXPECT_EQ(VxScreen::SafeArea(), Rect(0, 0, 1920, 1080));
    EXPECT_FLOAT_EQ(VxScreen::AspectRatio(), 1920.0f / 1080.0f);
}

TEST_F(VxScreenTest, ScreenRectIsTouchedByAnyTouchOrElseTheMouse) {
    Screen::SetResolution(1000, 500);
    // On a 1000 x 500 screen this covers x from 250 to 750 and y from 125 to 375.
    const Rect centre(0.25f, 0.25f, 0.5f, 0.5f);
    engine::HeadlessInput& input = engine::HeadlessInput::Instance();

    input.MoveMouse({500, 250});
    Frame();
    EXPECT_TRUE(VxScreen::IsScreenRectTouched(centre)) << "mouse at the centre, no touches";

    // The mouse leaves the rectangle so that it cannot be the reason for a hit. The first touch is
    // outside as well, so the test must go on to the second one at (700, 300).
    input.MoveMouse({10, 10});
    input.BeginTouch(1, {990, 490});
    input.BeginTouch(2, {700, 300});
    Frame();
    EXPECT_TRUE(VxScreen::IsScreenRectTouched(centre)) << "second touch inside";
    // y grows upwards, so this covers x from 0 to 500 and y from 250 to 500. Both touches lie
    // further right, and the mouse is near the bottom.
    EXPECT_FALSE(VxScreen::IsScreenRectTouched(Rect(0.0f, 0.5f, 0.5f, 0.5f))) << "top-left quarter: nothing there";

    input.EndTouch(1);
    input.EndTouch(2);
    Frame();
    Frame();
    // With no touches left the mouse counts again, and at (10, 10) it is outside.
    EXPECT_FALSE(VxScreen::IsScreenRectTouched(centre));
}

} // namespace
