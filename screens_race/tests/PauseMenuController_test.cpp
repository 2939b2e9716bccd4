#include "screens_race/PauseMenuController.h"

#include "foundation/CONST.h"
#include "foundation/GAME_SETTINGS.h"
#include "foundation/testing/GameTest.h"
#include "race/CameraFollow.h"
#include "race/GameController.h"
#include "race/QvEvent.h"
#include "race/testing/BareRace.h"
#include "ui/PopUpController.h"
#include "ui/UISound.h"
#include "ui/UISoundController.h"
#include "vehicle/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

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
    static void Describe(engine::ClassBuilder<ResumeRecorder>& c) {
        c.Method("OnGameResume", &ResumeRecorder::OnGameResume);
    }
    void OnGameResume(const QvEvent& evt) { events.push_back(evt.name); }
    std::vector<std::string> events;
};

class PauseMenuTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        PopUpController::ResetForTesting();
        UISoundController::ResetForTesting();
        menu = GameObject::Create("HUD_PAUSE_MENU")->AddComponent<PauseMenuController>();
    }
    void TearDown() override {
        UISoundController::ResetForTesting();
        PopUpController::ResetForTesting();
        GameTest::TearDown();
    }

    /// A paused bare race controller (switched off) that notes the resume messages.
    ResumeRecorder* MakeRace() {
        GameController* race = drift::testing::MakeBareRaceController(GameController::GameState::GamePaused, &log);
        race->SetEnabled(false);
        return race->GetGameObject()->AddComponent<ResumeRecorder>();
    }

    PauseMenuController* menu = nullptr;
};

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
    node->GetTransform()->SetParent(car->GetTransform(), false);
    node->GetTransform()->SetLocalPosition({0.0f, GameController::kCameraNodeHeight, GameController::kCameraNodeBack});
    GameObject* view = GameObject::Create("Main Camera");
    auto* camera = view->AddComponent<engine::Camera>();
    auto* chase = view->AddComponent<CameraFollow>();
    chase->playerRef = car;
    chase->SetIsActive(true);
    Frame();
    ASSERT_EQ(CameraFollow::INSTANCE.Get(), chase);

    UISoundController* sounds = UISoundController::Instance();
    using M = eCameraMode;
    struct Case {
        M from;
        M to;
    };
    for (const Case& c : {Case{M::Low, M::Hood}, Case{M::Hood, M::Normal}, Case{M::Normal, M::High},
                          Case{M::High, M::Low}, Case{M::None, M::Low}, Case{static_cast<M>(-6), M::High},
                          Case{static_cast<M>(9), M::Normal}}) {
        SCOPED_TRACE("from " + std::to_string(static_cast<int>(c.from)));
        GAME_SETTINGS::SetCameraMode(c.from);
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
        EXPECT_LE(std::fabs(at.z), CONST::CAMERA_MAX_DISTANCE);
        EXPECT_GE(at.z, goal.z - 0.001f);
        EXPECT_EQ(camera->FieldOfView(), CONST::CAMERA_INIT_FOV);
        Frame();
        EXPECT_EQ(view->GetTransform()->Position(), at) << "nothing left to ease toward";
    }

    // Without a chase camera (before the count-down fade) only the setting changes.
    engine::Object::DestroyImmediate(view);
    GAME_SETTINGS::SetCameraMode(M::Normal);
    menu->ChangeCameraMode();
    EXPECT_EQ(GAME_SETTINGS::CameraMode(), M::High);
}

TEST_F(PauseMenuTest, ACameraModeOutOfRangeIsRefusedWithAWarning) {
    GAME_SETTINGS::SetCameraMode(eCameraMode::Hood);
    for (int index : {-1, 4}) {
        SCOPED_TRACE(index);
        menu->GetGameObject()->SendMessage("OnCameraModeChange", engine::Value(index));
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "PauseMenuController.OnCameraModeChange: camera mode " +
                                                             std::to_string(index) +
                                                             " is out of range 0..3; the camera mode stays 1."));
        EXPECT_EQ(GAME_SETTINGS::CameraMode(), eCameraMode::Hood);
    }
    menu->GetGameObject()->SendMessage("OnCameraModeChange", engine::Value(3));
    EXPECT_EQ(GAME_SETTINGS::CameraMode(), eCameraMode::High) << "called by name";
}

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
    EXPECT_EQ(resumes->events, std::vector<std::string>{GameEvent::RESUME_GAME});
    EXPECT_EQ(sounds->LastSoundId(), UISound::TOGGLE_SOUND);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "OnResume---->PauseMenu"));
    EXPECT_TRUE(menu->IsVisible()) << "the race controller has the display hide the menu";
}

TEST_F(PauseMenuTest, WithoutARaceControllerResumingIsAWarning) {
    menu->SetVisible(true);
    menu->OnResume();
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning,
                                  "PauseMenuController.OnResume: no race controller; the race is not resumed."));
}

} // namespace PauseMenuController_test
