// The player's input on a generated track, end to end: the game's start-up with its input hub,
// the car park's own race controller and display with the touch controls, and the devices
// scripted through the engine's headless input. The keyboard and a game pad accelerate and
// steer the car, pause and resume the race and change the camera mode; tilting the device
// steers while a finger (the desktop mouse) holds the gas pedal. Then the desktop's devices
// through SDL: key events in SDL's queue and a game pad plugged in and out during the race
// (SDL's virtual controller), read by the SDL input back-end.

#include "devtools/CHEATS.h"
#include "devtools/RaceRunner.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/plugin/VxCore.h"
#include "foundation/testing/GameTest.h"
#include "input/PedalController.h"
#include "input/UIEditModeHandler.h"
#include "input/VxControllerJoystickBase.h"
#include "input/VxInput.h"
#include "race/camera/CameraFollow.h"
#include "race/flow/GameController.h"
#include "screens_race/HUDController.h"
#include "screens_race/PauseMenuController.h"
#include "ui/PopUpController.h"
#include "ui/UISoundController.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Screen.h"
#include "engine/data/SceneFile.h"
#include "engine/desktop/SdlInput.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace race_input_test {

using engine::HeadlessInput;
using engine::KeyCode;
using GameState = GameController::GameState;

/// The smallest committed track, the car park.
constexpr const char* kTrackScene = "track_13";
/// Real seconds of a frame: 1/15 game seconds at the race's time scale 2.
constexpr double kFrameReal = 1.0 / 30.0;

class TrackInputTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        PopUpController::ResetForTesting();
        UISoundController::ResetForTesting();
        VxCore::ResetForTesting();
    }
    void TearDown() override {
        engine::Runtime::Get().Reset(); // the race goes before the statics it reads
        VxCore::ResetForTesting();
        UISoundController::ResetForTesting();
        PopUpController::ResetForTesting();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    /// The start-up (which makes the input hub), then a career race on the car park from its
    /// own scene, run without intro and count-down until it runs.
    void StartRace() {
        engine::Random::InitState(0); // the same race in every run
        drift::content::RunGameStartUp();
        engine::InstallSceneFiles();
        LoadRace();
    }
    /// The career race on the car park, loaded (again) and run until it runs.
    void LoadRace() {
        GameManager& game = GameManager::Instance();
        game.SetPlayMode(ePlayMode::playmode_career);
        game.SetGameState(eGameState::gamestate_track_13);
        CONST::TRACK_TYPE = eTrack::parking;
        CHEATS::s_skipCountDown = true;
        engine::SceneManager::LoadScene(kTrackScene);
        for (int i = 0; i < 600 && !IsIn(GameState::GameRunning); ++i) Frame(kFrameReal);
        ASSERT_TRUE(IsIn(GameState::GameRunning));
        race = GameController::instance.Get();
        car = race->aPlayerRef.Get();
        hud = HUDController::instance.Get();
        ASSERT_NE(car, nullptr);
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(hud->pauseMenuController.Get(), nullptr);
    }

    static bool IsIn(GameState state) {
        const GameController* race = GameController::instance.Get();
        return race && race->gameCurrentState == state;
    }
    /// Runs for `gameSeconds` of game time.
    void Drive(double gameSeconds) { Frames(static_cast<int>(std::lround(gameSeconds * 15.0)), kFrameReal); }
    /// A key pressed for one frame and released in the next.
    void Tap(KeyCode key) {
        HeadlessInput::Instance().PressKey(key);
        Frame(kFrameReal);
        HeadlessInput::Instance().ReleaseKey(key);
        Frame(kFrameReal);
    }
    /// The car's heading on the ground, degrees clockwise seen from above.
    float Heading() const {
        const engine::Vector3 forward = car->GetTransform()->Forward();
        return std::atan2(forward.x, forward.z) * 57.29578f;
    }
    /// The change of heading from `from` to now, in -180..180.
    float TurnedSince(float from) const {
        float turn = Heading() - from;
        while (turn > 180.0f) turn -= 360.0f;
        while (turn < -180.0f) turn += 360.0f;
        return turn;
    }

    GameController* race = nullptr;
    carController* car = nullptr;
    HUDController* hud = nullptr;
};

/// A device as the player works it: what is pressed or held for each command.
struct Device {
    const char* name;
    /// Runs before the race (a pad is plugged in).
    std::function<void()> plugIn;
    std::function<void(bool)> accelerate;
    /// -1 full left, +1 full right, 0 straight.
    std::function<void(int)> steer;
    KeyCode pause;
    KeyCode camera;
    friend void PrintTo(const Device& d, std::ostream* out) { *out << d.name; }
};

const Device kKeyboard{
    "keyboard",
    [] {},
    [](bool held) {
        held ? HeadlessInput::Instance().PressKey(KeyCode::UpArrow) : HeadlessInput::Instance().ReleaseKey(KeyCode::UpArrow);
    },
    [](int direction) {
        HeadlessInput& input = HeadlessInput::Instance();
        direction < 0 ? input.PressKey(KeyCode::LeftArrow) : input.ReleaseKey(KeyCode::LeftArrow);
        direction > 0 ? input.PressKey(KeyCode::RightArrow) : input.ReleaseKey(KeyCode::RightArrow);
    },
    KeyCode::Escape,
    KeyCode::C,
};

const Device kPad{
    "game pad",
    [] { HeadlessInput::Instance().SetJoystickNames({"Test Pad"}); },
    [](bool held) {
        held ? HeadlessInput::Instance().PressKey(KeyCode::JoystickButton0)
             : HeadlessInput::Instance().ReleaseKey(KeyCode::JoystickButton0);
    },
    [](int direction) { HeadlessInput::Instance().SetAxis("Horizontal", static_cast<float>(direction)); },
    KeyCode::Pause, // the pad's Start
    KeyCode::JoystickButton3,
};

class DeviceInputTest : public TrackInputTest, public ::testing::WithParamInterface<Device> {};

TEST_P(DeviceInputTest, AcceleratesAndSteersTheCar) {
    const Device& device = GetParam();
    device.plugIn();
    StartRace();
    const engine::Vector3 start = car->GetTransform()->Position();

    device.accelerate(true);
    Drive(3.0);
    EXPECT_GT(car->MySpeed(), 5.0f) << "km/h after 3 game seconds";
    EXPECT_GT((car->GetTransform()->Position() - start).Magnitude(), 2.0f) << "metres";

    for (const int direction : {-1, 1}) {
        SCOPED_TRACE(direction < 0 ? "left" : "right");
        const float before = Heading();
        device.steer(direction);
        Drive(0.5);
        EXPECT_EQ(car->Steer() > 0.0f ? 1 : -1, direction) << "steer " << car->Steer();
        EXPECT_GT(static_cast<float>(direction) * TurnedSince(before), 10.0f) << "degrees turned";
        device.steer(0);
        Drive(2.0); // the slide settles
    }
    device.steer(0);
    Drive(0.5);
    EXPECT_FLOAT_EQ(car->Steer(), 0.0f) << "straight again";
}

// The pause key pauses (the game clock stops, the menu is shown) and resumes; the camera key
// steps the camera mode only while the race runs.
TEST_P(DeviceInputTest, ThePauseKeyPausesAndResumesAndTheCameraKeyChangesTheCameraMode) {
    const Device& device = GetParam();
    device.plugIn();
    StartRace();
    // A touch of the accelerator puts the device in use, as the player's first press does.
    device.accelerate(true);
    Drive(1.0);
    device.accelerate(false);
    Frame(kFrameReal);
    PauseMenuController* menu = hud->pauseMenuController.Get();
    const CameraFollow* chase = CameraFollow::INSTANCE.Get();
    ASSERT_NE(chase, nullptr);

    const auto mode = [] { return static_cast<int>(GAME_SETTINGS::CameraMode()); };
    const int first = mode();
    Tap(device.camera);
    EXPECT_EQ(mode(), (first + 1) % 4);
    EXPECT_EQ(static_cast<int>(chase->CameraMode()), mode());

    Tap(device.pause);
    EXPECT_TRUE(IsIn(GameState::GamePaused));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(menu->IsVisible());
    const engine::Vector3 parked = car->GetTransform()->Position();
    const float gameTime = engine::Time::GameTime();
    Tap(device.camera);
    Drive(1.0);
    EXPECT_EQ(mode(), (first + 1) % 4) << "no camera change while paused";
    EXPECT_EQ(engine::Time::GameTime(), gameTime);
    EXPECT_EQ(car->GetTransform()->Position(), parked);

    Tap(device.pause);
    EXPECT_TRUE(IsIn(GameState::GameRunning));
    EXPECT_EQ(engine::Time::TimeScale(), 2.0f);
    EXPECT_FALSE(menu->IsVisible());
    Drive(0.5);
    EXPECT_GT(engine::Time::GameTime(), gameTime);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(OnTheCarPark, DeviceInputTest, ::testing::Values(kKeyboard, kPad),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::string(info.param.name == kKeyboard.name ? "Keyboard" : "GamePad");
                         });

// With no controller in use the car steers by tilt (the default steering) while the desktop
// mouse, standing in for a finger, holds the gas pedal.
TEST_F(TrackInputTest, TiltingTheDeviceSteersTheCar) {
    GAME_SETTINGS::SetControlType(eControlType::pedal);
    StartRace();
    ASSERT_EQ(GAME_SETTINGS::SteeringType(), eSteeringType::accelerometer);
    const engine::Camera* camera = hud->uiCamera.Get();
    const engine::Transform* gas = hud->GetGameObject()->GetTransform()->Find("HUD_GASPEDAL");
    ASSERT_NE(gas, nullptr);
    const engine::Vector3 point = camera->WorldToScreenPoint(gas->Position());
    HeadlessInput& input = HeadlessInput::Instance();
    input.MoveMouse({point.x, point.y});
    input.PressMouseButton(0);
    Drive(3.0);
    EXPECT_GT(car->MySpeed(), 5.0f) << "the gas pedal under the mouse";

    for (const int direction : {-1, 1}) {
        SCOPED_TRACE(direction < 0 ? "tilted left" : "tilted right");
        const float before = Heading();
        input.SetAcceleration({0.75f * static_cast<float>(direction), 0.0f, -0.66f}); // g, the device's axes
        Drive(0.5);
        EXPECT_EQ(car->Steer() > 0.0f ? 1 : -1, direction) << "steer " << car->Steer();
        EXPECT_GT(static_cast<float>(direction) * TurnedSince(before), 10.0f) << "degrees turned";
        input.SetAcceleration({0.0f, 0.0f, -1.0f}); // held level
        Drive(2.0);                                 // the slide settles
    }
    input.SetAcceleration({0.02f, 0.0f, -1.0f}); // within the dead zone
    Drive(0.5);
    EXPECT_FLOAT_EQ(car->Steer(), 0.0f);
    input.ReleaseMouseButton(0);
    Frame(kFrameReal);
}

// A click hands the race over to the touch controls; the keyboard's inputs never stay stuck,
// and any mapped key, not only an arrow, puts the keyboard back in use.
TEST_F(TrackInputTest, AClickLeavesNoKeyboardInputStuckAndAnyMappedKeyTakesTheKeyboardBack) {
    StartRace();
    HeadlessInput& input = HeadlessInput::Instance();
    const auto click = [&] {
        // The top middle of the window, away from every control.
        input.MoveMouse({640.0f, 700.0f});
        input.PressMouseButton(0);
        Frame(kFrameReal);
        input.ReleaseMouseButton(0);
        Frame(kFrameReal);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<bool()> holds;
    };
    const std::vector<Step> steps = {
        {"Space before any arrow engages the e-brake",
         [&] {
             input.PressKey(KeyCode::Space);
             Frame(kFrameReal);
         },
         [&] { return car->EBrake(); }},
        {"Up held, a click, Up released: the throttle lets go",
         [&] {
             input.ReleaseKey(KeyCode::Space);
             input.PressKey(KeyCode::UpArrow);
             Drive(1.0);
             click();
             input.ReleaseKey(KeyCode::UpArrow);
             Drive(0.5);
         },
         [&] { return car->SpeedUserGoal() == 0.0f; }},
        {"after a click Space engages the e-brake",
         [&] {
             Drive(2.0); // the e-brake's fade is over
             click();
             input.PressKey(KeyCode::Space);
             Frame(kFrameReal);
         },
         [&] { return car->EBrake(); }},
        {"Left held through a click steers again after a tap of C, with no new arrow press",
         [&] {
             input.ReleaseKey(KeyCode::Space);
             input.PressKey(KeyCode::UpArrow);
             input.PressKey(KeyCode::LeftArrow);
             Drive(1.0);
             click();
             Tap(KeyCode::C);
             Drive(0.5);
         },
         [&] { return car->Steer() < 0.0f; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_TRUE(step.holds());
    }
    input.ReleaseKey(KeyCode::LeftArrow);
    input.ReleaseKey(KeyCode::UpArrow);
    Frame(kFrameReal);
}

// After the window is resized the controls are drawn elsewhere on it; a click lands on them
// where they are drawn.
TEST_F(TrackInputTest, AfterAWindowResizeTheMouseWorksTheGasPedalWhereItIsDrawn) {
    struct ScreenBack {
        ~ScreenBack() { engine::Screen::ResetForTesting(); }
    } screenBack;
    GAME_SETTINGS::SetControlType(eControlType::pedal);
    StartRace();
    engine::Screen::SetResolution(960, 720);
    Frame(kFrameReal);
    const engine::Camera* camera = hud->uiCamera.Get();
    const engine::Transform* gas = hud->GetGameObject()->GetTransform()->Find("HUD_GASPEDAL");
    ASSERT_NE(gas, nullptr);
    const engine::Vector3 point = camera->WorldToScreenPoint(gas->Position());
    ASSERT_LT(point.x, 960.0f) << "drawn in the window";
    HeadlessInput& input = HeadlessInput::Instance();
    input.MoveMouse({point.x, point.y});
    input.PressMouseButton(0);
    Drive(3.0);
    EXPECT_GT(car->MySpeed(), 5.0f) << "the gas pedal under the mouse";
    input.ReleaseMouseButton(0);
    Frame(kFrameReal);
}

// The race's display follows the window too: the damage bar keeps its place by the left edge
// and the track map and the combo label group on screen theirs by the edge they are placed
// against; the labels wait beyond that edge for their next slide.
TEST_F(TrackInputTest, AfterAWindowResizeTheDisplayKeepsItsDistanceToTheEdgesOfTheNewView) {
    struct ScreenBack {
        ~ScreenBack() { engine::Screen::ResetForTesting(); }
    } screenBack;
    StartRace();
    const engine::Camera* camera = hud->uiCamera.Get();
    ASSERT_NE(camera, nullptr);
    const auto halfWidth = [camera] { return camera->OrthographicSize() * camera->Aspect(); };
    const engine::Transform* display = hud->GetGameObject()->GetTransform();
    const auto x = [display](const char* name) { return display->Find(name)->Position().x; };
    ASSERT_NE(display->Find("HUD_DAMAGEBAR"), nullptr);
    ASSERT_NE(display->Find("HUD_MINIMAP"), nullptr);
    const float bar = x("HUD_DAMAGEBAR") + halfWidth(), map = halfWidth() - x("HUD_MINIMAP");
    ComboController* combo = hud->m_comboContoller.Get();
    ASSERT_NE(combo, nullptr);
    // The hand layout shows one group; its sliders wait with no extra offset.
    const bool rightShown = combo->m_arComboSliders[1][0]->ForcedOffset().x == 0.0f;
    const char* shownGroup = rightShown ? "RIGHT_TEXT_GROUP" : "LEFT_TEXT_GROUP";
    const auto groupMargin = [&] { return rightShown ? halfWidth() - x(shownGroup) : x(shownGroup) + halfWidth(); };
    const float group = groupMargin();
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{960, 720}, Size{1680, 720}}) {
        SCOPED_TRACE(size.width);
        engine::Screen::SetResolution(size.width, size.height);
        Frame(kFrameReal);
        ASSERT_NEAR(halfWidth(), 10.0f * static_cast<float>(size.width) / static_cast<float>(size.height), 1e-4f);
        EXPECT_NEAR(x("HUD_DAMAGEBAR") + halfWidth(), bar, 1e-4f);
        EXPECT_NEAR(halfWidth() - x("HUD_MINIMAP"), map, 1e-4f);
        EXPECT_NEAR(groupMargin(), group, 1e-4f);
        const ComboSlider& speed = *combo->m_arComboSliders[rightShown ? 1 : 0][0];
        EXPECT_GT((rightShown ? 1.0f : -1.0f) * speed.GetNonePosition().x, halfWidth()) << "waits beyond the edge";
    }
}

// The paused race's position mode: the gas pedal dragged with the desktop mouse stays where it
// was dropped in the next race, and drives the car from there.
TEST_F(TrackInputTest, AControlDraggedInThePausedPositionModeIsWhereItWasDroppedAfterTheNextRacesSetUp) {
    GAME_SETTINGS::SetControlType(eControlType::pedal);
    StartRace();
    Tap(KeyCode::Escape);
    ASSERT_TRUE(IsIn(GameState::GamePaused));
    PauseMenuController* menu = hud->pauseMenuController.Get();
    menu->StartChangePosition();
    const UIEditModeHandler* editor = UIEditModeHandler::INSTANCE.Get();
    ASSERT_NE(editor, nullptr);
    const engine::Transform* gas = editor->BtnObject(eEditControl::gaspedal)->GetTransform();
    const engine::Camera* camera = hud->uiCamera.Get();
    const engine::Vector3 from = camera->WorldToScreenPoint(gas->Position());
    const engine::Vector2 to(from.x - 200.0f, from.y + 120.0f);
    HeadlessInput& input = HeadlessInput::Instance();
    input.MoveMouse({from.x, from.y});
    input.PressMouseButton(0);
    Frame(kFrameReal);
    input.MoveMouse(to);
    Frame(kFrameReal);
    input.ReleaseMouseButton(0);
    Frame(kFrameReal);
    const engine::Vector3 dropped = gas->LocalPosition();
    EXPECT_GT(std::abs(dropped.x - editor->BtnInfo(eEditControl::gaspedal).defaultPos.x), 1.0f) << "moved";
    menu->ConfirmChangePosition();
    EXPECT_EQ(engine::UiManager::Instance()->InputLockCount(), 0);
    // Back to the game options, then on with the race.
    Tap(KeyCode::Escape);
    Tap(KeyCode::Escape);
    ASSERT_TRUE(IsIn(GameState::GameRunning));

    // The old editor goes with its scene, and the allocator may give its address to the new one.
    const std::int64_t editorId = editor->GetInstanceID();
    LoadRace();
    const UIEditModeHandler* next = UIEditModeHandler::INSTANCE.Get();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->GetInstanceID(), editorId) << "the next race's own editor";
    const engine::Transform* nextGas = next->BtnObject(eEditControl::gaspedal)->GetTransform();
    EXPECT_NEAR(nextGas->LocalPosition().x, dropped.x, 1e-4f);
    EXPECT_NEAR(nextGas->LocalPosition().y, dropped.y, 1e-4f);
    EXPECT_EQ(nextGas->LocalPosition().z, 0.0f);
    input.MoveMouse(to);
    input.PressMouseButton(0);
    Drive(3.0);
    EXPECT_GT(car->MySpeed(), 5.0f) << "the gas pedal at its new place";
    input.ReleaseMouseButton(0);
    Frame(kFrameReal);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

/// The SDL input back-end in place of the headless one, taking SDL's events at each poll (no
/// window, so no video subsystem either).
class SdlTrackInputTest : public TrackInputTest {
protected:
    void SetUp() override {
        TrackInputTest::SetUp();
        input = std::make_unique<engine::SdlInput>(true);
        engine::Input::SetBackend(input.get());
    }
    void TearDown() override {
        if (pad) Unplug();
        engine::Input::SetBackend(nullptr);
        input.reset();
        TrackInputTest::TearDown();
    }

    static void Key(SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void Plug() {
        padIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                             SDL_CONTROLLER_BUTTON_MAX, 0);
        pad = SDL_JoystickOpen(padIndex);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
    }
    void Unplug() {
        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(padIndex);
        pad = nullptr;
    }
    void PadButton(SDL_GameControllerButton button, bool down) const { SDL_JoystickSetVirtualButton(pad, button, down); }
    /// A pad button pressed for one frame and released in the next.
    void TapPad(SDL_GameControllerButton button) {
        PadButton(button, true);
        Frame(kFrameReal);
        PadButton(button, false);
        Frame(kFrameReal);
    }
    static eControllerType Current() {
        const VxControllerBase* current = VxInput::Instance()->CurrentController();
        return current ? current->Type() : eControllerType::qty;
    }
    /// Frames until the hub's current back-end is of `type`, at most `limit`; how many it took.
    int FramesUntilCurrent(eControllerType type, int limit) {
        int frames = 0;
        while (Current() != type && frames < limit) {
            Frame(kFrameReal);
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<engine::SdlInput> input;
    SDL_Joystick* pad = nullptr;
    int padIndex = -1;
};

TEST_F(SdlTrackInputTest, APadPluggedInDuringTheRaceTakesOverAtTheNextPollAndUnpluggedHandsBackToTheKeyboard) {
    StartRace();
    Key(SDLK_UP, true);
    Drive(2.0);
    ASSERT_EQ(Current(), eControllerType::Keyboard);
    ASSERT_GT(car->MySpeed(), 5.0f) << "the up arrow accelerates";
    Key(SDLK_UP, false);
    Frame(kFrameReal);

    Plug();
    Frame(kFrameReal);
    EXPECT_EQ(engine::Input::GetJoystickNames().size(), 1u) << "the engine lists the pad at once";
    const int frames = FramesUntilCurrent(eControllerType::HID, VxControllerJoystickBase::m_updateTotalCnt + 1);
    EXPECT_EQ(Current(), eControllerType::HID);
    EXPECT_LE(frames, VxControllerJoystickBase::m_updateTotalCnt) << "taken up at the pad back-end's next poll";

    // The pad drives: south accelerates, the stick steers, Start pauses and resumes.
    PadButton(SDL_CONTROLLER_BUTTON_A, true);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Drive(0.5);
    EXPECT_LT(car->Steer(), 0.0f) << "the stick held left";
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Drive(2.0);
    EXPECT_GT(car->MySpeed(), 5.0f);
    PadButton(SDL_CONTROLLER_BUTTON_A, false);
    Frame(kFrameReal);
    TapPad(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(IsIn(GameState::GamePaused));
    TapPad(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(IsIn(GameState::GameRunning));

    Unplug();
    Frame(kFrameReal);
    EXPECT_TRUE(engine::Input::GetJoystickNames().empty());
    FramesUntilCurrent(eControllerType::Keyboard, VxControllerJoystickBase::m_updateTotalCnt + 1);
    EXPECT_EQ(Current(), eControllerType::Keyboard) << "the keyboard takes over";
    EXPECT_TRUE(IsIn(GameState::GameRunning)) << "the race goes on";
    Key(SDLK_ESCAPE, true);
    Frame(kFrameReal);
    Key(SDLK_ESCAPE, false);
    Frame(kFrameReal);
    EXPECT_TRUE(IsIn(GameState::GamePaused)) << "Escape pauses";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace race_input_test
