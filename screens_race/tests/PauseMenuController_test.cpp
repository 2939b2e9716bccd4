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

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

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

TEST_F(PauseMenuTest, TheCameraModeCyclesThroughTheFourModesIntoTheSettingsAndTheChaseCamera) {
    auto* chase = GameObject::Create("Main Camera")->AddComponent<CameraFollow>();
    UISoundController* sounds = UISoundController::Instance();
    using M = eCameraMode;
    struct Case {
        M from;
        M to;
    };
    for (const Case& c : {Case{M::Low, M::Hood}, Case{M::Hood, M::Normal}, Case{M::Normal, M::High},
                          Case{M::High, M::Low}, Case{M::None, M::Low}}) {
        SCOPED_TRACE("from " + std::to_string(static_cast<int>(c.from)));
        GAME_SETTINGS::SetCameraMode(c.from);
        const int played = sounds->PlayCount();
        menu->ChangeCameraMode();
        EXPECT_EQ(GAME_SETTINGS::CameraMode(), c.to);
        EXPECT_EQ(CONST::CAMERA_MODE, c.to) << "the mode's constants are installed";
        EXPECT_EQ(chase->CameraMode(), c.to);
        EXPECT_EQ(sounds->PlayCount(), played + 1);
        EXPECT_EQ(sounds->LastSoundId(), UISound::TOGGLE_SOUND);
    }

    // Without a chase camera (before the count-down fade) only the setting changes.
    engine::Object::DestroyImmediate(chase->GetGameObject());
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
