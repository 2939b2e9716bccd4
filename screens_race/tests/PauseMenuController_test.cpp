/*
 * Drives the pause menu in a small engine scene and checks what its calls do to the settings,
 * camera, touch layout, sounds and race. The base fixture supplies a bare menu; a second adds the
 * touch layout, its editor and controls. Menu methods are called directly or by name with
 * SendMessage, as a button would, and the results are read from GAME_SETTINGS, the live objects
 * and the captured log. Settings, popups, sounds and the input lock are reached through shared
 * state, so each test sets its starting values before it acts.
 */
#include "screens_race/PauseMenuController.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameUtil.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/testing/GameTest.h"
#include "input/HandbrakeController.h"
#include "input/ThrottleController.h"
#include "input/UIEditModeHandler.h"
#include "race/camera/CameraFollow.h"
#include "race/flow/GameController.h"
#include "race/events/QvEvent.h"
#include "race/testing/BareRace.h"
#include "screens_race/HUDComboLayout.h"
#include "screens_race/HUDController.h"
#include "screens_race/HUDTouchLayout.h"
#include "ui/PopUpController.h"
#include "ui/UISound.h"
#include "ui/UISoundController.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/UiManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace PauseMenuController_test {

using engine::GameObject;
using engine::LogLevel;

// Stands beside the race controller and notes the resume messages.
class ResumeRecorder : public engine::MonoBehaviour {
    ENGINE_CLASS(ResumeRecorder, engine::MonoBehaviour)
public:
    // Registers the handler under the string that the message is sent with. The name here and the
    // sender's must match, or the recorder stays empty.
    static void Describe(engine::ClassBuilder<ResumeRecorder>& c) {
        c.Method("OnGameResume", &ResumeRecorder::OnGameResume);
    }
    // Keeps the event name in order of arrival, so a test can tell no resume, one resume and a
    // repeated resume apart.
    void OnGameResume(const QvEvent& evt) { events.push_back(evt.name); }
    std::vector<std::string> events;
};

// Base fixture with a menu and nothing around it: no race controller, chase camera or layout
// editor. Tests that need one build it themselves, which lets others cover the menu's behaviour
// when it is absent.
class PauseMenuTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The popup and sound controllers are reached through statics, so they would outlive a
        // single test. Resetting them gives every test no open popup and a play count of zero,
        // which the resume test relies on.
        PopUpController::ResetForTesting();
        UISoundController::ResetForTesting();
        menu = GameObject::Create("HUD_PAUSE_MENU")->AddComponent<PauseMenuController>();
    }
    void TearDown() override {
        // The resets run before the base TearDown, the reverse of the set-up order, so they happen
        // while the base fixture is still in place.
        UISoundController::ResetForTesting();
        PopUpController::ResetForTesting();
        GameTest::TearDown();
    }

    /// A paused bare race controller (switched off) that notes the resume messages.
    ResumeRecorder* MakeRace() {
        // The state is GamePaused because a resume only makes sense from there. The recorder goes
        // on the controller's own GameObject, since that is where the resume message arrives.
        GameController* race = drift::testing::MakeBareRaceController(GameController::GameState::GamePaused, &log);
        race->SetEnabled(false);
        return race->GetGameObject()->AddComponent<ResumeRecorder>();
    }

    PauseMenuController* menu = nullptr;
};

// Stepping the mode must store the setting, install the mode's constants, move the live camera and
// play one toggle sound, all within the call and before another frame runs.
TEST_F(PauseMenuTest, TheCameraModeCyclesThroughTheFourModesAndTheChaseCameraTakesEachAtOnce) {
    // The race's chase camera behind a stand-in player car, started.
    engine::Time::SetTimeScale(2.0f);
    GameController* race = drift::testing::MakeBareRaceController(GameController::GameState::GameRunning, &log);
    race->SetEnabled(false);
    auto* car = GameObject::Create("PlayerCar")->AddComponent<carController>();
    car->SetEnabled(false);
    race->SetPlayer(car);
    GameObject* node = GameObject::Create("cameraNode");
    node->SetTag("cameraNode");
    // Passing false keeps the node's local values when it is parented, so the height and back
    // offset set next are relative to the car.
    node->GetTransform()->SetParent(car->GetTransform(), false);
    node->GetTransform()->SetLocalPosition({0.0f, GameController::kCameraNodeHeight, GameController::kCameraNodeBack});
    GameObject* view = GameObject::Create("Main Camera");
    auto* camera = view->AddComponent<engine::Camera>();
    auto* chase = view->AddComponent<CameraFollow>();
    chase->playerRef = car;
    chase->SetIsActive(true);
    // One frame lets the chase camera start and register itself as INSTANCE. The menu has no
    // pointer to the camera, so the cases below would prove nothing without this; hence the
    // ASSERT.
    Frame();
    ASSERT_EQ(CameraFollow::INSTANCE.Get(), chase);

    UISoundController* sounds = UISoundController::Instance();
    using M = eCameraMode;
    struct Case {
        M from;
        M to;
    };
    // The next mode is one step on, wrapped into 0..3, even from a stored value outside that
    // range. From 9, 10 wraps to 2 (Normal). From -6, -5 wraps to 3 (High); a plain C++ remainder
    // would give -1, so the wrap has to handle negatives.
    for (const Case& c : {Case{M::Low, M::Hood}, Case{M::Hood, M::Normal}, Case{M::Normal, M::High},
                          Case{M::High, M::Low}, Case{M::None, M::Low}, Case{static_cast<M>(-6), M::High},
                          Case{static_cast<M>(9), M::Normal}}) {
        SCOPED_TRACE("from " + std::to_string(static_cast<int>(c.from)));
        GAME_SETTINGS::SetCameraMode(c.from);
        // Overwrites the field of view left by the previous case, so the value checked after the
        // call cannot be a leftover.
        camera->SetFieldOfView(70.0f);
        const int played = sounds->PlayCount();
        menu->ChangeCameraMode();
        EXPECT_EQ(GAME_SETTINGS::CameraMode(), c.to);
        EXPECT_EQ(CONST::CAMERA_MODE, c.to) << "the mode's constants are installed";
        EXPECT_EQ(chase->CameraMode(), c.to);
        EXPECT_EQ(sounds->PlayCount(), played + 1);
        EXPECT_EQ(sounds->LastSoundId(), UISound::TOGGLE_SOUND);

        // The new view without a frame: at the goal's height, pulled in horizontally where the
        // goal lies farther than the mode allows, at the field of view of rest.
        const engine::Vector3 goal = chase->GetGoalPosition();
        const engine::Vector3 at = view->GetTransform()->Position();
        EXPECT_NEAR(at.y, goal.y, 0.001f);
        EXPECT_NEAR(at.x, goal.x, 0.001f);
        // The car has not been moved, so z measures how far behind it the camera sits. The two
        // checks bound it: no farther than the mode's limit, and never beyond the goal. With a
        // limit of 5 and a goal at -7, -5 passes while -8 fails both.
        EXPECT_LE(std::fabs(at.z), CONST::CAMERA_MAX_DISTANCE);
        EXPECT_GE(at.z, goal.z - 0.001f);
        EXPECT_EQ(camera->FieldOfView(), CONST::CAMERA_INIT_FOV);
        Frame();
        // Exact equality is intended: if the call had only begun a smooth move, this frame would
        // shift the camera.
        EXPECT_EQ(view->GetTransform()->Position(), at) << "nothing left to ease toward";
    }

    // Without a chase camera (before the count-down fade) only the setting changes.
    engine::Object::DestroyImmediate(view);
    GAME_SETTINGS::SetCameraMode(M::Normal);
    menu->ChangeCameraMode();
    EXPECT_EQ(GAME_SETTINGS::CameraMode(), M::High);
}

// Unlike the cycling button, which wraps a bad value, choosing a mode by index rejects it and
// keeps the current one.
TEST_F(PauseMenuTest, ACameraModeOutOfRangeIsRefusedWithAWarning) {
    GAME_SETTINGS::SetCameraMode(eCameraMode::Hood);
    // The values just outside each end of 0..3. Hood is mode 1, which is the number the warning
    // reports as kept.
    for (int index : {-1, 4}) {
        SCOPED_TRACE(index);
        menu->GetGameObject()->SendMessage("OnCameraModeChange", engine::Value(index));
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "PauseMenuController.OnCameraModeChange: camera mode " +
                                                             std::to_string(index) +
                                                             " is out of range 0..3; the camera mode stays 1."));
        EXPECT_EQ(GAME_SETTINGS::CameraMode(), eCameraMode::Hood);
    }
    // The upper bound itself is accepted, so the range includes 3.
    menu->GetGameObject()->SendMessage("OnCameraModeChange", engine::Value(3));
    EXPECT_EQ(GAME_SETTINGS::CameraMode(), eCameraMode::High) << "called by name";
}

// With a popup open, the first resume call is used up by closing it: no message is sent and no
// sound plays. Only a second call resumes the race.
TEST_F(PauseMenuTest, ResumingOnGameOptionsResumesTheRaceAndAShownPopupIsAnsweredFirst) {
    ResumeRecorder* resumes = MakeRace();
    UISoundController* sounds = UISoundController::Instance();
    menu->SetVisible(true);
    menu->OnPause();
    EXPECT_EQ(menu->State(), eGameOptionState::gameoptions);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "OnPause---->PauseMenu"));

    PopUpController::ShowInfoPopup("title", "body", nullptr, "", false);
    menu->OnResume();
    EXPECT_FALSE(PopUpController::IsPopupActive(false)) << "the popup is closed";
    EXPECT_TRUE(resumes->events.empty()) << "and the menu stays";
    EXPECT_EQ(sounds->PlayCount(), 0);

    menu->GetGameObject()->SendMessage("OnResume"); // the resume button, by name
    // Comparing the whole list shows that exactly one resume was sent across both calls.
    EXPECT_EQ(resumes->events, std::vector<std::string>{GameEvent::RESUME_GAME});
    EXPECT_EQ(sounds->LastSoundId(), UISound::TOGGLE_SOUND);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "OnResume---->PauseMenu"));
    EXPECT_TRUE(menu->IsVisible()) << "the race controller has the display hide the menu";
}

// No race is built here, so the menu has nothing to notify. It must return normally and leave a
// warning.
TEST_F(PauseMenuTest, WithoutARaceControllerResumingIsAWarning) {
    menu->SetVisible(true);
    menu->OnResume();
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning,
                                  "PauseMenuController.OnResume: no race controller; the race is not resumed."));
}

/// The display's touch layout with its editor and e-brake and throttle controls, a display
/// that rebuilds their touch rectangles, and the menu.
class PositionModeTest : public PauseMenuTest {
protected:
    // The touch layout is built first, then the editor and the controls are added to the same
    // object. The closing frame lets them start before the test body uses them.
    void SetUp() override {
        PauseMenuTest::SetUp();
        GameObject::Create("HUD")->AddComponent<HUDController>();
        layout = GameObject::Create("HUD_LAYOUT");
        HUDTouchLayout::Build(*layout, *engine::UiManager::EnsureUICamera());
        editor = UIEditModeHandler::AddToDisplay(*layout);
        ebrake = layout->AddComponent<HandbrakeController>();
        layout->AddComponent<ThrottleController>();
        Frame();
    }
    // Looks the control up through the editor on each call. The control must have an object there,
    // because the result is used without a null check.
    engine::Transform* Root(eEditControl control) const { return editor->BtnObject(control)->GetTransform(); }

    GameObject* layout = nullptr;
    UIEditModeHandler* editor = nullptr;
    HandbrakeController* ebrake = nullptr;
};

// Follows one editing session: start, reset, then confirm. Editing brings the controls to
// kFrontDepth; confirming puts them back at depth zero and keeps their new x and y.
TEST_F(PositionModeTest, StartConfirmAndResetRunTheEditorAndReleaseTheConfirmingTouchsLock) {
    engine::UiManager& ui = *engine::UiManager::Instance();
    const engine::Vector3 start = Root(eEditControl::ebreak)->LocalPosition();
    menu->SendMessage("StartChangePosition");
    EXPECT_EQ(menu->State(), eGameOptionState::changePosition);
    EXPECT_TRUE(editor->uiEditState);
    EXPECT_EQ(Root(eEditControl::ebreak)->LocalPosition().z, UIEditModeHandler::kFrontDepth);

    // The reset button's touch took a lock in the editor; the reset releases it.
    ui.LockInput();
    Root(eEditControl::ebreak)->SetLocalPosition(engine::Vector3(2.0f, 3.0f, 0.0f));
    menu->SendMessage("ResetChangePosition");
    EXPECT_EQ(ui.InputLockCount(), 0);
    // The reset restores x and y but leaves the depth at kFrontDepth, because editing is still in
    // progress.
    EXPECT_EQ(Root(eEditControl::ebreak)->LocalPosition(), start + engine::Vector3(0, 0, UIEditModeHandler::kFrontDepth));

    // A moved control: after the confirmation its touch rectangle is where it now is.
    Root(eEditControl::ebreak)->SetLocalPosition(engine::Vector3(2.0f, 3.0f, -9.0f));
    // Two locks are taken so that the count can tell releasing one (2 to 1) from clearing them all
    // (2 to 0).
    ui.LockInput();
    ui.LockInput();
    menu->SendMessage("ConfirmChangePosition");
    EXPECT_FALSE(editor->uiEditState);
    EXPECT_EQ(menu->State(), eGameOptionState::adjustControls);
    EXPECT_EQ(ui.InputLockCount(), 1) << "one lock released";
    EXPECT_EQ(Root(eEditControl::ebreak)->LocalPosition(), engine::Vector3(2.0f, 3.0f, 0.0f));
    // The touch rectangle is in screen pixels while the control sits in world space, so its
    // position is projected through the UI camera before the two are compared.
    const engine::Vector3 screen =
        engine::UiManager::EnsureUICamera()->WorldToScreenPoint(Root(eEditControl::ebreak)->Position());
    EXPECT_NEAR(ebrake->ButtonRect().Center().x, screen.x, 1e-3f);
    EXPECT_NEAR(ebrake->ButtonRect().Center().y, screen.y, 1e-3f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Leaving the editor by resuming involves no confirming touch, so the single lock belongs to
// someone else. Releasing one as the confirmation does would drop the count from 1 to 0.
TEST_F(PositionModeTest, ResumingFromThePositionModeEndsItWithoutReleasingALock) {
    engine::UiManager& ui = *engine::UiManager::Instance();
    menu->StartChangePosition();
    ui.LockInput(); // held by something else
    menu->OnResume();
    EXPECT_FALSE(editor->uiEditState);
    EXPECT_EQ(menu->State(), eGameOptionState::gameoptions);
    EXPECT_EQ(Root(eEditControl::steering)->LocalPosition().z, 0.0f);
    EXPECT_EQ(ui.InputLockCount(), 1);
}

TEST_F(PositionModeTest, AHandLayoutChangeParksTheComboLabelsOfTheSideTheControlsTake) {
    HUDController* hud = HUDController::instance.Get();
    auto* combo = hud->GetGameObject()->AddComponent<ComboController>();
    HUDComboLayout::Build(*hud->GetGameObject(), *engine::UiManager::EnsureUICamera(), combo);
    hud->m_comboContoller = combo;
    Frame();
    // Left is applied before right so that the second call also has to undo the first: row 0 goes
    // to -2000 and back to 0, while row 1 goes from 0 to 2000.
    menu->OnHUDLayoutChange(static_cast<int>(eHUDLayout::layout_left));
    EXPECT_FLOAT_EQ(combo->m_arComboSliders[0][0]->ForcedOffset().x, -2000.0f);
    EXPECT_FLOAT_EQ(combo->m_arComboSliders[1][0]->ForcedOffset().x, 0.0f);
    menu->OnHUDLayoutChange(static_cast<int>(eHUDLayout::layout_right));
    EXPECT_FLOAT_EQ(combo->m_arComboSliders[0][0]->ForcedOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(combo->m_arComboSliders[1][0]->ForcedOffset().x, 2000.0f);
}

TEST_F(PositionModeTest, TheSettingsCallsStoreTheValueAndUpdateTheControls) {
    const engine::Vector3 ebrakeAt = Root(eEditControl::ebreak)->LocalPosition();
    menu->SendMessage("OnHUDLayoutChange", engine::Value(1));
    EXPECT_EQ(GAME_SETTINGS::HUDLayout(), eHUDLayout::layout_left);
    // The left-hand layout mirrors the control: x is negated, y is kept and the x scale becomes
    // -1. A control at x 3 would move to -3.
    EXPECT_EQ(Root(eEditControl::ebreak)->LocalPosition(), engine::Vector3(-ebrakeAt.x, ebrakeAt.y, 0.0f));
    EXPECT_EQ(Root(eEditControl::ebreak)->LocalScale(), engine::Vector3(-1, 1, 1));

    menu->SendMessage("OnOpacityChange", engine::Value(1));
    EXPECT_EQ(GAME_SETTINGS::HUDOpcacity(), eOpacitySettings::low);
    EXPECT_NEAR(editor->BtnInfo(eEditControl::ebreak).element->GetColor().a, 0.4f, 1e-6f);

    // The throttle picks its new bar; the editor places it.
    UIEditModeHandler::SaveUIData(CONST::KEY_THROTTLEB_BUTTON, engine::Vector3(4.0f, 1.0f, 0.0f));
    menu->SendMessage("OnThrottleStyleChange", engine::Value(1));
    EXPECT_EQ(GAME_SETTINGS::ThrottleStyle(), eThrottleStyle::style_b);
    EXPECT_EQ(Root(eEditControl::throttleB)->LocalPosition(), engine::Vector3(4.0f, 1.0f, 0.0f));
    EXPECT_TRUE(GameUtil::FindChildByName(layout, "THROTTLEBAR_A")->GetComponent<engine::Sprite>()->IsHidden())
        << "style A's bar hidden";

    // A control- or steering-type change resets the layout.
    for (const char* call : {"OnControlTypeChange", "OnSteeringTypeChange"}) {
        SCOPED_TRACE(call);
        // Moves the steering control off its place so that a reset is visible. The check only
        // requires that it left this spot, not where it landed.
        Root(eEditControl::steering)->SetLocalPosition(engine::Vector3(1.0f, 1.0f, 0.0f));
        menu->SendMessage(call, engine::Value(1));
        EXPECT_NE(Root(eEditControl::steering)->LocalPosition(), engine::Vector3(1.0f, 1.0f, 0.0f));
    }
    EXPECT_EQ(GAME_SETTINGS::ControlType(), eControlType::pedal);
    EXPECT_EQ(GAME_SETTINGS::SteeringType(), eSteeringType::virtual_wheel);
    // Guards the accepted calls above: none of them may have logged a menu warning.
    EXPECT_FALSE(log.HasContaining(LogLevel::Warning, "PauseMenuController."));

    // Out of range: a warning each, nothing changes.
    for (const char* call : {"OnHUDLayoutChange", "OnOpacityChange", "OnThrottleStyleChange", "OnControlTypeChange",
                             "OnSteeringTypeChange"}) {
        SCOPED_TRACE(call);
        // Cleared for each call, so a warning from the previous one cannot satisfy the checks. The
        // upper bound is left out of the expected text, which lets one check serve all five
        // settings.
        log.Clear();
        menu->SendMessage(call, engine::Value(7));
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, std::string("PauseMenuController.") + call + ": "));
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, " 7 is out of range 0.."));
    }
    // These are still the values stored by the calls with 1, so 7 was neither stored nor clamped
    // to the highest choice.
    EXPECT_EQ(GAME_SETTINGS::HUDLayout(), eHUDLayout::layout_left);
    EXPECT_EQ(GAME_SETTINGS::HUDOpcacity(), eOpacitySettings::low);
    EXPECT_EQ(GAME_SETTINGS::ThrottleStyle(), eThrottleStyle::style_b);
}

// The base fixture has no editor, so starting must warn and leave the state at gameoptions instead
// of entering a mode that cannot be edited.
TEST_F(PauseMenuTest, WithoutALayoutEditorThePositionModeDoesNotStart) {
    menu->StartChangePosition();
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "PauseMenuController.StartChangePosition: the display has no "
                                                     "layout editor"));
    EXPECT_EQ(menu->State(), eGameOptionState::gameoptions);
    // Confirming without an editor must simply return. The layout change after it still has to
    // store its setting, though there are no controls to move.
    menu->ConfirmChangePosition();
    menu->OnHUDLayoutChange(1);
    EXPECT_EQ(GAME_SETTINGS::HUDLayout(), eHUDLayout::layout_left) << "the setting is still stored";
}

} // namespace PauseMenuController_test
