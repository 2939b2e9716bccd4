/*
 * Checks the chase camera as a race uses it: the goal of each mode, field of view, pause, steering
 * stabiliser, obstacle probes, approach rate, activation and bad input. The fixture hangs a camera
 * node on the car, MakeChase starts a fresh camera in a stored mode, and ChangeMode switches it as
 * the pause menu would. Tests then set the car's pose, speed, slide or steer, run frames and
 * compare the view with values worked out from the geometry or the smoothing formula. Mode
 * constants live in the global CONST, so they are shared by the camera and the tests.
 */
#include "race/camera/CameraFollow.h"

#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/plugin/VxCore.h"
#include "input/VxInput.h"
#include "input/testing/FakeController.h"
#include "race/tests/camera/CameraTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace race_camera_test {

using engine::LogLevel;
using engine::Quaternion;
using engine::RuntimePlatform;
using engine::Vector3;
using M = eCameraMode;

// Degrees per radian, 180 / pi.
constexpr float kDegrees = 57.2957795f;

class CameraFollowTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        // The camera node where the race controller puts it.
        engine::GameObject* nodeObject = engine::GameObject::Create("cameraNode");
        nodeObject->SetTag("cameraNode");
        node = nodeObject->GetTransform();
        node->SetParent(CarTransform(), false);
        // The offset is local to the car, so the node follows wherever a test moves or turns it.
        // LookAt needs the position set first.
        node->SetLocalPosition({0.0f, GameController::kCameraNodeHeight, GameController::kCameraNodeBack});
        node->LookAt(CarTransform());
    }
    void TearDown() override {
        // The runtime is reset ahead of VxCore's static state, and the base fixture finishes last.
        engine::Runtime::Get().Reset();
        VxCore::ResetForTesting();
        CameraTest::TearDown();
    }

    /// The chase camera as the race controller makes it, started in the stored `mode`.
    CameraFollow* MakeChase(M mode = M::Normal) {
        // Only the component is destroyed, not the view's object, so the main camera and its
        // present pose carry over to the next chase camera.
        if (chase) engine::Object::DestroyImmediate(chase);
        // The mode is stored first because the camera picks it up from the settings when it
        // starts. Target and car must likewise be in place before the step that runs its first
        // frame.
        GAME_SETTINGS::SetCameraMode(mode);
        chase = view->AddComponent<CameraFollow>();
        chase->target = node;
        chase->playerRef = car;
        chase->SetIsActive(true);
        Step();
        return chase;
    }
    /// Installs the mode's constants and hands the mode to the chase camera, as the pause menu does.
    void ChangeMode(M mode, bool isReplay = false, bool forceUpdate = true) {
        CONST::InitCameraProperty(mode);
        chase->InitializeCamera(mode, isReplay, forceUpdate);
    }

    /// The view's roll in -180..180 degrees.
    float Roll() const {
        // Euler angles come back as 0..360, so a lean of 10 degrees to the negative side reads 350
        // and becomes -10 here.
        const float z = ViewTransform()->EulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    float HorizontalDistanceToCar() const {
        Vector3 v = CarTransform()->Position() - ViewTransform()->Position();
        v.y = 0.0f;
        return v.Magnitude();
    }

    engine::Transform* node = nullptr;
    CameraFollow* chase = nullptr;
};

// ---- Goals and poses ----

TEST_F(CameraFollowTest, EachModeAimsAtItsGoalBehindTheCarAndStartsThereFacingTheCar) {
    // Away from the origin and turned by 40 degrees, so a goal computed in world axes would not
    // match the expected values in the car's frame.
    CarTransform()->SetPositionAndRotation({5.0f, 0.5f, 3.0f}, Quaternion::Euler(0.0f, 40.0f, 0.0f));
    struct Case {
        M mode;
        Vector3 goal;  // in the car's frame
        bool clamped;  // farther than the mode's largest distance: pulled in horizontally
        float pitch;   // looking down from the goal, tilted up by the mode's factor
    };
    const std::vector<Case> cases = {
        {M::Low, {0, 3.62f, -7.8f}, true, 11.956f},
        {M::Hood, {0, 2.6f, 2.0f}, false, 0.0f},
        {M::Normal, {0, 6.49f, -11.0f}, true, 15.591f},
        {M::High, {0, 8.87f, -12.0f}, false, 24.271f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        MakeChase(c.mode);
        const Vector3 goal = chase->GetGoalPosition();
        EXPECT_TRUE(Near(InCarFrame(goal), c.goal, 0.01f));
        EXPECT_EQ(chase->CameraMode(), c.mode);
        EXPECT_EQ(chase->IsHoodCam(), c.mode == M::Hood);

        const Vector3 at = ViewTransform()->Position();
        if (c.clamped) {
            EXPECT_LE(HorizontalDistanceToCar(), CONST::CAMERA_MAX_DISTANCE);
            EXPECT_NEAR(at.y, goal.y, 0.001f) << "the height is not clamped";
        } else {
            EXPECT_TRUE(Near(at, goal));
        }
        // The hood goal lies 2 m ahead of the car's origin and looks forward, so facing the car
        // does not apply to it.
        if (c.mode == M::Hood) continue;
        Vector3 toCar = CarTransform()->Position() - at;
        toCar.y = 0.0f;
        Vector3 forward = ViewTransform()->Forward();
        // Looking down makes forward.y negative: -0.2688 gives 15.59 degrees, the Normal mode's
        // pitch.
        EXPECT_NEAR(-std::asin(forward.y) * kDegrees, c.pitch, 0.02f);
        forward.y = 0.0f;
        // Both directions are flattened, so only the heading counts; 0.99999 allows about a
        // quarter of a degree.
        EXPECT_GT(Vector3::Dot(forward.Normalized(), toCar.Normalized()), 0.99999f) << "faces the car";
        EXPECT_NEAR(Roll(), 0.0f, 0.01f);
    }
}

TEST_F(CameraFollowTest, TheHoodViewLooksStraightAlongTheCarWithoutRollOffsetOrStabiliser) {
    engine::Application::SetPlatform(RuntimePlatform::Android); // the stabiliser works
    Obstacle({0, 0, -5}, {40, 40, 0.2f});                       // pulls the Normal view in
    MakeChase(M::Normal);
    Step(30);
    // The view must first have an offset and a working stabiliser, or their absence under the hood
    // mode would prove nothing.
    ASSERT_GT(chase->PositionOffset().Magnitude(), 1.0f);
    ASSERT_TRUE(chase->IsStabilizerOn());

    ChangeMode(M::Hood);
    car->SetSteer(1.0f);
    CarTransform()->SetRotation(Quaternion::Euler(-5.0f, 40.0f, 10.0f)); // nose up, banked
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        // LookRotation of the car's forward keeps the 40 degree heading and the raised nose but
        // drops the 10 degree bank, which is just what the hood view should show.
        EXPECT_LT(Quaternion::Angle(ViewTransform()->Rotation(), Quaternion::LookRotation(CarTransform()->Forward())),
                  0.01f);
        EXPECT_NEAR(Roll(), 0.0f, 0.01f);
        EXPECT_EQ(chase->PositionOffset(), Vector3::zero);
    }
}

TEST_F(CameraFollowTest, AGoalAtRestLeavesTheViewWhereItIsUntilTheGoalMovesAgain) {
    MakeChase(M::High);
    CarTransform()->SetPosition({0.0f, 0.0f, 3.0f});
    Step();
    // One frame covers only part of the 3 m the car has moved, so the view is caught between its
    // old place and the goal.
    const Vector3 shortOfGoal = ViewTransform()->Position();
    ASSERT_GT((shortOfGoal - chase->GetGoalPosition()).Magnitude(), 0.1f);
    Step(20);
    EXPECT_EQ(ViewTransform()->Position(), shortOfGoal) << "not even toward the goal it has not reached";
    // A millimetre is enough to set it going again. The view then covers more than 5 cm, so it is
    // closing the old gap and not merely following the millimetre.
    CarTransform()->SetPosition({0.0f, 0.0f, 3.001f});
    Step();
    EXPECT_GT((ViewTransform()->Position() - shortOfGoal).Magnitude(), 0.05f);
}

// ---- Field of view ----

TEST_F(CameraFollowTest, TheFieldOfViewWidensWithSpeedByAtMostAStepAFrameAndHoldsInTheReplay) {
    MakeChase(M::Normal);
    EXPECT_EQ(camera->FieldOfView(), 53.0f);
    struct Case {
        float speed;
        float fov;
    };
    // The expected angle is 53 plus a fifth of the speed: 100 gives 53 + 20 = 73 and 150 gives 83.
    // Reversing at -30 does not narrow it below 53. The longest way is the 30 degrees from the
    // third case to the fourth, which has to fit into 650 steps of limited size.
    for (const Case& c : {Case{0.0f, 53.0f}, Case{100.0f, 73.0f}, Case{150.0f, 83.0f}, Case{-30.0f, 53.0f}}) {
        SCOPED_TRACE(c.speed);
        chase->ForceUpdate();
        car->SetMySpeed(c.speed);
        float last = camera->FieldOfView();
        for (int frame = 0; frame < 650; ++frame) {
            Step();
            ASSERT_LE(std::fabs(camera->FieldOfView() - last), CameraFollow::maxFOVDelta + 1e-4f);
            last = camera->FieldOfView();
        }
        EXPECT_NEAR(last, c.fov, 0.001f);
    }

    // At speed 150 the race would widen the angle from 53 to 83, so an unchanged value shows that
    // the replay phase holds it.
    race->gameCurrentState = GameController::GameState::GameReplay;
    const float held = camera->FieldOfView();
    car->SetMySpeed(150.0f);
    Step(20);
    EXPECT_EQ(camera->FieldOfView(), held);
}

// ---- Pause ----

TEST_F(CameraFollowTest, WithTheClockStoppedTheViewUpdatesOnceThenHoldsAndMovesAgainWithTheClock) {
    MakeChase(M::High);
    CarTransform()->SetPosition({0.0f, 0.0f, 4.0f});
    Step();
    // If the view had already arrived, the snap to the goal expected below could not be told from
    // standing still.
    ASSERT_FALSE(Near(ViewTransform()->Position(), chase->GetGoalPosition(), 0.1f)) << "still on its way";

    engine::Time::SetTimeScale(0.0f);
    CarTransform()->SetPosition({0.0f, 0.0f, 8.0f}); // the car put back while the clock stands
    Step();
    EXPECT_TRUE(Near(ViewTransform()->Position(), chase->GetGoalPosition(), 0.001f))
        << "the one paused update: a stopped clock snaps to the goal";
    const Vector3 held = ViewTransform()->Position();
    const Quaternion heldRotation = ViewTransform()->Rotation();
    // The car is both moved and turned, so a second paused update would show in the position or in
    // the rotation.
    CarTransform()->SetPositionAndRotation({3.0f, 0.0f, 9.0f}, Quaternion::Euler(0.0f, 30.0f, 0.0f));
    Step(10);
    EXPECT_EQ(ViewTransform()->Position(), held);
    EXPECT_EQ(Quaternion::Angle(ViewTransform()->Rotation(), heldRotation), 0.0f);

    engine::Time::SetTimeScale(2.0f);
    Step();
    EXPECT_GT((ViewTransform()->Position() - held).Magnitude(), 0.1f);
}

// ---- Stabiliser ----

TEST_F(CameraFollowTest, TheStabiliserWorksOnlyForTouchAndTiltSteeringOnADevice) {
    // The hub is made on the desktop (so without the device's plug-ins); the platform changes after.
    drift::testing::FakeController& pad = drift::testing::InstallFakeController();
    pad.SetActive(false);
    VxInput* hub = VxInput::INSTANCE.Get();
    // The defaults meet all the conditions for the stabiliser, and every case after the first
    // changes a single one of them. A failure therefore names the condition that was not
    // respected.
    struct Case {
        const char* name;
        bool replay = false;
        eActiveState stability = eActiveState::enabled;
        eSteeringType steering = eSteeringType::accelerometer;
        bool controllerInUse = false;
        bool touchBlocked = false;
        RuntimePlatform platform = RuntimePlatform::Android;
        bool on = false;
    };
    const std::vector<Case> cases = {
        {.name = "touch steering on a device", .on = true},
        {.name = "a replay", .replay = true},
        {.name = "switched off in the settings", .stability = eActiveState::disabled},
        {.name = "the on-screen wheel", .steering = eSteeringType::virtual_wheel},
        {.name = "a game controller in use", .controllerInUse = true},
        {.name = "touch blocked", .touchBlocked = true},
        {.name = "the Linux player", .platform = RuntimePlatform::LinuxPlayer},
        {.name = "the macOS editor", .platform = RuntimePlatform::OSXEditor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GAME_SETTINGS::SetStabilityState(c.stability);
        GAME_SETTINGS::SetSteeringType(c.steering);
        pad.SetActive(c.controllerInUse);
        hub->SetTouchBlocked(c.touchBlocked);
        engine::Application::SetPlatform(c.platform);
        // The steer is centred before the new camera is made, so the lean of the previous case
        // does not feed into this one.
        car->SetSteer(0.0f);
        MakeChase(M::Normal);
        // MakeChase cannot start a replay, so the mode is set a second time with the case's replay
        // flag.
        ChangeMode(M::Normal, c.replay);
        EXPECT_EQ(chase->IsStabilizerOn(), c.on);

        car->SetSteer(1.0f);
        Step(30);
        if (c.on) {
            // Full steer of +1 has to end in a negative roll.
            EXPECT_LT(Roll(), -5.0f) << "rolls against the steering";
        } else {
            EXPECT_NEAR(Roll(), 0.0f, 0.01f);
        }
    }
}

TEST_F(CameraFollowTest, AnyControllerActivitySuspendsTheStabiliserForThatFrameAndZeroesIt) {
    drift::testing::FakeController& pad = drift::testing::InstallFakeController();
    pad.SetActive(false); // present but not the input in use
    engine::Application::SetPlatform(RuntimePlatform::Android);
    MakeChase(M::Normal);
    ASSERT_TRUE(chase->IsStabilizerOn());
    car->SetSteer(1.0f);
    Step(40);
    const float leaning = Roll();
    ASSERT_LT(leaning, -10.0f);

    // Only the activity changes and the pad stays inactive, so activity alone must be enough to
    // suspend the stabiliser.
    pad.SetActivity(true);
    Step();
    EXPECT_FALSE(chase->IsStabilizerOn());
    pad.SetActivity(false);
    Step();
    EXPECT_TRUE(chase->IsStabilizerOn()) << "back on the next frame without activity";
    // The steer's smoothing starts again from zero: the view straightens for a while
    // before it leans in again.
    float previous = Roll();
    // Leaning is negative here, so a greater roll means a straighter view.
    EXPECT_GT(previous, leaning);
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_GT(Roll(), previous);
        previous = Roll();
    }
}

// ---- Probes ----

TEST_F(CameraFollowTest, TheChaseProbeGrowsWithSpeedAndPullsTheViewPastAnObstacle) {
    // A wall across the line from the car to the Normal goal, 7.9 m behind the car. Expected
    // offsets from the geometry: the sphere stops at the wall after h = (7.9 - r) / 0.8613 of
    // the line's 12.77 m; the view is pulled in by |12.77 - max(6, h) + r / 2|, half as much
    // vertically (h stays above 6 up to r 2.73).
    Obstacle({0, 0, -8}, {40, 40, 0.2f});
    struct Case {
        float speed;
        float radius;
        Vector3 offset;
    };
    // The radius grows from 0.5 by 0.04375 per unit of speed and stops at 4, reached at 80. At
    // rest h = 7.4 / 0.8613 = 8.59, so the pull is 12.77 - 8.59 + 0.25 = 4.43; of that 0.8613 goes
    // forward (3.815) and half of 0.508 goes down (1.125).
    const std::vector<Case> cases = {
        {0.0f, 0.5f, {0, -1.1255f, 3.8153f}},
        {40.0f, 2.25f, {0, -1.8641f, 6.3189f}},
        {80.0f, 4.0f, {0, -2.2287f, 7.5549f}}, // h 4.53 counts as 6
        {120.0f, 4.0f, {0, -2.2287f, 7.5549f}},
    };
    MakeChase(M::Normal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        car->SetMySpeed(c.speed);
        // One camera serves all the cases, so the frames let the offset settle from the previous
        // case's value to the new one.
        Step(60);
        EXPECT_NEAR(chase->CapsuleRadius(), c.radius, 1e-4f);
        EXPECT_TRUE(Near(chase->PositionOffset(), c.offset, 0.01f));
    }
}

TEST_F(CameraFollowTest, FromSlideSpeedNineTheProbeIsSkippedAndTheOffsetEasesBackToZero) {
    Obstacle({0, 0, -8}, {40, 40, 0.2f});
    MakeChase(M::Normal);
    Step(60);
    const Vector3 pulled = chase->PositionOffset();
    ASSERT_GT(pulled.Magnitude(), 1.0f);

    // Just below the limit the probe still runs, so the offset must stay where the wall has pushed
    // it.
    car->SetSlideSpeed(8.99f);
    Step(5);
    EXPECT_TRUE(Near(chase->PositionOffset(), pulled));

    car->SetSlideSpeed(9.0f);
    Step();
    // t = 8 / 15 = 0.533, so the first frame without the probe leaves 0.775 of the offset.
    const float t = kFrameGame * 8.0f;
    EXPECT_TRUE(Near(chase->PositionOffset(), pulled * ((1.0f - std::exp(-t)) / t))) << "at rate 8";
    Step(60);
    EXPECT_LT(chase->PositionOffset().Magnitude(), 0.001f);
}

TEST_F(CameraFollowTest, AWallAheadOfAFastCarMakesTheViewLazierAtOnce) {
    // The look-ahead probe starts up to 15 m ahead along the car's velocity and runs back along
    // the car-to-goal line; a wall 5 m ahead is in its way, the chase probe's line is clear.
    struct Case {
        const char* name;
        float speed;
        float slide = 0.0f;
        bool replay = false;
        bool ceiling = false; // a ceiling ahead instead of a wall
        bool lazier = false;
    };
    const std::vector<Case> cases = {
        {.name = "fast", .speed = 30.0f, .lazier = true},
        {.name = "just above 10", .speed = 10.5f, .lazier = true},
        {.name = "at 10", .speed = 10.0f},
        {.name = "sliding", .speed = 30.0f, .slide = 9.0f},
        {.name = "in a replay", .speed = 30.0f, .replay = true},
        {.name = "a ceiling ahead", .speed = 30.0f, .ceiling = true},
    };
    // The velocity is the same in all cases and only the speed reading changes. At 10 the wall
    // therefore still lies in the probe's way, and it is the speed limit that keeps the rate at
    // 20.
    motion->velocity = {0.0f, 0.0f, 30.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ceiling spans z 4 to 20 with its lower face at 3.9, so it lies ahead of the car just
        // as the wall does, but its surface faces down.
        engine::GameObject* obstacle =
            c.ceiling ? Obstacle({0, 4, 12}, {40, 0.2f, 16}) : Obstacle({0, 0, 5}, {40, 40, 0.2f});
        MakeChase(M::Normal);
        ChangeMode(M::Normal, c.replay);
        car->SetMySpeed(c.speed);
        car->SetSlideSpeed(c.slide);
        Step(5);
        if (c.lazier) {
            // With 0.3178 of the gap left after each frame, five frames take the rate from 20 to
            // about 3 + 17 * 0.0032 = 3.06.
            EXPECT_LT(chase->RealSmooth(), 3.1f);
        } else {
            EXPECT_NEAR(chase->RealSmooth(), 20.0f, 1e-4f);
        }
        Remove(obstacle);
    }
}

TEST_F(CameraFollowTest, TheApproachRateDropsTowardThreeWithinFramesAndCreepsBackAboutThreePercentAFrame) {
    motion->velocity = {0.0f, 0.0f, 30.0f};
    engine::GameObject* wall = Obstacle({0, 0, 5}, {40, 40, 0.2f});
    MakeChase(M::Normal);
    car->SetMySpeed(30.0f);
    // The later checks compare the gaps of successive frames, so they hold whatever rate the
    // camera starts from.
    float rate = chase->RealSmooth();
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        // Smooth time 0.05 s at 1/15 s a frame: 31.8 % of the gap is left each frame.
        EXPECT_NEAR((chase->RealSmooth() - 3.0f) / (rate - 3.0f), 0.3178f, 0.001f);
        rate = chase->RealSmooth();
    }
    // Four frames leave about 1 % of the gap of 17, which puts the rate near 3.17.
    EXPECT_LT(rate, 3.2f);

    Remove(wall);
    // Recovery is far slower than the drop: after these five frames the rate has climbed only from
    // about 3.2 to 5.5.
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        // Smooth time 0.5 s: 2.96 % of the gap closes each frame.
        EXPECT_NEAR((chase->RealSmooth() - 20.0f) / (rate - 20.0f), 0.9704f, 0.0005f);
        rate = chase->RealSmooth();
    }
}

TEST_F(CameraFollowTest, TheViewKeepsWithinTheModesDistanceHorizontallyOnly) {
    struct Case {
        M mode;
        float maxDistance;
    };
    for (const Case& c : {Case{M::Low, 8.4f}, Case{M::Normal, 12.0f}, Case{M::High, 15.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Back to the origin before the new camera starts, so every mode sees the same jump of 40
        // m.
        CarTransform()->SetPosition(Vector3::zero);
        MakeChase(c.mode);
        CarTransform()->SetPosition({0.0f, 0.0f, 40.0f}); // the view lags far behind
        Step();
        // Pulled in from about 30 m behind; the height above the car stays.
        EXPECT_LE(HorizontalDistanceToCar(), c.maxDistance);
        // The lower bound shows that the view is brought to the limit and not pulled in much
        // closer.
        EXPECT_GT(HorizontalDistanceToCar(), 0.9f * c.maxDistance);
        // The straight-line distance exceeds the limit because the height is left out of the
        // clamp.
        EXPECT_GT((CarTransform()->Position() - ViewTransform()->Position()).Magnitude(), c.maxDistance);
    }
}

// ---- Activation and snaps ----

TEST_F(CameraFollowTest, OnlyTheActiveChaseCameraMovesTheViewAndItsActivationShowsItsPoseAtOnce) {
    MakeChase(M::High);
    chase->SetIsActive(false);
    const Vector3 parked = ViewTransform()->Position();
    // A value the chase camera would not choose itself, so any write to the field of view while it
    // is inactive would be seen.
    camera->SetFieldOfView(60.0f);
    CarTransform()->SetPosition({0.0f, 0.0f, 20.0f});
    Step(30);
    EXPECT_EQ(ViewTransform()->Position(), parked) << "it computes but does not move the view";
    EXPECT_EQ(camera->FieldOfView(), 60.0f);

    // No frame runs between this call and the checks, so the pose and the field of view must be
    // applied by the activation itself.
    chase->SetIsActive(true);
    EXPECT_EQ(camera->FieldOfView(), CONST::CAMERA_INIT_FOV) << "its own field of view, not the base's 30";
    EXPECT_GT((ViewTransform()->Position() - parked).Magnitude(), 10.0f) << "where it has followed the car to";
    EXPECT_LE(HorizontalDistanceToCar(), CONST::CAMERA_MAX_DISTANCE + 0.001f);
}

TEST_F(CameraFollowTest, TheViewJumpsWithACarPutBackOnTheTrack) {
    MakeChase(M::High);
    const Vector3 before = ViewTransform()->Position();
    // The reset reaches the camera directly, which is why the view is compared without a step.
    car->ResetCarToTrack(); // no track here: 5 m up from where it is
    EXPECT_TRUE(Near(ViewTransform()->Position(), chase->GetGoalPosition())) << "at once, without a frame";
    EXPECT_NEAR(ViewTransform()->Position().y - before.y, 5.0f, 0.001f);
}

TEST_F(CameraFollowTest, EachDeactivationSetsUpARandomModeForTheReplayAndTheTutorialKeepsLow) {
    // On this platform the stabiliser would be on in a race, so finding it off below shows the
    // replay set-up.
    engine::Application::SetPlatform(RuntimePlatform::Android);
    MakeChase(M::Normal);
    const auto Modes = [&](int seed) {
        engine::Random::InitState(seed);
        std::vector<M> modes;
        // With 40 draws, missing one of four equally likely modes has a chance of about 4 in
        // 100000, and the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 40; ++i) {
            chase->SetIsActive(false);
            modes.push_back(chase->CameraMode());
            EXPECT_EQ(CONST::CAMERA_MODE, chase->CameraMode()) << "its constants are installed";
            EXPECT_FALSE(chase->IsStabilizerOn()) << "set up for the replay";
            // Deactivating an inactive view does nothing, so it is made active again for the next
            // draw.
            chase->SetIsActive(true);
        }
        return modes;
    };
    const std::vector<M> modes = Modes(7);
    EXPECT_EQ(std::set<M>(modes.begin(), modes.end()), (std::set<M>{M::Low, M::Hood, M::Normal, M::High}));
    EXPECT_EQ(Modes(7), modes) << "from the engine's seedable generator";

    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tutorial);
    const std::vector<M> tutorial = Modes(7);
    EXPECT_TRUE(std::all_of(tutorial.begin(), tutorial.end(), [](M m) { return m == M::Low; }));
}

TEST_F(CameraFollowTest, TheStartShowsTheDepthTextureWhereVolumetricLightsAreShownAndWarnsElsewhere) {
    struct Case {
        eDeviceClassQvn deviceClass;
        bool cones;
    };
    for (const Case& c : {Case{eDeviceClassQvn::AndroidFastLargeDevice, true}, Case{eDeviceClassQvn::SlowDevice, false}}) {
        SCOPED_TRACE(static_cast<int>(c.deviceClass));
        CONST::DEVICE_CLASS = c.deviceClass;
        // The mode is cleared because the first case leaves the depth texture on, which would hide
        // the second case's result. The device class must be set before MakeChase, since the
        // choice is made at the start.
        camera->SetDepthTextureMode(engine::DepthTextureMode::None);
        log.Clear();
        MakeChase(M::Normal);
        EXPECT_EQ(camera->GetDepthTextureMode(),
                  c.cones ? engine::DepthTextureMode::Depth : engine::DepthTextureMode::None);
        EXPECT_EQ(log.HasContaining(LogLevel::Warning, "NO VOLUMETRIC LIGHTS FOR THIS QUALITY SETTING."), !c.cones);
    }
}

// ---- Failure handling ----

TEST_F(CameraFollowTest, WithoutAPlayerCarTheChaseCameraIsNotTheRacesAndCallsThroughItAreSkipped) {
    // The player is removed before the camera is created. MakeChase still assigns playerRef, but
    // the awake step has already run by then without finding a car in the race, so the camera
    // stays idle.
    race->SetPlayer(nullptr);
    const Vector3 parked = ViewTransform()->Position();
    MakeChase(M::Normal);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Cannot find car in this game object! CameraFollow.Awake"));
    EXPECT_EQ(CameraFollow::INSTANCE.Get(), nullptr);
    car->ResetCarToTrack(); // reaches for the chase camera
    ChangeMode(M::High);
    chase->ForceUpdate();
    chase->SetIsActive(false);
    Step(3);
    EXPECT_EQ(ViewTransform()->Position(), parked);
    EXPECT_EQ(chase->CameraMode(), M::None);
}

TEST_F(CameraFollowTest, ACameraModeOutsideTheFourKeepsThePreviousModeAndItsConstants) {
    // The race controller has installed High before the camera starts; the stored setting is bad.
    CONST::InitCameraProperty(M::High);
    // The value 7 reaches the camera through the stored setting. No mode has been taken yet, hence
    // the -1 in the warning, while the goal below comes from the constants of High installed a
    // line earlier.
    MakeChase(static_cast<M>(7));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "CameraFollow.InitializeCamera: camera mode 7 is out of range "
                                                     "0..3; the camera keeps mode -1 and its constants."));
    EXPECT_TRUE(Near(InCarFrame(chase->GetGoalPosition()), {0, 8.87f, -12.0f}, 0.01f));

    ChangeMode(M::Low);
    // The bad mode goes to InitCameraProperty as well, so the unchanged goal of Low shows that
    // neither call has touched the constants.
    ChangeMode(static_cast<M>(-3));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "camera mode -3 is out of range 0..3; the camera keeps mode 0"));
    EXPECT_EQ(chase->CameraMode(), M::Low);
    EXPECT_TRUE(Near(InCarFrame(chase->GetGoalPosition()), {0, 3.62f, -7.8f}, 0.01f));
}

} // namespace race_camera_test
