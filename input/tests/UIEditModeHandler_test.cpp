// The touch-control layout editor on the display's touch layout, built in the test under a
// root at the origin with the UI camera: placing, saving, mirroring, resetting and dragging
// the controls with scripted touches (the mouse on a desktop platform), at time scale 0 as in
// the paused race.

#include "input/UIEditModeHandler.h"

#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/store/PlayerPrefsExtX.h"
#include "foundation/testing/GameTest.h"
#include "screens_race/HUDTouchLayout.h"
#include "services/device/VxEtcetera.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Application.h"
#include "engine/data/Screen.h"
#include "engine/input/HeadlessInput.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/UiManager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace UIEditModeHandler_test {

using C = eEditControl;
using engine::HeadlessInput;
using engine::Vector2;
using engine::Vector3;

// The expected-value tables below are indexed in this order. Some tests instead index a six-entry
// array with static_cast<int>(control), so the enum values must run 0 to 5 in the same order as
// this list. A reordered or added control has to be changed here, in the enum and in those arrays
// together.
constexpr C kAll[] = {C::ebreak, C::gaspedal, C::gaspedalRev, C::throttleA, C::throttleB, C::steering};

// Compares each axis with a tolerance of 1e-4, since positions pass through saved text and float
// arithmetic. The failure text carries what, which names the control when a loop checks several.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The fixture keeps one display alive at a time. Its raw pointers belong to the engine's runtime
// and are replaced by each Build, so a test must not hold on to a control's object or transform
// across a Rebuild.
class EditorTest : public drift::testing::GameTest {
protected:
    // The device answer has to be in place before Build, because the editor picks its default
    // positions while it initialises and the tablet answer is part of that choice.
    void SetUp() override {
        GameTest::SetUp();
        UseDevice(engine::RuntimePlatform::Android, false);
        Build();
    }
    // The scene goes first, while the Java handler is still registered. Then the handler, the
    // plug-in's state and the platform are put back, so that a later test does not inherit this
    // one's device.
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::JavaBridge::Unregister(VxPlugin::VxEtcetera::c_javaClassName);
        VxPlugin::VxEtcetera::ResetForTesting();
        engine::Application::ResetForTesting();
        GameTest::TearDown();
    }

    /// The platform, and the device-information plug-in's tablet answer.
    static void UseDevice(engine::RuntimePlatform platform, bool tablet) {
        engine::Application::SetPlatform(platform);
        VxPlugin::VxEtcetera::ResetForTesting();
        const std::string className(VxPlugin::VxEtcetera::c_javaClassName);
        // The handler runs long after UseDevice has returned, so it captures className and tablet
        // by value; capturing by reference would leave it reading dead locals. The static
        // "instance" call hands back an object of the same class name, which brings the later
        // isTabletDevice call to this handler too. Other members get an empty value.
        engine::JavaBridge::Register(className, [=](const engine::JavaCall& call) -> engine::JavaValue {
            if (call.kind == engine::JavaCallKind::CallStatic && call.member == "instance")
                return engine::AndroidJavaObject::Existing(className);
            if (call.member == "isTabletDevice") return tablet;
            return {};
        });
    }

    /// The layout and its editor, initialised for CONST::GAME_UI; the race is paused.
    void Build() {
        // With time stopped, an editor that waited on scaled time to move, save or release a
        // control would fail the drag tests.
        engine::Time::SetTimeScale(0.0f);
        camera = engine::UiManager::EnsureUICamera();
        root = engine::GameObject::Create("HUD");
        // The layout must exist before the editor initialises, since initialisation looks up the
        // controls' objects under root and logs an error for one it cannot find.
        HUDTouchLayout::Build(*root, *camera);
        editor = root->AddComponent<UIEditModeHandler>();
        editor->InitializeEditMode();
    }
    /// A new race's display (the saved data stays).
    void Rebuild() {
        // The reset destroys the old display, so camera, root and editor dangle until Build sets
        // them again. What carries over is the stored positions and settings, which the new editor
        // reads as it initialises.
        engine::Runtime::Get().Reset();
        Build();
    }

    // BtnObject gives null for a control whose layout object was missing, so call Local and Scale
    // just for controls known to be present.
    Vector3 Local(C c) const { return editor->BtnObject(c)->GetTransform()->LocalPosition(); }
    Vector3 Scale(C c) const { return editor->BtnObject(c)->GetTransform()->LocalScale(); }
    // This is the editor's own default for the current UI type, as laid out for the right hand.
    // Tests of the left hand have to mirror it themselves.
    Vector3 Default(C c) const { return editor->BtnInfo(c).defaultPos; }
    static Vector3 Mirrored(const Vector3& v) { return {-v.x, v.y, v.z}; }
    // The centre of the pick-up rectangle, in screen coordinates. The rectangle travels with the
    // control, so a test that needs a target relative to the starting place works it out before
    // the drag begins.
    Vector2 Pick(C c) const { return editor->BtnInfo(c).buttonRect.Center(); }
    Vector2 ScreenOf(const Vector3& world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// The world point a drag to `screen` puts a control's root on.
    Vector3 DropPoint(Vector2 screen) const {
        // Using the editor's own kDragDepth gives the expected point the same z as the dragged
        // control, so a test can compare the whole world position and not just x and y.
        return camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, UIEditModeHandler::kDragDepth));
    }
    /// One finger down at `from` (a frame), moved to `to` (a frame), lifted (a frame).
    void Drag(Vector2 from, Vector2 to) {
        // Each step has its own frame so that the editor meets the press, the move and the release
        // one after another. The press frame chooses the control and takes the lock, the second
        // moves and saves it, and the last gives the lock back.
        input.BeginTouch(0, from);
        Frame();
        input.MoveTouch(0, to);
        Frame();
        input.EndTouch(0);
        Frame();
    }
    // The number of input locks now held. The editor takes one when a touch starts in the position
    // mode and returns it at the release, so 0 between touches means that the pairs match.
    static int Locks() { return engine::UiManager::Instance()->InputLockCount(); }

    HeadlessInput& input = HeadlessInput::Instance();
    engine::Camera* camera = nullptr;
    engine::GameObject* root = nullptr;
    UIEditModeHandler* editor = nullptr;
};

// ---- Defaults and saved positions ----

TEST_F(EditorTest, DefaultPositionsFollowTheUITypeAndTheTabletAnswer) {
    struct Case {
        UIType ui;
        bool tablet;
        std::array<Vector2, 6> expected; // the order of kAll
        bool androidLog;
    };
    const std::array<Vector2, 6> ipad = {{{-12.01704f, -8.633652f},
                                           {12.01795f, -8.239578f},
                                           {9.211572f, -8.501504f},
                                           {12.05945f, -4.242447f},
                                           {12.0769f, -4.28105f},
                                           {0.0f, -5.0f}}};
    const std::array<Vector2, 6> android = {{{-15.26469f, -8.351919f},
                                              {15.06437f, -7.582398f},
                                              {11.2183f, -7.99893f},
                                              {15.1718f, -1.552034f},
                                              {15.36119f, -1.691974f},
                                              {0.0f, -4.471629f}}};
    // Just the two pedals, at indices 1 and 2, differ on an Android tablet: the gas pedal goes
    // from (15.06437, -7.582398) to (15.63, -8.42). The other four entries stay as in the android
    // table.
    std::array<Vector2, 6> androidTablet = android;
    androidTablet[1] = {15.63f, -8.42f};
    androidTablet[2] = {12.9f, -8.66f};
    const std::array<Vector2, 6> iphone5 = {{{-15.77585f, -7.951964f},
                                              {15.72839f, -7.373943f},
                                              {12.27292f, -7.794208f},
                                              {15.703f, -1.385984f},
                                              {15.97019f, -1.620082f},
                                              {0.0f, -5.567276f}}};
    const std::array<Vector2, 6> other = {{{-13.02958f, -7.951964f},
                                            {13.07908f, -7.373943f},
                                            {9.62361f, -7.794208f},
                                            {13.05369f, -1.385984f},
                                            {12.83696f, -1.801549f},
                                            {0.0f, -5.567276f}}};
    // The device's answer, not the UI type's name, selects the tablet pedals: UIAndroidTablet
    // appears with both answers and expects different tables. UIIphone5Retina belongs with the
    // general group, not with UIIphone5.
    const std::vector<Case> cases = {
        {UIType::UIIpad, true, ipad, false},                 // the tablet answer counts only on Android
        {UIType::UIIpadRetina, false, ipad, false},
        {UIType::UIAndroidClassic, false, android, true},
        {UIType::UIAndroidTablet, false, android, true},
        {UIType::UIAndroidTablet, true, androidTablet, true},
        {UIType::UIMetro, true, androidTablet, true},
        {UIType::UIIphone5, false, iphone5, false},
        {UIType::UIIphone, false, other, false},
        {UIType::UIRetina, false, other, false},
        {UIType::UIIphone5Retina, false, other, false},
        {UIType::UIOther, false, other, false},
        {UIType::UIInvalid, false, other, false},
    };
    for (const Case& c : cases) {
        const std::string name = CONST::UITypeName(c.ui) + (c.tablet ? " on a tablet" : "");
        SCOPED_TRACE(name);
        // GAME_UI and the device answer are both set before Build, which reads them. The log is
        // cleared after the old display is gone, so the messages checked below come from this
        // initialisation alone.
        CONST::GAME_UI = c.ui;
        engine::Runtime::Get().Reset();
        UseDevice(engine::RuntimePlatform::Android, c.tablet);
        log.Clear();
        Build();
        for (int i = 0; i < 6; ++i) {
            const Vector3 expected(c.expected[i].x, c.expected[i].y, 0.0f);
            ExpectNear(Default(kAll[i]), expected, UIEditModeHandler::RootName(kAll[i]));
            // This test saves no positions, so the placed control must stand exactly at its
            // default.
            ExpectNear(Local(kAll[i]), expected, UIEditModeHandler::RootName(kAll[i]));
        }
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, "UIEditModeHandler: UI type " + CONST::UITypeName(c.ui)));
        EXPECT_EQ(log.Has(engine::LogLevel::Info, "InitializeUIAndroid"), c.androidLog);
        EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0u);
    }
}

TEST_F(EditorTest, ASavedPositionIsUsedAndNoneOrAnUnreadableOneGivesTheDefault) {
    struct Case {
        const char* text;
        bool used;
        bool warned;
    };
    // There are two kinds of fallback. A zero x and y, or too few numbers, quietly means that no
    // position is saved, while a number that is not finite gives one warning naming the key. In
    // the last row x and y are usable, yet the infinite z alone makes the whole position be
    // refused.
    const std::vector<Case> cases = {
        {"1.5|-2|0", true, false},
        {"0|0|0", false, false},
        {"0|0|4", false, false}, // positions are saved with z 0: only x and y tell
        {"1|2", false, false},   // short
        {"NaN|-2|0", false, true},
        {"1.5|Infinity|0", false, true},
        {"1.5|-2|-Infinity", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerPrefsExt::SetString(CONST::KEY_GASPEDAL_BUTTON, c.text);
        log.Clear();
        // The stored text is read during initialisation, so the new value takes effect on a
        // rebuilt display. Clearing the log just before ties the warning count to this one string.
        Rebuild();
        ExpectNear(Local(C::gaspedal), c.used ? Vector3(1.5f, -2.0f, 0.0f) : Default(C::gaspedal), "gas pedal");
        EXPECT_EQ(log.HasContaining(engine::LogLevel::Warning, "\"KEY_GASPEDAL_BUTTON\""), c.warned);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warned ? 1u : 0u);
    }
    // A missing key: the default.
    PlayerPrefsExt::DeleteKey(CONST::KEY_GASPEDAL_BUTTON);
    Rebuild();
    ExpectNear(Local(C::gaspedal), Default(C::gaspedal), "no key");
}

TEST_F(EditorTest, RemoveHandDataSendsEveryControlBackToItsDefault) {
    // The value is away from (0, 0) on purpose, because a zero x and y would be read as no saved
    // position and the controls would go to their defaults before RemoveHandData had run.
    for (const C c : kAll) UIEditModeHandler::SaveUIData(UIEditModeHandler::PrefKey(c), Vector3(1.0f, 1.0f, 0.0f));
    editor->InitializeUI();
    for (const C c : kAll) ExpectNear(Local(c), Vector3(1.0f, 1.0f, 0.0f), UIEditModeHandler::RootName(c));
    UIEditModeHandler::RemoveHandData();
    // The keys are not deleted but overwritten with zeros, which loading treats as nothing saved.
    // The InitializeUI call that follows turns those zeros into default positions on the display.
    for (const C c : kAll) EXPECT_EQ(PlayerPrefsExt::GetString(UIEditModeHandler::PrefKey(c)), "0|0|0");
    editor->InitializeUI();
    for (const C c : kAll) ExpectNear(Local(c), Default(c), UIEditModeHandler::RootName(c));
}

TEST_F(EditorTest, AMissingLayoutObjectIsOneErrorNamingItAndOnlyThatControlIsSkipped) {
    struct Case {
        const char* path;
        const char* named;
        C skipped;
    };
    // The first column is the object's real path under root and the second is the text expected in
    // the error. They differ for throttle B, whose message leaves out THROTTLEBAR_ROOT. The rows
    // also show that losing one inner sprite, such as the reverse arrow, drops the whole control.
    const std::vector<Case> cases = {
        {"HUD_EBRAKE", "\"HUD_EBRAKE\"", C::ebreak},
        {"HUD_GASPEDAL/GASPEDAL", "\"HUD_GASPEDAL/GASPEDAL\"", C::gaspedal},
        {"HUD_THROTTLEBAR_B/THROTTLEBAR_ROOT/THROTTLEBAR_B", "\"HUD_THROTTLEBAR_B/THROTTLEBAR_B\"", C::throttleB},
        {"HUD_THROTTLEBAR_A/THROTTLE_REVERSE_ARROW", "\"HUD_THROTTLEBAR_A/THROTTLE_REVERSE_ARROW\"", C::throttleA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Build cannot be used here, because the object has to vanish between the making of the
        // layout and the editor's initialisation.
        engine::Runtime::Get().Reset();
        camera = engine::UiManager::EnsureUICamera();
        root = engine::GameObject::Create("HUD");
        HUDTouchLayout::Build(*root, *camera);
        // The destruction must be immediate: the editor searches for the object later in this same
        // frame and has to find it gone.
        engine::Object::DestroyImmediate(root->GetTransform()->Find(c.path)->GetGameObject());
        for (const C each : kAll) UIEditModeHandler::SaveUIData(UIEditModeHandler::PrefKey(each), Vector3(2, 3, 0));
        log.Clear();
        editor = root->AddComponent<UIEditModeHandler>();
        editor->InitializeEditMode();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, c.named));
        // The saved (2, 3, 0) shows that the remaining controls were really loaded and placed, and
        // did not merely survive the error.
        for (const C each : kAll) {
            EXPECT_EQ(editor->BtnObject(each) == nullptr, each == c.skipped) << UIEditModeHandler::RootName(each);
            if (each != c.skipped) ExpectNear(Local(each), Vector3(2, 3, 0), UIEditModeHandler::RootName(each));
        }
        // The rest of the editor works around the gap.
        GAME_SETTINGS::SetSteeringType(eSteeringType::virtual_wheel);
        // Reset, hand change, opacity and a drag each run with one control missing. The log is not
        // cleared in between, so the count of 1 at the end proves that none of them reports the
        // gap again.
        editor->ResetToDefaultHandPosition();
        editor->ChangeHandPosition();
        editor->SetOpacity(eOpacitySettings::low);
        editor->uiEditState = true;
        Drag(Vector2(1.0f, 1.0f), Vector2(5.0f, 5.0f));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    }
}

// ---- Dragging ----

TEST_F(EditorTest, ADraggedControlFollowsTheFingerIsSavedAndComesBackThereInTheNextRace) {
    // The gas pedal can be picked only while pedals are the chosen control type; with the throttle
    // type the same touch would find nothing.
    GAME_SETTINGS::SetControlType(eControlType::pedal);
    editor->uiEditState = true;
    editor->SetFrontUI();
    const Vector2 to = Pick(C::gaspedal) + Vector2(-150.0f, 90.0f);
    input.BeginTouch(0, Pick(C::gaspedal));
    Frame();
    EXPECT_EQ(editor->touchedButton, "gaspedal");
    EXPECT_EQ(Locks(), 1);
    input.MoveTouch(0, to);
    Frame();
    const Vector3 drop = DropPoint(to);
    ExpectNear(editor->BtnObject(C::gaspedal)->GetTransform()->Position(), drop, "world position under the finger");
    // The drop point is a world position, while the saved value comes back as a local one. They
    // can be compared because the root stands at the origin. The depth of the drag is not kept: z
    // is saved as 0.
    EXPECT_EQ(UIEditModeHandler::GetUIData(CONST::KEY_GASPEDAL_BUTTON), Vector3(drop.x, drop.y, 0.0f));
    // The pick-up rectangle went with it: the button's size around the finger.
    const engine::Rect rect = editor->BtnInfo(C::gaspedal).buttonRect;
    EXPECT_NEAR(rect.Center().x, to.x, 1e-2f);
    EXPECT_NEAR(rect.Center().y, to.y, 1e-2f);
    // The expected rectangle is 90 wide and 144 high. A drag moves the rectangle but must not
    // change its size.
    EXPECT_NEAR(rect.width, 2.5f * 36.0f, 1e-2f);
    EXPECT_NEAR(rect.height, 4.0f * 36.0f, 1e-2f);
    input.EndTouch(0);
    Frame();
    EXPECT_EQ(editor->touchedButton, "none");
    EXPECT_EQ(Locks(), 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "pause panel lock"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "pause panel unlock"));

    // A drag off the screen is kept as it is.
    const Vector2 off(-400.0f, 90.0f);
    // The e-brake can be dragged under either control type. The target lies 400 to the left of the
    // screen's edge, and neither the drag nor the later load may pull it back inside.
    Drag(Pick(C::ebreak), off);
    EXPECT_LT(ScreenOf(editor->BtnObject(C::ebreak)->GetTransform()->Position()).x, 0.0f);

    // The new editor is not in the position mode, so the controls come back at z 0 and not at the
    // depth they had in front.
    Rebuild();
    ExpectNear(Local(C::gaspedal), Vector3(drop.x, drop.y, 0.0f), "the next race");
    ExpectNear(Local(C::ebreak), Vector3(DropPoint(off).x, DropPoint(off).y, 0.0f), "off the screen");
}

// A narrower window: the controls keep their place across the view's width, their pick-up
// rectangles are where they are drawn, and a drag saves for the view the editor set up with.
TEST_F(EditorTest, AfterAScreenResizeTheControlsKeepTheirPlaceAcrossTheViewAndSaveForTheFirstWidth) {
    // The destructor puts the screen back however the test is left. TearDown resets the platform
    // but not the resolution, so without this the narrower window would reach later tests.
    struct ScreenBack {
        ~ScreenBack() { engine::Screen::ResetForTesting(); }
    } screenBack;
    std::array<Vector3, 6> before{};
    for (const C c : kAll) before[static_cast<int>(c)] = Local(c);
    // The height stays at 720, so the view keeps its vertical extent and y is unchanged. The width
    // goes from 1280 to 960, a factor of 0.75, so a control at x 12 must now stand at x 9.
    engine::Screen::SetResolution(960, 720); // from 1280 x 720: the view three quarters as wide
    editor->InitializeUI();
    for (const C c : kAll) {
        const Vector3& b = before[static_cast<int>(c)];
        ExpectNear(Local(c), Vector3(b.x * 0.75f, b.y, b.z), UIEditModeHandler::RootName(c));
    }
    const Vector2 drawn = ScreenOf(editor->BtnObject(C::gaspedal)->GetTransform()->Position());
    EXPECT_NEAR(Pick(C::gaspedal).x, drawn.x, 1e-2f);
    EXPECT_LT(drawn.x, 960.0f) << "on the screen";

    GAME_SETTINGS::SetControlType(eControlType::pedal);
    editor->uiEditState = true;
    const Vector2 to = Pick(C::gaspedal) + Vector2(-100.0f, 50.0f);
    Drag(Pick(C::gaspedal), to);
    const Vector3 drop = DropPoint(to);
    // Saved x values refer to the width at set-up, so the drop is divided by the factor that
    // placement multiplies by. A control dropped at x 6 is stored as 8, and the next InitializeUI
    // places it at 8 * 0.75 = 6. Saving the plain 6 would bring it back at 4.5.
    EXPECT_NEAR(UIEditModeHandler::GetUIData(CONST::KEY_GASPEDAL_BUTTON).x, drop.x / 0.75f, 1e-3f);
    editor->uiEditState = false;
    editor->InitializeUI();
    EXPECT_NEAR(Local(C::gaspedal).x, drop.x, 1e-3f) << "where it was dropped";
}

TEST_F(EditorTest, AControlDroppedOnItsParentsOriginComesBackAtItsDefault) {
    editor->uiEditState = true;
    // The parent's origin is the world origin here, so this drop saves zeros. Stored zeros cannot
    // be told from no saved position, which is why the control returns to its default and not to
    // where it was dropped.
    Drag(Pick(C::ebreak), ScreenOf(Vector3::zero));
    EXPECT_EQ(UIEditModeHandler::GetUIData(CONST::KEY_EBREAK_BUTTON), Vector3::zero);
    // The mode is left first, because a placement within it would put the control at z -9 while
    // the default has z 0.
    editor->uiEditState = false;
    editor->InitializeUI();
    ExpectNear(Local(C::ebreak), Default(C::ebreak), "e-brake");
}

TEST_F(EditorTest, PickingTestsTheEbrakeFirstThenOnlyTheControlsInUse) {
    struct Case {
        const char* name;
        eControlType type;
        eThrottleStyle style;
        eSteeringType steering;
        C touched;
        const char* expected;
    };
    using T = eControlType;
    using S = eThrottleStyle;
    using W = eSteeringType;
    // The settings decide what can be picked: both pedals with the pedal type, the current style's
    // bar with the throttle type, and the wheel only with virtual_wheel. In the rows that expect
    // "none" the touch does lie inside a rectangle, but that control is not in use.
    const std::vector<Case> cases = {
        {"pedals: gas pedal", T::pedal, S::style_a, W::accelerometer, C::gaspedal, "gaspedal"},
        {"pedals: reverse pedal", T::pedal, S::style_a, W::accelerometer, C::gaspedalRev, "gaspedalRev"},
        {"pedals: throttle A not picked", T::pedal, S::style_a, W::virtual_wheel, C::throttleA, "none"},
        {"throttle A", T::throttle, S::style_a, W::accelerometer, C::throttleA, "throttleA"},
        {"throttle A: B not picked", T::throttle, S::style_a, W::accelerometer, C::throttleB, "none"},
        {"throttle B", T::throttle, S::style_b, W::accelerometer, C::throttleB, "throttleB"},
        {"throttle: pedal not picked", T::throttle, S::style_b, W::accelerometer, C::gaspedalRev, "none"},
        {"on-screen wheel", T::pedal, S::style_a, W::virtual_wheel, C::steering, "steering"},
        {"tilt: wheel not picked", T::pedal, S::style_a, W::accelerometer, C::steering, "none"},
    };
    // The rectangles apart, so each touch lies in one; throttle B away from A.
    UIEditModeHandler::SaveUIData(CONST::KEY_THROTTLEB_BUTTON, Vector3(6.0f, 4.0f, 0.0f));
    // By default the two throttle bars lie within half a unit of each other on both axes, so one
    // touch would hit both rectangles. InitializeUI is needed for the saved place to move throttle
    // B and its rectangle.
    editor->InitializeUI();
    editor->uiEditState = true;
    // The settings change between cases with no new InitializeUI, so the editor has to read them
    // when the touch arrives.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GAME_SETTINGS::SetControlType(c.type);
        GAME_SETTINGS::SetThrottleStyle(c.style);
        GAME_SETTINGS::SetSteeringType(c.steering);
        input.BeginTouch(0, Pick(c.touched));
        Frame();
        EXPECT_EQ(editor->touchedButton, c.expected);
        input.EndTouch(0);
        Frame();
    }
    // The e-brake wins over the wheel lying on it.
    GAME_SETTINGS::SetSteeringType(eSteeringType::virtual_wheel);
    // The wheel is placed exactly on the e-brake and is in use, so both rectangles contain the
    // touch and only the order of testing decides. Testing the wheel first would make the e-brake
    // impossible to pick here.
    UIEditModeHandler::SaveUIData(CONST::KEY_STEERING_BUTTON, Default(C::ebreak));
    editor->InitializeUI();
    input.BeginTouch(0, Pick(C::ebreak));
    Frame();
    EXPECT_EQ(editor->touchedButton, "ebreak");
    input.EndTouch(0);
    Frame();
    // The cases above include touches that picked nothing, so a count of 0 shows that their locks
    // were returned as well.
    EXPECT_EQ(Locks(), 0);
}

TEST_F(EditorTest, ATouchOutsideEveryRectangleDragsNothingButTakesAndReleasesOneLock) {
    editor->uiEditState = true;
    std::vector<Vector3> before;
    for (const C c : kAll) before.push_back(Local(c));
    input.BeginTouch(0, Vector2(640.0f, 700.0f)); // the top of the screen
    Frame();
    EXPECT_EQ(Locks(), 1);
    EXPECT_EQ(editor->touchedButton, "none");
    // The control is chosen at the press alone. A finger that went down on empty screen and then
    // slides over the e-brake must not pick it up on the way.
    input.MoveTouch(0, Pick(C::ebreak));
    Frame();
    input.EndTouch(0);
    Frame();
    EXPECT_EQ(Locks(), 0);
    for (int i = 0; i < 6; ++i) ExpectNear(Local(kAll[i]), before[i], UIEditModeHandler::RootName(kAll[i]));
    // A second release never takes the count below 0; without the mode nothing is read.
    editor->uiEditState = false;
    // The press is inside the e-brake's rectangle, so it would pick the control and take a lock if
    // the mode were still on.
    input.BeginTouch(1, Pick(C::ebreak));
    Frame();
    EXPECT_EQ(Locks(), 0);
    EXPECT_EQ(editor->touchedButton, "none");
}

TEST_F(EditorTest, OnTheDesktopTheMouseDragsAControl) {
    // The platform changes after the editor was set up for Android, so the editor must choose
    // between touch and mouse as it reads input, not once at initialisation.
    UseDevice(engine::RuntimePlatform::LinuxPlayer, false);
    editor->uiEditState = true;
    const Vector2 to = Pick(C::ebreak) + Vector2(100.0f, 50.0f);
    input.MoveMouse(Pick(C::ebreak));
    input.PressMouseButton(0);
    Frame();
    EXPECT_EQ(editor->touchedButton, "ebreak");
    EXPECT_EQ(Locks(), 1);
    input.MoveMouse(to);
    Frame();
    input.ReleaseMouseButton(0);
    Frame();
    EXPECT_EQ(Locks(), 0);
    ExpectNear(editor->BtnObject(C::ebreak)->GetTransform()->Position(), DropPoint(to), "e-brake under the mouse");
}

TEST_F(EditorTest, ADraggedThrottleIsSavedUnderBothKeysAndTheOtherStyleFollows) {
    GAME_SETTINGS::SetControlType(eControlType::throttle);
    GAME_SETTINGS::SetThrottleStyle(eThrottleStyle::style_a);
    editor->uiEditState = true;
    const Vector2 to = Pick(C::throttleA) + Vector2(-200.0f, -30.0f);
    Drag(Pick(C::throttleA), to);
    const Vector3 drop = DropPoint(to);
    // The two bars share one place after a drag: the position is written under both styles' keys,
    // so changing the style does not make the throttle jump.
    for (const char* key : {CONST::KEY_THROTTLEA_BUTTON, CONST::KEY_THROTTLEB_BUTTON})
        EXPECT_EQ(UIEditModeHandler::GetUIData(key), Vector3(drop.x, drop.y, 0.0f)) << key;
    GAME_SETTINGS::SetThrottleStyle(eThrottleStyle::style_b);
    editor->InitializeUI();
    // SetFrontUI was not called in this test. The z of -9 comes from InitializeUI itself, which
    // places controls in front while uiEditState is set.
    ExpectNear(Local(C::throttleB), Vector3(drop.x, drop.y, -9.0f), "throttle B, in front in the mode");
    // A reset gives each style its own default again.
    GAME_SETTINGS::SetSteeringType(eSteeringType::accelerometer);
    // Tilt steering selects the plain reset, which sends controls to their defaults; the reset for
    // the on-screen wheel uses other positions for the e-brake and the wheel. Afterwards the two
    // throttle keys differ again.
    editor->ResetToDefaultHandPosition();
    EXPECT_EQ(UIEditModeHandler::GetUIData(CONST::KEY_THROTTLEA_BUTTON), Default(C::throttleA));
    EXPECT_EQ(UIEditModeHandler::GetUIData(CONST::KEY_THROTTLEB_BUTTON), Default(C::throttleB));
}

// ---- Hand layout, resets, opacity, depth ----

TEST_F(EditorTest, TwoHandChangesRestoreEveryPositionAndLeaveTheThrottleKeysEqual) {
    for (const eThrottleStyle style : {eThrottleStyle::style_a, eThrottleStyle::style_b}) {
        SCOPED_TRACE(style == eThrottleStyle::style_a ? "style A" : "style B");
        GAME_SETTINGS::SetThrottleStyle(style);
        GAME_SETTINGS::SetHUDLayout(eHUDLayout::layout_right);
        // All six positions differ, so a value written to the wrong control shows up. The entries
        // are stored by kAll's order and read back below by enum value.
        const std::array<Vector3, 6> saved = {Vector3(-3, -4, 0), Vector3(5, -6, 0), Vector3(7, -8, 0),
                                              Vector3(9, 1, 0),   Vector3(11, 2, 0), Vector3(-1, -5, 0)};
        for (int i = 0; i < 6; ++i) UIEditModeHandler::SaveUIData(UIEditModeHandler::PrefKey(kAll[i]), saved[i]);
        editor->InitializeUI();
        const C current = style == eThrottleStyle::style_a ? C::throttleA : C::throttleB;

        GAME_SETTINGS::SetHUDLayout(eHUDLayout::layout_left);
        // The setting is changed first and ChangeHandPosition then mirrors, saves and moves the
        // controls at once, with no InitializeUI from the test. The e-brake goes from x -3 to 3
        // and keeps its y of -4.
        editor->ChangeHandPosition();
        ExpectNear(Local(C::ebreak), Vector3(3, -4, 0), "e-brake mirrored");
        // Both keys receive the current style's mirrored place: (-9, 1) in style A, (-11, 2) in
        // style B. The other style's own saved position is overwritten here.
        for (const char* key : {CONST::KEY_THROTTLEA_BUTTON, CONST::KEY_THROTTLEB_BUTTON})
            EXPECT_EQ(UIEditModeHandler::GetUIData(key), Mirrored(saved[static_cast<int>(current)])) << key;

        GAME_SETTINGS::SetHUDLayout(eHUDLayout::layout_right);
        editor->ChangeHandPosition();
        // The list leaves out the other style's bar, as two changes do not bring its own place
        // back. In style A, throttle B starts at (11, 2) and ends at (9, 1), where throttle A is.
        for (const C c : {C::ebreak, C::gaspedal, C::gaspedalRev, C::steering, current})
            ExpectNear(Local(c), saved[static_cast<int>(c)], UIEditModeHandler::RootName(c));
        EXPECT_EQ(UIEditModeHandler::GetUIData(CONST::KEY_THROTTLEA_BUTTON),
                  UIEditModeHandler::GetUIData(CONST::KEY_THROTTLEB_BUTTON));
        // The other style's bar ends where the current one is.
        const C other = current == C::throttleA ? C::throttleB : C::throttleA;
        ExpectNear(Local(other), saved[static_cast<int>(current)], "the other style's throttle");
    }
}

TEST_F(EditorTest, TheSteeringWheelResetPlacesTheEbrakeBesideTheMotorControlPerUIType) {
    struct Case {
        UIType ui;
        float ebrakeXPedals, ebrakeXThrottle, ebrakeY;
        Vector2 wheel;
        bool changes;
    };
    // The x values are for the right hand. The e-brake moves to the motor control's side and
    // stands nearer the middle with pedals than with the throttle, while its y is that UI type's
    // usual e-brake height. For the last three types the reset changes nothing at all.
    const std::vector<Case> cases = {
        {UIType::UIIphone, 5.0f, 7.5f, -7.951964f, {-9.0f, -9.0f}, true},
        {UIType::UIRetina, 5.0f, 7.5f, -7.951964f, {-9.0f, -9.0f}, true},
        {UIType::UIIpad, 5.65f, 8.6f, -8.633652f, {-9.2f, -9.3f}, true},
        {UIType::UIIpadRetina, 5.65f, 8.6f, -8.633652f, {-9.2f, -9.3f}, true},
        {UIType::UIAndroidClassic, 6.3f, 8.5f, -8.351919f, {-11.0f, -9.0f}, true},
        {UIType::UIAndroidTablet, 6.3f, 8.5f, -8.351919f, {-11.0f, -9.0f}, true},
        {UIType::UIMetro, 6.3f, 8.5f, -8.351919f, {-11.0f, -9.0f}, true},
        {UIType::UIIphone5, 7.0f, 10.25f, -7.951964f, {-11.75f, -9.0f}, true},
        {UIType::UIIphone5Retina, 0, 0, 0, {}, false},
        {UIType::UIOther, 0, 0, 0, {}, false},
        {UIType::UIInvalid, 0, 0, 0, {}, false},
    };
    GAME_SETTINGS::SetSteeringType(eSteeringType::virtual_wheel);
    // A position that is neither zero nor a default, so it is loaded as a saved one and shows
    // whether the reset touched a control.
    const Vector3 kept(1.0f, 2.0f, 0.0f);
    for (const Case& c : cases) {
        CONST::GAME_UI = c.ui;
        for (const eControlType type : {eControlType::pedal, eControlType::throttle}) {
            for (const eHUDLayout hand : {eHUDLayout::layout_right, eHUDLayout::layout_left}) {
                const bool left = hand == eHUDLayout::layout_left;
                SCOPED_TRACE(CONST::UITypeName(c.ui) + (type == eControlType::pedal ? ", pedals" : ", throttle") +
                             (left ? ", left hand" : ", right hand"));
                GAME_SETTINGS::SetControlType(type);
                GAME_SETTINGS::SetHUDLayout(hand);
                for (const C each : kAll) UIEditModeHandler::SaveUIData(UIEditModeHandler::PrefKey(each), kept);
                Rebuild();
                editor->uiEditState = true;
                editor->SetFrontUI(); // the reset saves z 0 whatever the depth
                log.Clear();
                editor->ResetToDefaultHandPosition();
                const float sign = left ? -1.0f : 1.0f;
                for (const C each : kAll) {
                    Vector3 expected = kept;
                    if (c.changes) {
                        const float ebrakeX = type == eControlType::pedal ? c.ebrakeXPedals : c.ebrakeXThrottle;
                        // For the left hand every x changes sign. On UIIpad with the throttle, the
                        // e-brake is expected at (-8.6, -8.633652) and the wheel at (9.2, -9.3).
                        // The remaining controls take their own defaults, mirrored in the same
                        // way.
                        expected = each == C::ebreak     ? Vector3(sign * ebrakeX, c.ebrakeY, 0.0f)
                                   : each == C::steering ? Vector3(sign * c.wheel.x, c.wheel.y, 0.0f)
                                                         : Vector3(sign * Default(each).x, Default(each).y, 0.0f);
                    }
                    ExpectNear(UIEditModeHandler::GetUIData(UIEditModeHandler::PrefKey(each)), expected,
                               std::string("saved ") + UIEditModeHandler::RootName(each));
                    // The saved position has z 0 while the control on the display stays at -9,
                    // because the mode is still on. This also holds for the types that the reset
                    // leaves alone.
                    ExpectNear(Local(each), Vector3(expected.x, expected.y, -9.0f), UIEditModeHandler::RootName(each));
                }
                const bool android = c.ui == UIType::UIAndroidClassic || c.ui == UIType::UIAndroidTablet ||
                                     c.ui == UIType::UIMetro;
                // The log was cleared after the rebuild, so this message can come only from the
                // reset. It is expected for the three UI types that share the Android positions,
                // whichever hand or motor control is set.
                EXPECT_EQ(log.Has(engine::LogLevel::Info, "DefaultSteeringLayout"), android);
            }
        }
    }
}

TEST_F(EditorTest, TheTiltResetPutsEveryControlAtItsDefaultMirroredForTheLeftHand) {
    GAME_SETTINGS::SetSteeringType(eSteeringType::accelerometer);
    for (const eHUDLayout hand : {eHUDLayout::layout_right, eHUDLayout::layout_left}) {
        const bool left = hand == eHUDLayout::layout_left;
        SCOPED_TRACE(left ? "left hand" : "right hand");
        GAME_SETTINGS::SetHUDLayout(hand);
        for (const C c : kAll) UIEditModeHandler::SaveUIData(UIEditModeHandler::PrefKey(c), Vector3(1, 2, 0));
        // The controls are first moved away to (1, 2), so finding them at their defaults
        // afterwards is the work of the reset.
        editor->InitializeUI();
        editor->ResetToDefaultHandPosition();
        for (const C c : kAll) {
            const Vector3 expected = left ? Mirrored(Default(c)) : Default(c);
            ExpectNear(Local(c), expected, UIEditModeHandler::RootName(c));
            // The reset has to store the new positions too, already mirrored, or the next display
            // would load the old (1, 2).
            EXPECT_EQ(UIEditModeHandler::GetUIData(UIEditModeHandler::PrefKey(c)), expected);
        }
    }
}

TEST_F(EditorTest, TheLeftHandMirrorsTheControlsAndShiftsTheThrottleSpritesOffTheIpad) {
    struct Case {
        UIType ui;
        eHUDLayout hand;
        Vector3 buttonScale, throttleScale;
        float offsetA, offsetB;
    };
    const Vector3 one(1, 1, 1);
    const Vector3 mirror(-1, 1, 1);
    // The left hand flips controls with an x scale of -1. Off the iPad the throttle is also drawn
    // at 0.93 of its height and its sprites are shifted, by -0.5 for style A and -0.65 for style
    // B.
    const std::vector<Case> cases = {
        {UIType::UIRetina, eHUDLayout::layout_left, mirror, Vector3(-1, 0.93f, 1), -0.5f, -0.65f},
        {UIType::UIAndroidTablet, eHUDLayout::layout_left, mirror, Vector3(-1, 0.93f, 1), -0.5f, -0.65f},
        {UIType::UIIpad, eHUDLayout::layout_left, mirror, mirror, 0.0f, 0.0f},
        {UIType::UIIpadRetina, eHUDLayout::layout_left, mirror, mirror, 0.0f, 0.0f},
        {UIType::UIRetina, eHUDLayout::layout_right, one, one, 0.0f, 0.0f},
        {UIType::UIIpad, eHUDLayout::layout_right, one, one, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CONST::UITypeName(c.ui) + (c.hand == eHUDLayout::layout_left ? ", left" : ", right"));
        CONST::GAME_UI = c.ui;
        // From a left-hand layout, so the right hand's offsets of 0 are seen to be written.
        GAME_SETTINGS::SetHUDLayout(eHUDLayout::layout_left);
        // The rebuild gives fresh sprites and applies the left-hand look to them. The wanted hand
        // is set only afterwards, so the second InitializeUI has to undo that look when the case
        // is for the right hand.
        Rebuild();
        GAME_SETTINGS::SetHUDLayout(c.hand);
        editor->InitializeUI();
        for (const C b : {C::ebreak, C::gaspedal, C::gaspedalRev})
            ExpectNear(Scale(b), c.buttonScale, UIEditModeHandler::RootName(b));
        ExpectNear(Scale(C::steering), one, "the wheel is never mirrored");
        struct Bar {
            C control;
            float offset;
            const char* arrow;
            const char* bar;
        };
        for (const Bar& b : {Bar{C::throttleA, c.offsetA, "THROTTLE_REVERSE_ARROW_A", "THROTTLEBAR_A"},
                             Bar{C::throttleB, c.offsetB, "THROTTLE_REVERSE_ARROW_B", "THROTTLEBAR_B"}}) {
            ExpectNear(Scale(b.control), c.throttleScale, UIEditModeHandler::RootName(b.control));
            const bool ipad = c.ui == UIType::UIIpad || c.ui == UIType::UIIpadRetina;
            // The iPad keeps whatever offsets the sprites had (none here).
            const float offset = ipad ? 0.0f : b.offset;
            // One amount is used on different axes: the arrow moves along y and the bar along x.
            // For style A on UIRetina, -0.5 becomes (0, -0.5, 0) for the arrow and (-0.5, 0, 0)
            // for the bar.
            ExpectNear(editor->BtnInfo(b.control).element->DrawOffset(), Vector3(0, offset, 0), b.arrow);
            ExpectNear(editor->BtnInfo(b.control).pbelement->DrawOffset(), Vector3(offset, 0, 0), b.bar);
        }
    }
}

TEST_F(EditorTest, OpacityLevelsDrawAFifthToFullColourAndAlpha) {
    struct Case {
        int level;
        float a;
        bool warned;
    };
    // Level n gives (n + 1) / 5, so level 2 is 0.6. The values 5 and -1 lie outside the levels and
    // fall back to full strength with a warning.
    const std::vector<Case> cases = {{0, 0.2f, false}, {1, 0.4f, false}, {2, 0.6f, false}, {3, 0.8f, false},
                                     {4, 1.0f, false}, {5, 1.0f, true},  {-1, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        log.Clear();
        editor->SetOpacity(static_cast<eOpacitySettings>(c.level));
        for (const C each : kAll) {
            const engine::Color colour = editor->BtnInfo(each).element->GetColor();
            EXPECT_NEAR(colour.r, c.a, 1e-6f);
            EXPECT_NEAR(colour.g, c.a, 1e-6f);
            EXPECT_NEAR(colour.b, c.a, 1e-6f);
            EXPECT_NEAR(colour.a, c.a, 1e-6f);
        }
        for (const C bar : {C::throttleA, C::throttleB})
            EXPECT_NEAR(editor->BtnInfo(bar).pbelement->GetColor().a, c.a, 1e-6f);
        // One warning per call is expected, not one for each of the controls it colours.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warned ? 1u : 0u);
    }
    // The set-up takes the setting.
    GAME_SETTINGS::SetHUDOpcacity(eOpacitySettings::min);
    // The lowest level is used because its 0.2 cannot be mistaken for the full strength that the
    // loop above ended with.
    Rebuild();
    EXPECT_NEAR(editor->BtnInfo(C::steering).element->GetColor().a, 0.2f, 1e-6f);
}

TEST_F(EditorTest, TheControlsComeToTheFrontInThePositionModeAndGoBackAfter) {
    std::vector<Vector3> before;
    for (const C c : kAll) before.push_back(Local(c));
    editor->SetFrontUI();
    for (int i = 0; i < 6; ++i) ExpectNear(Local(kAll[i]), before[i] + Vector3(0, 0, -9), "front");
    editor->uiEditState = true;
    editor->InitializeUI(); // a placement during the mode stays in front
    // The offset must not add up: placing again while the controls are already in front gives z
    // -9, not -18, because InitializeUI sets the depth afresh.
    for (int i = 0; i < 6; ++i) ExpectNear(Local(kAll[i]), before[i] + Vector3(0, 0, -9), "placed in the mode");
    // SetBackUI returns the controls to their first depth by itself, even though uiEditState is
    // still true here.
    editor->SetBackUI();
    for (int i = 0; i < 6; ++i) ExpectNear(Local(kAll[i]), before[i], "back");
}

TEST_F(EditorTest, TheDisplaysSetUpRunsAPendingResetOnceAndClearsTheFlag) {
    for (const C c : kAll) UIEditModeHandler::SaveUIData(UIEditModeHandler::PrefKey(c), Vector3(1, 2, 0));
    GAME_SETTINGS::SetSteeringType(eSteeringType::accelerometer);
    // The order of the flags matters. With 0 nothing is reset and the saved (1, 2) stays in place
    // for the second pass; running 1 first would store the defaults and spoil the check for 0.
    for (const int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        GAME_SETTINGS::SetResetUILayout(flag);
        engine::Runtime::Get().Reset();
        camera = engine::UiManager::EnsureUICamera();
        root = engine::GameObject::Create("HUD");
        HUDTouchLayout::Build(*root, *camera);
        // AddToDisplay stands in for the separate steps in Build: it adds the editor, initialises
        // it, carries out a pending reset and makes it the INSTANCE. That is why the test does not
        // call InitializeEditMode.
        editor = UIEditModeHandler::AddToDisplay(*root);
        EXPECT_EQ(UIEditModeHandler::INSTANCE.Get(), editor);
        ExpectNear(Local(C::gaspedal), flag == 1 ? Default(C::gaspedal) : Vector3(1, 2, 0), "gas pedal");
        EXPECT_EQ(GAME_SETTINGS::ResetUILayout(), 0);
    }
}

} // namespace UIEditModeHandler_test
