// The touch driving controls on the display's touch layout, driven by scripted touches (and
// the mouse on a desktop platform), feeding a stand-in player car of a bare race.

#include "input/HandbrakeController.h"
#include "input/PedalController.h"
#include "input/SteeringWheelController.h"
#include "input/ThrottleController.h"

#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameUtil.h"
#include "foundation/plugin/VxCore.h"
#include "foundation/testing/GameTest.h"
#include "input/VxControllerBase.h"
#include "input/VxInput.h"
#include "race/flow/GameController.h"
#include "race/testing/BareRace.h"
#include "screens_race/HUDTouchLayout.h"
#include "services/device/VxEtcetera.h"
#include "services/tests/device/EtceteraStandIn.h"
#include "vehicle/driving/carController.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Application.h"
#include "engine/input/HeadlessInput.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/UiManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TouchControls_test {

using engine::HeadlessInput;
using engine::Rect;
using engine::Vector2;
using GameState = GameController::GameState;

/// The player car without its start-up and physics: the tests read what the controls sent
/// (motor goal, gear, steering, e-brake) and set the slide speed themselves.
class StandInCar : public carController {
    ENGINE_CLASS(StandInCar, carController)
public:
    void Start() override {}
    void FixedUpdate() override {}
    void LateUpdate() override {}
    float SlideSpeed() const override { return slide; }
    // Sideways slide speed handed to the base class through SlideSpeed(). The e-brake tests give
    // it either sign, and it stays at 0 (no slide) in tests that don't set it.
    float slide = 0.0f;
};

/// A game controller in use: available, its activity never cleared by a touch, the e-brake
/// key as scripted.
class StandInPad final : public VxControllerBase {
public:
    // The type is chosen at construction because a hub back-end is picked by it: UsePad() takes
    // the HID default, while the Moga test asks for MogaAndroid.
    explicit StandInPad(eControllerType type = eControllerType::HID) : m_type(type) {}
    std::string Name() const override { return std::string(ControllerTypeName(m_type)); }
    bool IsAvailable() const override { return true; }
    bool IsUIDependant() const override { return false; }
    eControllerType Type() const override { return m_type; }
    // Answers for Action1 alone, and needs both flags: a pad that is out of use reports no key
    // even if ebrakeKey was left true.
    bool GetKey(vxinput::eKey key) const override { return active && ebrakeKey && key == vxinput::eKey::Action1; }
    bool HadActivity() const override { return active; }

    bool active = true;
    bool ebrakeKey = false;

private:
    eControllerType m_type;
};

/// The race (a bare race controller running, with a stand-in player car), the input hub on
/// the core object, the UI camera and the display's touch layout under a root that gets the
/// four controls; as on a phone (a desktop wheel reads only the mouse), at time scale 1.
class TouchControlsTest : public drift::testing::GameTest {
protected:
    // A mark that differs from the motor and steering values these tests expect (such as 0, 0.7, 1
    // and -0.5). Reading back exactly this number therefore means that no control has written to
    // the car since MarkCar(), which a mark of 0 could not tell from a release.
    static constexpr float kSentinel = 0.123f;

    void SetUp() override {
        GameTest::SetUp();
        BuildScene();
    }
    // Undoes SetUp() in reverse: the scene goes first, then the static state of the services and
    // the platform, and the base fixture last because it was set up first.
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::JavaBridge::Unregister(VxPlugin::VxEtcetera::c_javaClassName);
        VxPlugin::VxEtcetera::ResetForTesting();
        engine::Application::ResetForTesting();
        VxCore::ResetForTesting();
        GameTest::TearDown();
    }

    // The order matters. The device is set before VxCore creates the core object with the hub, the
    // hub pointer is read only after that, and the camera must exist before the layout that is
    // built for it. The controls are not added here, so a test can still change the race, the
    // platform or the layout before their set-up runs.
    void BuildScene() {
        // Set on each build, not once per test, because a table row may have turned the device
        // into a TV.
        VxPlugin::test_support::UseAndroidDevice("Pixel 7", "Google", false);
        // Also puts back the scale after a row that ran at 2 or 0.
        engine::Time::SetTimeScale(1.0f);
        VxCore::Instance().Create();
        hub = VxInput::INSTANCE.Get();
        camera = engine::UiManager::EnsureUICamera();
        race = drift::testing::MakeBareRaceController(GameState::GameRunning, &log);
        car = engine::GameObject::Create("PlayerCar")->AddComponent<StandInCar>();
        race->SetPlayer(car);
        root = engine::GameObject::Create("HUDTouchRoot");
        HUDTouchLayout::Build(*root, *camera);
    }
    /// A clean scene for the next row of a table.
    void RebuildScene() {
        // Resetting the runtime ends the old scene, so pointers, rectangles and buttons taken from
        // it must not be used afterwards. BuildScene() renews the hub, camera, race, car and root;
        // the four control pointers stay stale until the next AddControls().
        engine::Runtime::Get().Reset();
        VxInput::ResetForTesting();
        // The pad was handed over to the old hub. UsePad() creates a pad only when this pointer is
        // null, so without this line it would set flags on a pad that the new hub does not know.
        pad = nullptr;
        BuildScene();
    }

    /// Adds the four controls in the display's order and runs their set-up (one frame);
    /// then marks the car's motor goal and steering, so a test sees whether anything was sent.
    void AddControls(eControlType type = eControlType::pedal, eSteeringType steering = eSteeringType::virtual_wheel,
                     eThrottleStyle style = eThrottleStyle::style_a) {
        // The settings go in before the components, because the frame below runs the set-up that
        // reads them to choose which controls are shown.
        GAME_SETTINGS::SetControlType(type);
        GAME_SETTINGS::SetSteeringType(steering);
        GAME_SETTINGS::SetThrottleStyle(style);
        ebrake = root->AddComponent<HandbrakeController>();
        wheel = root->AddComponent<SteeringWheelController>();
        throttle = root->AddComponent<ThrottleController>();
        pedals = root->AddComponent<PedalController>();
        Frame();
        // Comes after the frame, so anything the set-up itself sent to the car is overwritten and
        // does not count as a reaction to a touch.
        MarkCar();
    }
    // Marks the motor goal and the steering only. Gear and e-brake keep their values, so tests
    // that look at those set or check them directly.
    void MarkCar() {
        car->SetSpeedUserGoal(kSentinel);
        car->horizontal = kSentinel;
    }

    /// A game controller comes into use (or goes out of use).
    void UsePad(bool active, bool ebrakeKey = false) {
        // The first call gives a new pad to the hub, which owns it, and keeps a plain pointer to
        // it. Later calls only change the flags. As ebrakeKey defaults to false, UsePad(true) or
        // UsePad(false) also lets go of the key.
        if (!pad) pad = static_cast<StandInPad*>(&hub->AddController(std::make_unique<StandInPad>()));
        pad->active = active;
        pad->ebrakeKey = ebrakeKey;
    }

    // The name must belong to an object below the root that carries a toggle button, since the
    // result is used unchecked. StateNum() on it reads 1 while pressed and 0 when released in
    // these tests.
    engine::ToggleButton* Button(const char* name) const {
        return GameUtil::FindChildByName(root, name)->GetComponent<engine::ToggleButton>();
    }
    engine::ProgressBar* Bar(const char* name) const {
        return GameUtil::FindChildByName(root, name)->GetComponent<engine::ProgressBar>();
    }
    // Reads the object's own sprite, so it takes the drawn objects such as "GASPEDAL" or
    // "STEERING", not their "HUD_" parents, which serve as the centres of the hit rectangles.
    // Hidden objects are found as well, otherwise the check could never return true.
    bool Hidden(const char* name) const {
        return GameUtil::FindChildByName(root, name)->GetComponent<engine::Sprite>()->IsHidden();
    }
    /// The screen point of a layout object, through the UI camera.
    Vector2 ScreenPoint(const char* name) const {
        // Hit rectangles and scripted touches are in screen pixels, while the layout is in world
        // units, so the position goes through the camera and its depth is dropped.
        const engine::Vector3 p =
            camera->WorldToScreenPoint(GameUtil::FindChildByName(root, name)->GetTransform()->Position());
        return {p.x, p.y};
    }

    // One shared input device for the whole process. A touch is known by the id given to
    // BeginTouch(), and it stays down over the frames until EndTouch() gets the same id.
    HeadlessInput& input = HeadlessInput::Instance();
    VxInput* hub = nullptr;
    StandInPad* pad = nullptr;
    engine::Camera* camera = nullptr;
    GameController* race = nullptr;
    StandInCar* car = nullptr;
    engine::GameObject* root = nullptr;
    HandbrakeController* ebrake = nullptr;
    SteeringWheelController* wheel = nullptr;
    ThrottleController* throttle = nullptr;
    PedalController* pedals = nullptr;
};

// ---- Set-up and layout ----

TEST_F(TouchControlsTest, HitRectanglesAreCentredOnTheParentsAndSizedFromTheSprites) {
    AddControls();
    // 720 pixels over a UI camera of half-height 10: 36 pixels per layout unit.
    struct Case {
        const char* name;
        std::function<Rect()> rect;
        const char* center;
        float width, height;
    };
    // Each size is sprite size x 36 x factor. The gas pedal gives 2.5 x 36 x 1.3 = 117 wide and 4
    // x 36 x 2 = 288 high. The bar's sprite lies on its side, so the axes swap: 1.2 x 36 x 2.5 =
    // 108 wide and 6 x 36 x 0.8 = 172.8 high. Other tests rely on that 172.8.
    const std::vector<Case> cases = {
        {"gas pedal 2.5 x 4, x 1.3 and x 2", [&] { return pedals->GasRect(); }, "HUD_GASPEDAL", 117.0f, 288.0f},
        {"reverse pedal 2 x 2, x 1.3 and x 2", [&] { return pedals->ReverseRect(); }, "HUD_GASPEDAL_REVERSE_ARROW",
         93.6f, 144.0f},
        {"upright bar 6 x 1.2: its height x 2.5 wide, its width x 0.8 high", [&] { return throttle->ThrottleRect(); },
         "THROTTLEBAR_ROOT", 108.0f, 172.8f},
        {"reverse arrow 1.5 x 1, x 1.5 and x 3", [&] { return throttle->ReverseRect(); },
         "THROTTLE_REVERSE_ARROW", 81.0f, 108.0f},
        {"wheel 6 x 6 on HUD_STEERING", [&] { return wheel->SteeringRect(); }, "HUD_STEERING", 216.0f, 216.0f},
        {"e-brake 2.5 x 2.5, x 2", [&] { return ebrake->ButtonRect(); }, "HUD_EBRAKE", 180.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect rect = c.rect();
        const Vector2 center = ScreenPoint(c.center);
        EXPECT_NEAR(rect.width, c.width, 1e-3f);
        EXPECT_NEAR(rect.height, c.height, 1e-3f);
        EXPECT_NEAR(rect.Center().x, center.x, 1e-3f);
        EXPECT_NEAR(rect.Center().y, center.y, 1e-3f);
    }
    // The area above has the bar's x and width, begins exactly at its top edge and is a fixed 200
    // pixels high, whatever the height of the bar.
    const Rect bar = throttle->ThrottleRect();
    EXPECT_EQ(throttle->ThrottleRectAbove(), Rect(bar.x, bar.YMax(), bar.width, 200.0f));
    // A complete layout must set up without a word in the log; the test of incomplete layouts
    // relies on this when it counts exactly one error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// Each row runs the set-up on a new scene with its own settings and checks the visible objects and
// the hidden ones. The e-brake appears in the shown list of each row, whatever the settings.
TEST_F(TouchControlsTest, SettingsChooseTheControlsShownAndTheThrottleStyle) {
    struct Case {
        const char* name;
        eControlType type;
        eSteeringType steering;
        eThrottleStyle style;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    const std::vector<Case> cases = {
        {"pedals and wheel", eControlType::pedal, eSteeringType::virtual_wheel, eThrottleStyle::style_a,
         {"GASPEDAL", "GASPEDAL_REVERSE_ARROW", "STEERING", "EBRAKE"},
         {"THROTTLEBAR_A", "THROTTLE_REVERSE_ARROW_A", "THROTTLEBAR_B", "THROTTLE_REVERSE_ARROW_B"}},
        {"throttle A, tilt", eControlType::throttle, eSteeringType::accelerometer, eThrottleStyle::style_a,
         {"THROTTLEBAR_A", "THROTTLE_REVERSE_ARROW_A", "EBRAKE"},
         {"GASPEDAL", "GASPEDAL_REVERSE_ARROW", "STEERING", "THROTTLEBAR_B", "THROTTLE_REVERSE_ARROW_B"}},
        {"throttle B", eControlType::throttle, eSteeringType::virtual_wheel, eThrottleStyle::style_b,
         {"THROTTLEBAR_B", "THROTTLE_REVERSE_ARROW_B", "STEERING", "EBRAKE"},
         {"GASPEDAL", "GASPEDAL_REVERSE_ARROW", "THROTTLEBAR_A", "THROTTLE_REVERSE_ARROW_A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RebuildScene();
        AddControls(c.type, c.steering, c.style);
        for (const char* name : c.shown) EXPECT_FALSE(Hidden(name)) << name;
        for (const char* name : c.hidden) EXPECT_TRUE(Hidden(name)) << name;
        // The static instances must point at this row's components, not at those of the scene that
        // was just thrown away.
        EXPECT_EQ(PedalController::INSTANCE.Get(), pedals);
        EXPECT_EQ(HandbrakeController::INSTANCE.Get(), ebrake);
    }
    // The pause menu switches the style during the race: the other style's objects are
    // still found although hidden.
    GAME_SETTINGS::SetThrottleStyle(eThrottleStyle::style_a);
    // The last row left the throttle in style B, so the switch to A has something to change. The
    // new style takes effect through this call, without adding the component again.
    throttle->InitThrottleBar();
    EXPECT_FALSE(Hidden("THROTTLEBAR_A"));
    EXPECT_TRUE(Hidden("THROTTLEBAR_B"));
    EXPECT_TRUE(Hidden("THROTTLE_REVERSE_ARROW_B"));
}

// Removes one object from the layout, expects a single error naming it, then puts a finger on all
// three places to show that the other two controls still work.
TEST_F(TouchControlsTest, LayoutWithoutAControlsObjectIsOneErrorAndOnlyThatControlStaysQuiet) {
    // The motor control is the pedals or the throttle, as the control type says.
    enum Control { Motor, Wheel, Ebrake };
    struct Case {
        const char* missingPath;
        // The text expected between quotation marks in the error. It is not always the last part
        // of the path: the wheel's error names "HUD_STEERING/STEERING".
        const char* missingName;
        eControlType type;
        Control broken;
        // Objects of the broken control that are still in the layout. They must end up hidden, so
        // the player does not see half a control.
        std::vector<const char*> hiddenLeft;
    };
    const std::vector<Case> cases = {
        {"HUD_GASPEDAL/GASPEDAL", "GASPEDAL", eControlType::pedal, Motor, {"GASPEDAL_REVERSE_ARROW"}},
        // The pause menu may switch styles, so the throttle needs both.
        {"HUD_THROTTLEBAR_B/THROTTLEBAR_ROOT/THROTTLEBAR_B", "THROTTLEBAR_B", eControlType::throttle, Motor,
         {"THROTTLEBAR_A", "THROTTLE_REVERSE_ARROW_A"}},
        {"HUD_STEERING/STEERING", "HUD_STEERING/STEERING", eControlType::pedal, Wheel, {}},
        {"HUD_EBRAKE/EBRAKE", "EBRAKE", eControlType::throttle, Ebrake, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missingName);
        RebuildScene();
        // The count must start here, after the rebuild, so that messages from building the scene
        // don't add to the one expected error.
        log.Clear();
        // Destroyed at once and before AddControls(), so the set-up already meets the incomplete
        // layout.
        engine::Object::DestroyImmediate(root->GetTransform()->Find(c.missingPath)->GetGameObject());
        AddControls(c.type);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, std::string("\"") + c.missingName + "\""));
        for (const char* name : c.hiddenLeft) EXPECT_TRUE(Hidden(name)) << name;

        // A finger on every control's place, for a few frames.
        struct Place {
            const char* object;
            std::function<bool()> responded;
        };
        // The entries must stay in the order of the Control enum, because its values index this
        // array and also serve as the touch ids below.
        const Place places[] = {
            {c.type == eControlType::pedal ? "HUD_GASPEDAL" : "HUD_THROTTLEBAR_A",
             [&] { return car->SpeedUserGoal() != kSentinel; }},
            {"HUD_STEERING", [&] { return car->horizontal != kSentinel; }},
            {"HUD_EBRAKE", [&] { return car->EBrake(); }},
        };
        for (int control : {Motor, Wheel, Ebrake}) input.BeginTouch(control, ScreenPoint(places[control].object));
        // More than one frame is needed, since a motor control takes the finger in the first frame
        // and sends its value from the second.
        Frames(3);
        for (int control : {Motor, Wheel, Ebrake})
            EXPECT_EQ(places[control].responded(), control != c.broken) << places[control].object;
        // Still one error after three more frames: the broken control must not report the missing
        // object again on each frame.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    }
}

// ---- Pedals and throttle ----

TEST_F(TouchControlsTest, PressSendsNothingInItsFirstFrameThenDrivesUntilTheRelease) {
    // "pressed" names the toggle button that shows the press. It is null for the throttle bar,
    // whose progress bar shows the touch instead, so the button checks are skipped there.
    struct Case {
        const char* name;
        eControlType type;
        std::function<Rect()> rect;
        const char* pressed;
        float motor;
        int gear;
    };
    // The lambdas read the control pointers when they are called, not when the table is built.
    // That is why the table can stand before AddControls() and still give each row the rectangle
    // of its own scene.
    const std::vector<Case> cases = {
        // Driving forward leaves a forward gear alone; reversing selects -1.
        {"gas pedal", eControlType::pedal, [&] { return pedals->GasRect(); }, "GASPEDAL", 1.0f, 3},
        {"reverse pedal", eControlType::pedal, [&] { return pedals->ReverseRect(); }, "GASPEDAL_REVERSE_ARROW", -0.5f,
         -1},
        // The middle of the bar reads 0.5; the car gets 0.2 more.
        {"throttle bar", eControlType::throttle, [&] { return throttle->ThrottleRect(); }, nullptr, 0.7f, 3},
        {"throttle reverse arrow", eControlType::throttle, [&] { return throttle->ReverseRect(); },
         "THROTTLE_REVERSE_ARROW_A", -0.5f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RebuildScene();
        AddControls(c.type);
        // Gear 3 tells the two directions apart: driving forward must leave it at 3, while
        // reversing must change it to -1. The change must come with the first motor value, not in
        // the frame of the press.
        car->SetGearCurrent(3);
        input.BeginTouch(7, c.rect().Center());
        Frame();
        EXPECT_EQ(car->SpeedUserGoal(), kSentinel);
        EXPECT_EQ(car->GearCurrent(), 3);
        if (c.pressed) {
            EXPECT_EQ(Button(c.pressed)->StateNum(), 1);
        }

        // Repeated frames show that a held control keeps sending the same value; nothing builds up
        // or fades while the finger rests.
        for (int frame = 0; frame < 3; ++frame) {
            Frame();
            EXPECT_NEAR(car->SpeedUserGoal(), c.motor, 1e-5f);
            EXPECT_EQ(car->GearCurrent(), c.gear);
        }
        // The lifting finger's last frame still holds; the next one sends the release.
        input.EndTouch(7);
        Frame();
        EXPECT_NEAR(car->SpeedUserGoal(), c.motor, 1e-5f);
        Frame();
        EXPECT_EQ(car->SpeedUserGoal(), 0.0f);
        // Both states are checked in each row. The control that is not in use must have stayed at
        // None, and the one that was held must have returned to it.
        EXPECT_EQ(pedals->State(), ePedalState::None);
        EXPECT_EQ(throttle->State(), eThrottleState::None);
        if (c.pressed) {
            EXPECT_EQ(Button(c.pressed)->StateNum(), 0);
        }
    }
}

TEST_F(TouchControlsTest, ThrottleValueComesFromTheFingersHeightOnTheBar) {
    struct Case {
        const char* name;
        std::function<float(const Rect&)> y;
        bool starts;
        float motor;
    };
    // The motor value is the height fraction plus 0.2, capped at 1. One pixel gives 1 / 172.8 +
    // 0.2 = 0.2058, and 0.8 + 0.2 reaches 1. The last row sits exactly at the top of the 200 pixel
    // area, and that edge no longer belongs to it, so the touch starts nothing.
    const std::vector<Case> cases = {
        {"bottom edge reads 0 and starts nothing", [](const Rect& r) { return r.y; }, false, 0.0f},
        // One pixel of the 172.8 pixels' bar.
        {"lightest touch sends just above 0.2", [](const Rect& r) { return r.y + 1.0f; }, true, 0.2058f},
        {"half", [](const Rect& r) { return r.y + 0.5f * r.height; }, true, 0.7f},
        {"0.8 gives full", [](const Rect& r) { return r.y + 0.8f * r.height; }, true, 1.0f},
        {"top edge lies in the area above: full", [](const Rect& r) { return r.YMax(); }, true, 1.0f},
        {"area above the bar: full", [](const Rect& r) { return r.YMax() + 150.0f; }, true, 1.0f},
        {"beyond the area above", [](const Rect& r) { return r.YMax() + 200.0f; }, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RebuildScene();
        AddControls(eControlType::throttle);
        const Rect bar = throttle->ThrottleRect();
        input.BeginTouch(1, {bar.Center().x, c.y(bar)});
        Frame();
        // The state changes in the frame of the touch, one frame before the car hears of it. A
        // touch that starts nothing leaves the state at None and the mark on the car untouched.
        EXPECT_EQ(throttle->State(), c.starts ? eThrottleState::Acceleration : eThrottleState::None);
        EXPECT_EQ(car->SpeedUserGoal(), kSentinel);
        Frame();
        if (c.starts) {
            EXPECT_NEAR(car->SpeedUserGoal(), c.motor, 1e-4f);
            // Strictly above 0.2: the tolerance of the check before this one must not hide a value
            // without the finger's own share.
            EXPECT_GT(car->SpeedUserGoal(), 0.2f);
        } else {
            EXPECT_EQ(car->SpeedUserGoal(), kSentinel);
        }
    }
}

TEST_F(TouchControlsTest, ThrottleBarFillsInFifteenthsInEitherStyle) {
    struct Case {
        eThrottleStyle style;
        const char* bar;
        float fraction;
        float fill;
    };
    const float onePixel = 1.0f / 172.8f;
    // Style A rounds steps up and style B rounds them down. One pixel is 15 / 172.8 = 0.087 steps:
    // A shows 1 of 15, B shows 0 and so its base of 0.18. For B, half the bar gives 7 / 15 x 0.84
    // + 0.18 = 0.572. At 0.85, A's steps would give 13 / 15, but the bar shows 1.
    const std::vector<Case> cases = {
        // 0.5 x 15 = 7.5: style A shows 8 steps, style B 7 steps scaled into 0.18..1.02.
        {eThrottleStyle::style_a, "THROTTLEBAR_A", 0.5f, 8.0f / 15.0f},
        {eThrottleStyle::style_b, "THROTTLEBAR_B", 0.5f, 7.0f / 15.0f * 0.84f + 0.18f},
        {eThrottleStyle::style_a, "THROTTLEBAR_A", onePixel, 1.0f / 15.0f},
        {eThrottleStyle::style_b, "THROTTLEBAR_B", onePixel, 0.18f},
        // Above 0.8 the bar shows full, as the motor value is.
        {eThrottleStyle::style_a, "THROTTLEBAR_A", 0.85f, 1.0f},
        {eThrottleStyle::style_b, "THROTTLEBAR_B", 0.85f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bar) + " at " + std::to_string(c.fraction));
        RebuildScene();
        AddControls(eControlType::throttle, eSteeringType::accelerometer, c.style);
        const Rect rect = throttle->ThrottleRect();
        input.BeginTouch(1, {rect.Center().x, rect.y + c.fraction * rect.height});
        // One frame is enough here: the bar fills in the frame of the touch, while the motor value
        // follows in the next one.
        Frame();
        EXPECT_NEAR(Bar(c.bar)->Value(), c.fill, 1e-5f);
        input.EndTouch(1);
        // The first frame still holds the lifting finger and the second one releases it. The bar
        // then drops to a true 0 in both styles, not to style B's base of 0.18.
        Frames(2);
        EXPECT_EQ(Bar(c.bar)->Value(), 0.0f);
    }
}

TEST_F(TouchControlsTest, SecondFingerOnAHeldControlWaitsUntilTheFirstHasLifted) {
    struct Case {
        const char* name;
        eControlType type;
        std::function<Rect()> rect;
        // Heights of the two fingers as fractions of the rectangle, counted from its bottom edge.
        float first, second;
        // The motor value while the first finger holds the control, and the one after the second
        // finger has taken over. They differ for the throttle bar alone, as the other controls
        // send a fixed value.
        float motor, secondMotor;
    };
    const std::vector<Case> cases = {
        {"gas pedal", eControlType::pedal, [&] { return pedals->GasRect(); }, 0.5f, 0.2f, 1.0f, 1.0f},
        {"reverse pedal", eControlType::pedal, [&] { return pedals->ReverseRect(); }, 0.5f, 0.2f, -0.5f, -0.5f},
        // Half the bar, then a tenth of it: 0.2 more each.
        {"throttle bar", eControlType::throttle, [&] { return throttle->ThrottleRect(); }, 0.5f, 0.1f, 0.7f, 0.3f},
        {"throttle reverse arrow", eControlType::throttle, [&] { return throttle->ReverseRect(); }, 0.5f, 0.2f,
         -0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RebuildScene();
        AddControls(c.type);
        const Rect rect = c.rect();
        input.BeginTouch(1, {rect.Center().x, rect.y + c.first * rect.height});
        Frames(2);
        ASSERT_NEAR(car->SpeedUserGoal(), c.motor, 1e-5f);

        input.BeginTouch(2, {rect.Center().x, rect.y + c.second * rect.height});
        Frames(2);
        // For the throttle bar this shows who is in charge: a switch to the second finger would
        // read 0.1 + 0.2 = 0.3 instead of 0.7.
        EXPECT_NEAR(car->SpeedUserGoal(), c.motor, 1e-5f);

        // Once the first finger is gone the control lets go, although the second one is on it.
        input.EndTouch(1);
        // Two frames, as after any lift on these controls: one that still holds and one that sends
        // the release.
        Frames(2);
        EXPECT_EQ(car->SpeedUserGoal(), 0.0f);
        EXPECT_EQ(pedals->State(), ePedalState::None);
        EXPECT_EQ(throttle->State(), eThrottleState::None);
        // The next frame the second finger takes it, and the one after it drives.
        Frame();
        EXPECT_EQ(car->SpeedUserGoal(), 0.0f);
        Frame();
        EXPECT_NEAR(car->SpeedUserGoal(), c.secondMotor, 1e-4f);
    }
}

// The bar and the arrow share one state, so the finger that came first decides it. The arrow's
// finger must neither change the motor value nor show the arrow as pressed until the bar has let
// go.
TEST_F(TouchControlsTest, ReverseArrowWaitsWhileTheBarIsHeld) {
    AddControls(eControlType::throttle);
    const Rect bar = throttle->ThrottleRect();
    input.BeginTouch(1, bar.Center());
    Frames(2);
    input.BeginTouch(2, throttle->ReverseRect().Center());
    Frames(3);
    EXPECT_EQ(throttle->State(), eThrottleState::Acceleration);
    EXPECT_NEAR(car->SpeedUserGoal(), 0.7f, 1e-5f);
    EXPECT_EQ(Button("THROTTLE_REVERSE_ARROW_A")->StateNum(), 0);

    input.EndTouch(1);
    Frames(2);
    EXPECT_EQ(car->SpeedUserGoal(), 0.0f);
    // The arrow, still held, is taken in the next frame and reverses from the one after.
    Frame();
    EXPECT_EQ(throttle->State(), eThrottleState::Reverse);
    EXPECT_EQ(Button("THROTTLE_REVERSE_ARROW_A")->StateNum(), 1);
    Frame();
    EXPECT_EQ(car->SpeedUserGoal(), -0.5f);
    EXPECT_EQ(car->GearCurrent(), -1);
}

TEST_F(TouchControlsTest, PauseKeepsAPedalsStateAndTheResumeSendsTheRelease) {
    AddControls(eControlType::pedal);
    input.BeginTouch(1, pedals->GasRect().Center());
    Frames(2);
    ASSERT_EQ(car->SpeedUserGoal(), 1.0f);

    race->SetGameCurrentState(GameState::GamePaused);
    input.EndTouch(1);
    // The finger lifts while the race is paused, and five frames pass without the pedal noticing:
    // its state, its button and the motor goal stay as they were.
    Frames(5);
    EXPECT_EQ(pedals->State(), ePedalState::Accel);
    EXPECT_EQ(Button("GASPEDAL")->StateNum(), 1);
    EXPECT_EQ(car->SpeedUserGoal(), 1.0f);

    race->SetGameCurrentState(GameState::GameRunning);
    // One frame is enough after the pause. The finger is long gone, so there is no last held frame
    // as there is after a lift during the race.
    Frame();
    EXPECT_EQ(car->SpeedUserGoal(), 0.0f);
    EXPECT_EQ(pedals->State(), ePedalState::None);
    EXPECT_EQ(Button("GASPEDAL")->StateNum(), 0);
}

TEST_F(TouchControlsTest, ControlsWaitForTheRacesPlayerCar) {
    // The car object still exists and keeps its mark, but the race no longer names it as the
    // player's. The controls must go by the race, so nothing may reach this car.
    race->SetPlayer(nullptr);
    AddControls(eControlType::pedal);
    input.BeginTouch(1, pedals->GasRect().Center());
    input.BeginTouch(2, ebrake->ButtonRect().Center());
    Frames(3);
    EXPECT_EQ(pedals->State(), ePedalState::Accel);
    EXPECT_EQ(car->SpeedUserGoal(), kSentinel);
    EXPECT_FALSE(car->EBrake());

    race->SetPlayer(car);
    // The pedal took its finger while there was no player, so its first value goes out in the
    // first frame with a car. The e-brake engages in that same frame and at full strength.
    Frame();
    EXPECT_EQ(car->SpeedUserGoal(), 1.0f);
    EXPECT_TRUE(car->EBrake());
    EXPECT_EQ(car->EBrakeRemainingTimeNorm(), 1.0f);
}

// ---- Steering wheel ----

TEST_F(TouchControlsTest, OwningFingerSteersByItsSidewaysPlaceAnywhereOnTheScreen) {
    struct Case {
        const char* name;
        std::function<Vector2(const Rect&)> place;
        float value;
    };
    // The value is the distance from the centre divided by half the width, limited to -1..1. Three
    // quarters across gives (0.75 - 0.5) x 2 = 0.5, and a quarter gives -0.5. The finger's height
    // plays no part once it owns the wheel.
    const std::vector<Case> cases = {
        {"centre", [](const Rect& r) { return r.Center(); }, 0.0f},
        {"left edge", [](const Rect& r) { return Vector2(r.x, r.Center().y); }, -1.0f},
        {"three quarters across", [](const Rect& r) { return Vector2(r.x + 0.75f * r.width, r.Center().y); }, 0.5f},
        {"beyond the right side: full lock", [](const Rect& r) { return Vector2(r.XMax() + 300.0f, r.y); }, 1.0f},
        {"beyond the left side: full lock", [](const Rect& r) { return Vector2(r.x - 20.0f, r.Center().y); }, -1.0f},
        {"far above: only x counts",
         [](const Rect& r) { return Vector2(r.x + 0.25f * r.width, r.YMax() + 400.0f); }, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RebuildScene();
        AddControls();
        // The car receives the wheel's value times this factor: at 0.5 a wheel value of 0.5
        // reaches the car as 0.25. SteeringVal() itself is not scaled.
        CONST::STEERING_WHEEL_FACTOR = 0.5f;
        const Rect rect = wheel->SteeringRect();
        // The touch must begin on the wheel to own it; only then may it wander off. Begun at the
        // row's place, some of the touches would start outside the rectangle and never hold the
        // wheel.
        input.BeginTouch(4, rect.Center());
        Frame();
        input.MoveTouch(4, c.place(rect));
        // Two seconds of frames let the easing settle. About 0.855 of the gap remains after each
        // frame, so after 120 of them it is far below the tolerance of 1e-4.
        Frames(120);
        EXPECT_TRUE(wheel->IsHeld());
        EXPECT_NEAR(wheel->SteeringVal(), c.value, 1e-4f);
        EXPECT_NEAR(car->horizontal, 0.5f * c.value, 1e-4f);
        // The drawn wheel turns by 90 degrees at full lock, with the opposite sign to the value:
        // 0.5 gives -45 degrees about z.
        const engine::Quaternion turn = engine::Quaternion::Euler({0.0f, 0.0f, -90.0f * c.value});
        EXPECT_LT(engine::Quaternion::Angle(GameUtil::FindChildByName(root, "HUD_STEERING")->GetTransform()->LocalRotation(),
                                            turn),
                  0.05f);
    }
}

TEST_F(TouchControlsTest, WheelEasesTowardTheFingerByTheScaledFrameTime) {
    struct Case {
        const char* name;
        double realSeconds;
        float timeScale;
        float share;
    };
    // "share" is the part of the remaining gap that one frame closes. It depends on game time, so
    // 1/60 s at time scale 2 counts as 1/30 s and must match the first row. Twice the time closes
    // more than twice the share: 0.377 against 0.145.
    const std::vector<Case> cases = {
        {"1/30 s", 1.0 / 30.0, 1.0f, 0.377f},
        {"1/60 s", 1.0 / 60.0, 1.0f, 0.145f},
        {"1/60 s real at time scale 2", 1.0 / 60.0, 2.0f, 0.377f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RebuildScene();
        AddControls();
        engine::Time::SetTimeScale(c.timeScale);
        const Rect rect = wheel->SteeringRect();
        input.BeginTouch(4, rect.Center());
        Frame(c.realSeconds);
        // Taking the wheel at its centre moves nothing, so the next frames start from exactly 0
        // and measure the easing alone.
        ASSERT_EQ(wheel->SteeringVal(), 0.0f);
        input.MoveTouch(4, {rect.XMax() + 10.0f, rect.Center().y});
        Frame(c.realSeconds);
        EXPECT_NEAR(wheel->SteeringVal(), c.share, 1e-3f);
        Frame(c.realSeconds);
        // The second frame closes the same share of what is left, not of the whole way: for 0.145
        // that is 1 - 0.855 x 0.855 = 0.269, where equal steps would give 0.29.
        EXPECT_NEAR(wheel->SteeringVal(), 1.0f - (1.0f - c.share) * (1.0f - c.share), 1e-3f);
    }
}

TEST_F(TouchControlsTest, LiftingTheOwningFingerLetsTheWheelGoInThatFrame) {
    AddControls();
    const Rect rect = wheel->SteeringRect();
    // Nine tenths across is (0.9 - 0.5) x 2 = 0.8, the value reached once the easing has settled.
    input.BeginTouch(4, {rect.x + 0.9f * rect.width, rect.Center().y});
    Frames(120);
    ASSERT_NEAR(wheel->SteeringVal(), 0.8f, 1e-4f);
    // Another finger off the wheel plays no part.
    input.BeginTouch(5, {rect.XMax() + 200.0f, rect.y});
    input.EndTouch(4);
    Frame();
    EXPECT_FALSE(wheel->IsHeld());
    // The way back to the centre begins in the very frame of the lift: 0.8 x 0.855 = 0.684. The
    // pedals differ here, as they still hold during that frame.
    EXPECT_NEAR(wheel->SteeringVal(), 0.8f * (1.0f - 0.145f), 1e-3f);
    Frames(120);
    EXPECT_NEAR(wheel->SteeringVal(), 0.0f, 1e-4f);
    EXPECT_NEAR(car->horizontal, 0.0f, 1e-4f);
}

// ---- E-brake ----

TEST_F(TouchControlsTest, TapInASlideHoldsTheEbrakeThenItFadesOverOneAndAHalfGameSeconds) {
    AddControls();
    engine::Time::SetTimeScale(2.0f);
    // 0.025 s of real time: 0.05 game seconds a frame, so 30 frames make the 1.5 s fade.
    const double frame = 0.025;
    // Negative on purpose: the size of the slide counts, not its direction.
    car->slide = -7.0f;
    // The touch begins and ends before a single frame has run. The tap must still count as a press
    // in the next frame.
    input.BeginTouch(1, ebrake->ButtonRect().Center());
    input.EndTouch(1);
    Frame(frame);
    EXPECT_TRUE(ebrake->IsButtonPressedNow());
    EXPECT_EQ(Button("EBRAKE")->StateNum(), 1);
    EXPECT_TRUE(ebrake->HandbrakeEverPressed());
    Frames(2, frame);
    EXPECT_FALSE(ebrake->IsButtonPressedNow());
    EXPECT_EQ(Button("EBRAKE")->StateNum(), 0);

    // Sliding at 6 or more keeps full strength.
    Frames(20, frame);
    EXPECT_TRUE(car->EBrake());
    EXPECT_EQ(car->EBrakeRemainingTimeNorm(), 1.0f);
    car->slide = 6.0f;
    Frame(frame);
    EXPECT_EQ(car->EBrakeRemainingTimeNorm(), 1.0f);

    // Below 6 it fades by a thirtieth a frame.
    car->slide = 5.9f;
    Frames(15, frame);
    EXPECT_NEAR(car->EBrakeRemainingTimeNorm(), 0.5f, 1e-3f);
    // A slide during the fade brings back full strength and starts the fade again.
    car->slide = 8.0f;
    Frame(frame);
    EXPECT_EQ(car->EBrakeRemainingTimeNorm(), 1.0f);
    car->slide = 0.0f;
    // 29 of the 30 frames leave 1 / 30 of the strength, so the brake is still on just before the
    // end of the fade.
    Frames(29, frame);
    EXPECT_TRUE(car->EBrake());
    EXPECT_NEAR(car->EBrakeRemainingTimeNorm(), 1.0f / 30.0f, 1e-3f);
    // One frame more than the fade strictly needs, so that rounding in the summed frame times
    // cannot leave a last remainder.
    Frames(2, frame);
    EXPECT_FALSE(ebrake->IsEngaged());
    EXPECT_FALSE(car->EBrake());
    EXPECT_EQ(car->EBrakeRemainingTimeNorm(), 0.0f);
    // This flag remembers the press; it stays true after the brake has let go.
    EXPECT_TRUE(ebrake->HandbrakeEverPressed());
}

TEST_F(TouchControlsTest, DuringTheFadeOnlyTheEngagingFingerPressesAgain) {
    AddControls();
    const Vector2 button = ebrake->ButtonRect().Center();
    // Finger 1 engages the brake and lifts. With no slide the fade starts right away, and the rest
    // of the test plays within it.
    input.BeginTouch(1, button);
    Frame();
    input.EndTouch(1);
    Frames(2);
    ASSERT_TRUE(ebrake->IsEngaged());
    ASSERT_FALSE(ebrake->IsButtonPressedNow());

    input.BeginTouch(2, button);
    Frames(2);
    EXPECT_FALSE(ebrake->IsButtonPressedNow());
    // Below 1 shows that the fade goes on: the second finger has not renewed it by lying on the
    // button.
    EXPECT_LT(car->EBrakeRemainingTimeNorm(), 1.0f);

    // The same id as the finger that engaged the brake, so it presses again at once and brings
    // back full strength.
    input.BeginTouch(1, button);
    Frame();
    EXPECT_TRUE(ebrake->IsButtonPressedNow());
    EXPECT_EQ(car->EBrakeRemainingTimeNorm(), 1.0f);
    input.EndTouch(1);
    Frames(2);
    EXPECT_FALSE(ebrake->IsButtonPressedNow());

    // Once the fade has ended, the finger still on the button engages it.
    Frames(100);
    EXPECT_TRUE(ebrake->IsButtonPressedNow());
    EXPECT_TRUE(car->EBrake());
    EXPECT_EQ(car->EBrakeRemainingTimeNorm(), 1.0f);
}

TEST_F(TouchControlsTest, EbrakeIsHeldAfterFiveRealSecondsOfPressAtAnyTimeScale) {
    struct Case {
        float timeScale;
        double realSeconds;
        bool held;
    };
    const std::vector<Case> cases = {
        {2.0f, 4.9, false},
        {2.0f, 5.1, true},
        {1.0f, 4.9, false},
        {1.0f, 5.1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeScale) + " x " + std::to_string(c.realSeconds) + " s");
        RebuildScene();
        AddControls();
        engine::Time::SetTimeScale(c.timeScale);
        input.BeginTouch(1, ebrake->ButtonRect().Center());
        // Rounds to the nearest whole frame: 4.9 s gives 294 frames and 5.1 s gives 306, on either
        // side of the limit of 300. At time scale 2 the shorter press already lasts 9.8 game
        // seconds and must still not count as held.
        Frames(static_cast<int>(c.realSeconds * 60.0 + 0.5));
        EXPECT_EQ(ebrake->IsEbrakeHeld(), c.held);
    }
    // At time scale 0 any press held so far counts; none does not.
    EXPECT_TRUE(ebrake->IsEbrakeHeld());
    engine::Time::SetTimeScale(0.0f);
    EXPECT_TRUE(ebrake->IsEbrakeHeld());
    RebuildScene();
    AddControls();
    engine::Time::SetTimeScale(0.0f);
    EXPECT_FALSE(ebrake->IsEbrakeHeld());
    engine::Time::SetTimeScale(1.0f);
    // A single frame of press is far below five seconds, yet it is enough once the time scale is
    // 0.
    input.BeginTouch(1, ebrake->ButtonRect().Center());
    Frame();
    engine::Time::SetTimeScale(0.0f);
    EXPECT_TRUE(ebrake->IsEbrakeHeld());
    EXPECT_NEAR(ebrake->TotalEbrakeTime(), 1.0f / 60.0f, 1e-6f);
}

TEST_F(TouchControlsTest, WithAGameControllerTheEbrakeFollowsItsKeyAndIgnoresFingers) {
    struct Case {
        const char* name;
        bool key;
        bool finger;
        bool pressed;
    };
    const std::vector<Case> cases = {
        {"key without a finger", true, false, true},
        {"finger without the key", false, true, false},
        {"both", true, true, true},
    };
    // The pad is in use in each row, so the button state and the car's brake must both equal the
    // key. The row with the finger alone is the one that would fail if touches were still read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RebuildScene();
        AddControls();
        UsePad(true, c.key);
        if (c.finger) input.BeginTouch(1, ebrake->ButtonRect().Center());
        Frames(2);
        EXPECT_EQ(ebrake->IsButtonPressedNow(), c.pressed);
        EXPECT_EQ(car->EBrake(), c.pressed);
        EXPECT_EQ(Button("EBRAKE")->StateNum(), c.pressed ? 1 : 0);
        EXPECT_FALSE(Hidden("EBRAKE"));
    }
}

// ---- Game controllers and the touch controls ----

TEST_F(TouchControlsTest, ExclusionsKeepEveryTouchControlButTheEbrakeOutOfUse) {
    struct Case {
        const char* name;
        std::function<void()> exclude;
        bool excluded;
        // The hub's touch event brings a control back unless a controller or a TV is in use;
        // the touch block alone does not stop it.
        bool touchBringsBack = false;
    };
    const std::vector<Case> cases = {
        {"none", [] {}, false},
        {"game controller in use", [&] { UsePad(true); }, true},
        {"touch blocked by the hub", [&] { hub->SetTouchBlocked(true); }, true, true},
        {"TV device", [] { VxPlugin::test_support::UseAndroidDevice("AFTB", "Amazon", false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RebuildScene();
        AddControls(eControlType::pedal);
        // The exclusion comes after the set-up, so the controls are in use first and the Init
        // calls below must take them out of use.
        c.exclude();

        pedals->InitPedal();
        EXPECT_EQ(pedals->IsPedalActive(), !c.excluded);
        EXPECT_EQ(Hidden("GASPEDAL"), c.excluded);
        EXPECT_EQ(Hidden("GASPEDAL_REVERSE_ARROW"), c.excluded);
        wheel->InitSteering();
        EXPECT_EQ(wheel->IsSteeringActive(), !c.excluded);
        EXPECT_EQ(Hidden("STEERING"), c.excluded);
        // The scene was set up with pedals. The type must change before InitThrottleBar(), or the
        // throttle would stay hidden because of the setting and the row would prove nothing about
        // the exclusion.
        GAME_SETTINGS::SetControlType(eControlType::throttle);
        throttle->InitThrottleBar();
        EXPECT_EQ(throttle->IsThrottleActive(), !c.excluded);
        EXPECT_EQ(Hidden("THROTTLEBAR_A"), c.excluded);
        EXPECT_EQ(Hidden("THROTTLE_REVERSE_ARROW_A"), c.excluded);
        EXPECT_FALSE(Hidden("EBRAKE"));

        // Out of use, fingers on them send nothing (unless the touch brings them back).
        MarkCar();
        input.BeginTouch(1, throttle->ThrottleRect().Center());
        input.BeginTouch(2, wheel->SteeringRect().Center());
        Frames(3);
        // Even a finger in the middle of the wheel breaks the silence: it steers 0, which differs
        // from the mark.
        const bool silent = c.excluded && !c.touchBringsBack;
        EXPECT_EQ(car->SpeedUserGoal() == kSentinel, silent);
        EXPECT_EQ(car->horizontal == kSentinel, silent);
        EXPECT_EQ(throttle->IsThrottleActive(), !silent);
        EXPECT_EQ(wheel->IsSteeringActive(), !silent);
    }
}

TEST_F(TouchControlsTest, MogaBackEndKeepsTheTouchControlsOutOfUse) {
    AddControls(eControlType::pedal);
    auto& moga = static_cast<StandInPad&>(hub->AddController(std::make_unique<StandInPad>(eControllerType::MogaAndroid)));
    // Without activity, the choice of back-end is the only thing that can keep the controls out of
    // use here.
    moga.active = false;
    hub->SetController(eControllerType::MogaAndroid);
    ASSERT_TRUE(VxInput::IsActive(eControllerType::MogaAndroid));
    pedals->InitPedal();
    wheel->InitSteering();
    EXPECT_FALSE(pedals->IsPedalActive());
    EXPECT_FALSE(wheel->IsSteeringActive());
    EXPECT_TRUE(Hidden("GASPEDAL"));
    EXPECT_TRUE(Hidden("STEERING"));
}

TEST_F(TouchControlsTest, ControllersFirstActivityHidesTheControlsAndReleasesTheMotorButNotTheEbrake) {
    struct Case {
        eControlType type;
        std::function<Rect()> rect;
        std::vector<const char*> objects;
    };
    const std::vector<Case> cases = {
        {eControlType::pedal, [&] { return pedals->GasRect(); }, {"GASPEDAL", "GASPEDAL_REVERSE_ARROW"}},
        {eControlType::throttle, [&] { return throttle->ThrottleRect(); },
         {"THROTTLEBAR_A", "THROTTLE_REVERSE_ARROW_A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects.front());
        RebuildScene();
        AddControls(c.type);
        input.BeginTouch(1, c.rect().Center());
        input.BeginTouch(2, ebrake->ButtonRect().Center());
        // Long enough for both fingers to be taken and the motor to run: the gas pedal sends 1 and
        // the middle of the bar 0.7, both above the 0.5 asked for below.
        Frames(3);
        ASSERT_GT(car->SpeedUserGoal(), 0.5f);

        // Activity the hub had seen before changes nothing.
        hub->onActivity.Raise(true);
        EXPECT_FALSE(Hidden(c.objects.front()));
        EXPECT_GT(car->SpeedUserGoal(), 0.5f);

        // The pad must report activity before the event is raised, in the state a real first
        // activity would leave it. Its e-brake key is down, so the brake has a reason to stay on.
        UsePad(true, true);
        hub->onActivity.Raise(false);
        for (const char* name : c.objects) EXPECT_TRUE(Hidden(name)) << name;
        EXPECT_TRUE(Hidden("STEERING"));
        // No frame has run since the event, so the release is sent by the event's handler itself.
        // Without it the car would keep its last motor goal, as a hidden control sends nothing
        // more.
        EXPECT_EQ(car->SpeedUserGoal(), 0.0f);
        EXPECT_FALSE(Hidden("EBRAKE"));
        // The fingers stay down: the hidden controls send nothing more, the e-brake follows the pad.
        MarkCar();
        Frames(3);
        EXPECT_EQ(car->SpeedUserGoal(), kSentinel);
        EXPECT_EQ(car->horizontal, kSentinel);
        EXPECT_TRUE(car->EBrake());
    }
}

TEST_F(TouchControlsTest, TouchBringsTheControlsBackOnceNoControllerIsTheInput) {
    AddControls(eControlType::throttle);
    UsePad(true);
    hub->onActivity.Raise(false);
    ASSERT_TRUE(Hidden("THROTTLEBAR_A"));

    // The hub tells of the touch before it forgets the controller's activity: not yet.
    hub->onTouch.Raise();
    EXPECT_TRUE(Hidden("THROTTLEBAR_A"));
    EXPECT_TRUE(Hidden("STEERING"));

    // With the pad out of use the same event now brings the controls back, directly and without a
    // frame in between.
    UsePad(false);
    hub->onTouch.Raise();
    EXPECT_FALSE(Hidden("THROTTLEBAR_A"));
    EXPECT_FALSE(Hidden("THROTTLE_REVERSE_ARROW_A"));
    EXPECT_FALSE(Hidden("STEERING"));
    EXPECT_TRUE(throttle->IsThrottleActive());
    // The event restores just the motor control that the settings choose; the pedals stay hidden
    // while the throttle is in use.
    EXPECT_TRUE(Hidden("GASPEDAL"));
    MarkCar();
    input.BeginTouch(1, throttle->ThrottleRect().Center());
    Frames(2);
    EXPECT_NEAR(car->SpeedUserGoal(), 0.7f, 1e-5f);
}

// ---- Desktop ----

TEST_F(TouchControlsTest, OnADesktopTheHeldMouseButtonIsTheFinger) {
    // Set after the scene was built as a phone's, but before AddControls(), so the controls are
    // set up on the desktop.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    ASSERT_TRUE(VxInput::IsDesktopPlatform());
    AddControls(eControlType::pedal);

    // Gas pedal: the mouse, and no touch, while the button is held.
    input.MoveMouse(pedals->GasRect().Center());
    input.PressMouseButton(0);
    // A touch on the other pedal at the same time: if touches were read here, the state could
    // become reverse instead of Accel.
    input.BeginTouch(1, pedals->ReverseRect().Center());
    Frame();
    EXPECT_EQ(pedals->State(), ePedalState::Accel);
    Frame();
    EXPECT_EQ(car->SpeedUserGoal(), 1.0f);
    input.ReleaseMouseButton(0);
    input.EndTouch(1);
    Frames(2);
    EXPECT_EQ(car->SpeedUserGoal(), 0.0f);

    // Wheel: taken by a press on it, kept while the button stays down, let go with it.
    const Rect rect = wheel->SteeringRect();
    input.MoveMouse({rect.x + 0.75f * rect.width, rect.Center().y});
    input.PressMouseButton(0);
    Frames(120);
    EXPECT_NEAR(wheel->SteeringVal(), 0.5f, 1e-4f);
    // Far to the left and above the wheel: the held button keeps the wheel, the x place is limited
    // to -1 and the height is ignored, just as with a finger.
    input.MoveMouse({rect.x - 100.0f, rect.YMax() + 100.0f});
    Frames(120);
    EXPECT_TRUE(wheel->IsHeld());
    EXPECT_NEAR(wheel->SteeringVal(), -1.0f, 1e-4f);
    input.ReleaseMouseButton(0);
    Frame();
    EXPECT_FALSE(wheel->IsHeld());

    // E-brake.
    input.MoveMouse(ebrake->ButtonRect().Center());
    input.PressMouseButton(0);
    // One frame is enough for the e-brake to engage and reach the car, while the pedals above
    // needed a second one.
    Frame();
    EXPECT_TRUE(ebrake->IsButtonPressedNow());
    EXPECT_TRUE(car->EBrake());
}

} // namespace TouchControls_test
