/*
 * Checks what CameraBase does for any view built on it: the smoothing formula, activation, the
 * per-frame step, the obstacle probes and the handling of a missing car or main camera. ProbeView
 * supplies a fixed goal and counts the hooks the base calls, so movement seen in the tests comes
 * from the base alone. MakeView creates a view and runs one frame, and the counts and first
 * offsets expected below include that frame.
 */
#include "race/camera/CameraBase.h"

#include "race/tests/camera/CameraTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace race_camera_test {

using engine::LogLevel;
using engine::Vector3;

/// A replay-style view with a goal the test sets; it counts its hooks.
class ProbeView : public CameraBase {
    ENGINE_CLASS(ProbeView, CameraBase)
public:
    Vector3 GetGoalPosition() const override { return goal; }
    const Vector3& Offset() const { return m_posOffset; }

    Vector3 goal;
    int awakes = 0, starts = 0, updates = 0, activations = 0, deactivations = 0;

protected:
    // The hooks do nothing but count. Their sum staying 0 is how a later test shows that an idle
    // view calls none of them.
    void AwakeImpl() override { ++awakes; }
    void StartImpl() override { ++starts; }
    void UpdateImpl() override { ++updates; }
    bool HasLensFlares() const override { return true; }
    bool HasVolumetricLight() const override { return false; }
    void OnActivateImpl() override { ++activations; }
    void OnDeactivateImpl() override { ++deactivations; }
};

class CameraBaseTest : public CameraTest {
protected:
    /// A view behaviour on an object of its own (as the replay director adds them), started.
    ProbeView* MakeView(const Vector3& goal, bool active = true) {
        // Goal and activity are set before the step, so the first frame already works with them
        // and the offset on return is that of exactly one update.
        auto* probe = engine::GameObject::Create("ReplayCameras")->AddComponent<ProbeView>();
        probe->goal = goal;
        probe->SetIsActive(active);
        Step();
        return probe;
    }
    /// The gap left after one step from rest toward a fixed target at `rate` per game second.
    static float RemainingAfterOneFrame(float rate) {
        // At 1/15 s a frame, rate 20 gives t = 1.333 and leaves 0.552 of the gap, while rate 4
        // gives t = 0.267 and leaves 0.878.
        const float t = kFrameGame * rate;
        return (1.0f - std::exp(-t)) / t;
    }
};

// ---- SmoothApproach ----

TEST_F(CameraBaseTest, SmoothApproachFollowsItsFormulaAndReturnsTheTargetWhileTheClockStands) {
    // The target moves from 0 to 2 within the step, so the result is target - v + f / e = 2 - 2 +
    // 3 / e, about 1.104.
    Step(); // dt = 1/15
    // Worked by hand: t = 1, v = 2, f = 1 + 2, result 0 + 3 / e.
    EXPECT_TRUE(Near(CameraBase::SmoothApproach({1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 15.0f), {3.0f / std::exp(1.0f), 0, 0},
                     1e-5f));
    // Equal past values: target - (target - p)(1 - e^-t) / t.
    const Vector3 p(1.0f, -2.0f, 4.0f);
    const Vector3 target(5.0f, 3.0f, -1.0f);
    // The largest rate makes e^-t vanish but still leaves 1 / t = 0.00015 of the gap, so x ends
    // 0.0006 short of 5. That is more than the tolerance, so jumping straight to the target would
    // fail.
    for (const float speed : {0.5f, 4.0f, 8.0f, 20.0f, 100000.0f}) {
        SCOPED_TRACE(speed);
        const float t = kFrameGame * speed;
        const Vector3 expected = target - (target - p) * ((1.0f - std::exp(-t)) / t);
        EXPECT_TRUE(Near(CameraBase::SmoothApproach(p, p, target, speed), expected, 1e-4f));
    }
    EXPECT_EQ(CameraBase::SmoothApproach(p, p, target, 0.0f), p) << "no rate: no move and no division by zero";

    engine::Time::SetTimeScale(0.0f);
    Step();
    ASSERT_EQ(engine::Time::DeltaTime(), 0.0f);
    // The past target differs from the present one, so a division by the zero time step would show
    // in the result.
    const Vector3 result = CameraBase::SmoothApproach(p, {9, 9, 9}, target, 8.0f);
    EXPECT_TRUE(result.x == target.x && result.y == target.y && result.z == target.z) << result;
}

// ---- Activation ----

TEST_F(CameraBaseTest, ActivationRunsOnEveryTrueAndDeactivationOnlyWhenActive) {
    // Made inactive, the view still gets its awake and start hooks; activity governs only what
    // comes after.
    ProbeView* probe = MakeView({0, 3, -10}, false);
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->starts, 1);
    probe->SetIsActive(false);
    EXPECT_EQ(probe->deactivations, 0) << "was not active";

    for (int i = 1; i <= 2; ++i) {
        // Moved away from 30 before each activation, so reading 30 afterwards proves that this
        // very call set it, even on a view already active.
        camera->SetFieldOfView(60.0f);
        probe->SetIsActive(true);
        EXPECT_EQ(probe->activations, i) << "also when already active";
        EXPECT_EQ(camera->FieldOfView(), 30.0f);
    }
    probe->SetIsActive(false);
    probe->SetIsActive(false);
    EXPECT_EQ(probe->deactivations, 1);
    EXPECT_FALSE(probe->IsActive());
}

TEST_F(CameraBaseTest, TheFrameStepRunsOnlyWhileActiveAndDeactivationDropsTheOffset) {
    // Without the wall the offset would stay zero throughout and the last check would prove
    // nothing.
    Obstacle({0, 0, -5}, {40, 40, 0.2f}); // a wall between the car and the goal
    ProbeView* probe = MakeView({0, 3, -10}, false);
    const Vector3 parked = ViewTransform()->Position();
    Step(5);
    EXPECT_EQ(probe->updates, 0);
    EXPECT_EQ(ViewTransform()->Position(), parked);

    probe->SetIsActive(true);
    Step(5);
    EXPECT_EQ(probe->updates, 5);
    EXPECT_NE(probe->Offset(), Vector3::zero);
    probe->SetIsActive(false);
    EXPECT_EQ(probe->Offset(), Vector3::zero);
}

// ---- Collision handling ----

TEST_F(CameraBaseTest, ProbesMoveTheViewToTheHitOnFloorsAndCeilingsAndOffWallsMoreGently) {
    // Expected views from the geometry: the probe sphere (radius 1.5) stops where it touches
    // the slab's face; floors and ceilings put the view at the sphere's centre, a wall puts it
    // at the contact point plus the wall's normal times the rest of the car-to-goal length.
    struct Case {
        const char* name;
        Vector3 car, goal, velocity, slabCenter, slabSize;
        Vector3 view;
        float rate; // the offset's approach rate: 20, or a fifth of it against a wall
    };
    // Ceiling: its lower face is at 7.9, so the sphere's centre stops at 7.9 - 1.5 = 6.4, which is
    // 5.4 / 11 of the way and gives z = -4 * 0.4909 = -1.9636. Wall: its near face is at z = -4.9
    // and the centre stops at -3.4, or 0.34 of the 10.198 length. The remaining 6.7307 is added to
    // the contact point along the normal: -4.9 + 6.7307 = 1.8307.
    const std::vector<Case> cases = {
        {"open", {0, 1, 0}, {0, 3, -10}, {}, {0, 0, 50}, {1, 1, 1}, {0, 3, -10}, 20.0f},
        {"ceiling", {0, 1, 0}, {0, 12, -4}, {}, {0, 8, 0}, {40, 0.2f, 40}, {0, 6.4f, -1.9636f}, 20.0f},
        {"floor", {0, 3, 0}, {0, -6, -4}, {}, {0, 0, 0}, {40, 0.2f, 40}, {0, 1.6f, -0.6222f}, 20.0f},
        {"wall", {0, 1, 0}, {0, 3, -10}, {}, {0, 0, -5}, {40, 40, 0.2f}, {0, 1.68f, 1.8307f}, 4.0f},
        {"wall on the line ahead by the velocity", {0, 1, 0}, {0, 3, -10}, {20, 0, 0}, {-6, 0, 0}, {0.2f, 40, 40},
         {-0.6409f, 1.44f, -2.2f}, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarTransform()->SetPosition(c.car);
        motion->velocity = c.velocity;
        engine::GameObject* slab = Obstacle(c.slabCenter, c.slabSize);
        ProbeView* probe = MakeView(c.goal);
        const Vector3 first = probe->Offset();
        // 150 frames are 10 s of game time, enough for the slow wall rate of 4 to settle. The
        // settled offset then serves as the reference for the first frame's share.
        Step(150);
        EXPECT_TRUE(Near(ViewTransform()->Position(), c.view, 0.01f));
        EXPECT_TRUE(Near(first, probe->Offset() * (1.0f - RemainingAfterOneFrame(c.rate)), 0.001f))
            << "the first frame closes the gap at rate " << c.rate;
        // A view left alive would go on moving the same main camera during the next case.
        engine::Object::DestroyImmediate(probe->GetGameObject());
        Remove(slab);
    }
}

TEST_F(CameraBaseTest, ObstaclesOnOtherLayersAndOneTheProbeStartsInDoNotCount) {
    struct Case {
        const char* name;
        Vector3 slabCenter;
        int layer;
    };
    // The first slab stands where the wall case above deflects the view, but on another layer. The
    // second passes through the car's position, so the probe starts out overlapping it.
    for (const Case& c : {Case{"ground layer", {0, 0, -5}, 10}, Case{"around the car", {0, 1, 0}, 30}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject* slab = Obstacle(c.slabCenter, {40, 40, 0.2f}, c.layer);
        ProbeView* probe = MakeView({0, 3, -10});
        Step(10);
        EXPECT_EQ(probe->Offset(), Vector3::zero);
        EXPECT_TRUE(Near(ViewTransform()->Position(), {0, 3, -10}));
        engine::Object::DestroyImmediate(probe->GetGameObject());
        Remove(slab);
    }
}

// ---- Failure handling ----

TEST_F(CameraBaseTest, WithoutAPlayerCarAViewLogsOnceAndThenDoesNothing) {
    struct Case {
        const char* name;
        bool raceController;
    };
    // The case that destroys the race controller has to come last, because every pass begins by
    // calling SetPlayer on it.
    for (const Case& c : {Case{"race without a player car", true}, Case{"no race controller", false}}) {
        SCOPED_TRACE(c.name);
        log.Clear();
        race->SetPlayer(nullptr);
        if (!c.raceController) engine::Object::DestroyImmediate(race->GetGameObject());
        camera->SetFieldOfView(45.0f);
        const Vector3 parked = ViewTransform()->Position();
        ProbeView* probe = MakeView({0, 3, -10});
        EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Cannot find car in this game object! ProbeView.Awake: the race "
                                                       "has no player car; this view stays idle."));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(probe->Car(), nullptr);
        Step(3);
        probe->SetIsActive(true);
        probe->SetIsActive(false);
        EXPECT_EQ(probe->awakes + probe->starts + probe->updates + probe->activations + probe->deactivations, 0);
        EXPECT_EQ(camera->FieldOfView(), 45.0f);
        EXPECT_EQ(ViewTransform()->Position(), parked);
    }
}

TEST_F(CameraBaseTest, ASceneWithoutTheMainViewIsWarnedAboutOnceAndMovesNothing) {
    // The view goes before the probe is made, so the main camera is already missing at its awake.
    // The fixture's camera and ViewTransform are unusable from here on.
    engine::Object::DestroyImmediate(view);
    ProbeView* probe = MakeView({0, 3, -10});
    Step(3);
    // One frame inside MakeView and three here make four.
    EXPECT_EQ(probe->updates, 4) << "it runs on";
    EXPECT_EQ(CountContaining(LogLevel::Warning, "ProbeView.Awake: the scene has no \"Main Camera\"; this view "
                                                     "moves no camera."),
              1u);
}

} // namespace race_camera_test
