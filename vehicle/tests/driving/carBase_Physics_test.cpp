/*
 * Tests carBase's force model, track resets, start-up and settings by stepping the physics engine
 * and comparing the body with results worked out by hand. PhysicsCar swaps the motor for a number
 * the test chooses, CarPhysicsTest builds the car and advances time, and CarResetTest adds a small
 * checkpoint graph and a ground. A force test sets the car's fields and velocity before its first
 * step, because start-up and the force model both run inside that step, and then compares the
 * velocity with AfterStep. Loops that build a new car per case end with DropCar, since the fixture
 * tracks one car and one body; the reset tests re-place a single started car instead.
 */
#include "vehicle/driving/carBase.h"

#include "content/cars/CAR_SPECS.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "race/track/CheckPoint.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace carBase_Physics_test {

using engine::LogLevel;
using engine::Quaternion;
using engine::Vector3;
using GameState = GameController::GameState;

// Seconds per physics step. It has to match the engine's fixed step, because AfterStep predicts
// velocities with it.
constexpr float kStep = 0.02f;

// A car whose engine force and inputs the test sets; the force model runs every physics step.
class PhysicsCar : public carBase {
    ENGINE_CLASS(PhysicsCar, carBase)
public:
    eCarDriver GetDriver() const override { return eCarDriver::player; }
    // No car assembly: only the force model's start-up.
    void Start() override { InitForceModel(); }
    void FixedUpdate() override { UpdatePhysics(); }
    // Stands in for the motor. The count lets a test tell a step that reached the motor from one
    // that ended early in a reset.
    float calcEngine() override {
        ++engineCalls;
        return engineForce;
    }
    float engineForce = 0.0f;
    int engineCalls = 0;
};

// The velocity the engine leaves after one step of `force` (world, newtons) under `drag`.
Vector3 AfterStep(const Vector3& velocity, const Vector3& force, float mass, float drag) {
    // The force is added first and drag then divides the sum, so drag also shrinks the speed just
    // gained. Example: 5 m/s with 4000 N on 2000 kg and drag 0.3 gives (5 + 0.04) / 1.006, about
    // 5.01 m/s.
    return (velocity + force * (kStep / mass)) / (1.0f + drag * kStep);
}

// The tolerance is absolute and applies per axis. A mismatch does not end the test, so the
// remaining axes and cases still report.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

class CarPhysicsTest : public drift::testing::PlayerCarTest {
protected:
    static constexpr float kMass = 2000.0f;

    // A car object as the builder makes one: rigid body (mass 2000, drag 5, angular drag 500)
    // and a box collider, here without gravity so a step shows only the force model's forces.
    // It starts with the next step.
    PhysicsCar* MakePhysicsCar(const Vector3& position = {0.0f, 10.0f, 0.0f},
                               const Quaternion& rotation = Quaternion::identity, bool withBody = true) {
        engine::GameObject* go = engine::GameObject::Create("Car_Test");
        go->SetLayer(11);
        go->GetTransform()->SetPositionAndRotation(position, rotation);
        go->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 1.2f, 4.4f});
        if (withBody) {
            body = go->AddComponent<engine::Rigidbody>();
            body->SetMass(kMass);
            // Both drags start far from the 0.3 and 1 that the force model sets for a moving car,
            // so finding those values after a step shows that the model wrote them.
            body->SetDrag(5.0f);
            body->SetAngularDrag(500.0f);
            body->SetUseGravity(false);
        }
        car = go->AddComponent<PhysicsCar>();
        // Hands the new pose to the physics engine before a test sets velocities or steps.
        engine::Physics::SyncTransforms();
        return car;
    }

    // Removes the car, so the next case starts from a fresh one.
    void DropCar() {
        // Destroys at once rather than at the end of the frame, so the old collider is gone before
        // the next car is built in the same place. The body belongs to the same object, which is
        // why both pointers are cleared together.
        if (car) engine::Object::DestroyImmediate(car->GetGameObject());
        car = nullptr;
        body = nullptr;
        engine::Physics::SyncTransforms();
    }

    // Exactly one physics step.
    void OneStep() {
        const std::int64_t before = engine::Time::FixedStepCount();
        Steps(1);
        // A fatal assertion in a helper returns from the helper alone; the calling test carries
        // on.
        ASSERT_EQ(engine::Time::FixedStepCount(), before + 1);
    }

    // A started car at rest (its first step applies no force: rear wheels in the air).
    PhysicsCar* StartedCar(const Vector3& position = {0.0f, 10.0f, 0.0f}) {
        MakePhysicsCar(position);
        OneStep();
        // Cleared after the start-up step, so later log checks see just what the test itself
        // causes.
        log.Clear();
        return car;
    }

    // Neither pointer owns its component; both dangle once the object is destroyed, unless DropCar
    // clears them. The body stays null for a car built without one.
    PhysicsCar* car = nullptr;
    engine::Rigidbody* body = nullptr;
};

// ---- Forces ----

TEST_F(CarPhysicsTest, ForcesActOnlyWithTheRearWheelsOnTheGround) {
    for (const bool grounded : {false, true}) {
        SCOPED_TRACE(grounded);
        MakePhysicsCar();
        car->areRearWheelsGrounded = grounded;
        // Large enough to keep the low-speed hold out of the airborne case, which would otherwise
        // change the drag or cancel the slide.
        car->engineForce = 4000.0f;
        car->horizontal = 1.0f;
        car->SetEBrake(true);
        car->handbrake = 1.0f;
        car->wheelGrip = 0.5f;
        const Vector3 start{2.0f, 0.0f, 5.0f}; // forward at 5 m/s, sliding right at 2 m/s
        body->SetVelocity(start);
        OneStep();

        Vector3 force;
        if (grounded) {
            const float speed = start.Magnitude(); // below 11 m/s: low-speed grip (2)
            // Three forces add up: 4000 N of engine along the heading, a hand brake of 0.5 * 2000
            // * 10 = 10000 N against the motion, and side grip of 0.5 * 2 * 2 * 2000 = 4000 N to
            // the left, against the 2 m/s slide.
            force = Vector3::forward * 4000.0f - start.Normalized() * (0.5f * kMass * 10.0f) +
                    Vector3::right * -(0.5f * 2.0f * 2.0f * kMass);
            ASSERT_LT(speed, 11.0f);
            EXPECT_GT(body->AngularVelocity().y, 1e-4f); // steered right
        } else {
            ExpectNear(body->AngularVelocity(), Vector3::zero, 1e-6f);
        }
        // In the air the force is zero, so the velocity changes by drag alone, even with engine,
        // steering and both brakes applied.
        ExpectNear(body->Velocity(), AfterStep(start, force, kMass, 0.3f), 1e-4f);
        DropCar();
    }
}

TEST_F(CarPhysicsTest, LateralGripTakesTheNormalOrEBrakeMultiplierFrom11MetresPerSecond) {
    // Multipliers of our own, so the ones used must come from the tuning record.
    CarData& data = CarData::Instance();
    data.wheelGripLowSpeedMult = 2.5f;
    data.wheelGripNormalMult = 1.5f;
    data.wheelGripEBrakeMult = 0.75f;
    struct GripCase {
        float speed;
        bool ebrake;
        float multiplier;
    };
    // The cases sit on both sides of the limit: exactly 11 m/s already takes the normal or e-brake
    // multiplier, while 10.99 takes the low-speed one whether or not the e-brake is on.
    for (const GripCase& c : {GripCase{11.0f, false, 1.5f}, GripCase{11.0f, true, 0.75f},
                              GripCase{20.0f, true, 0.75f}, GripCase{10.99f, false, 2.5f},
                              GripCase{10.99f, true, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s, e-brake " << c.ebrake);
        // Heading 60 degrees off the motion, so the whole speed counts and half of it slides.
        MakePhysicsCar({0.0f, 10.0f, 0.0f}, Quaternion::Euler(0.0f, 60.0f, 0.0f));
        car->areRearWheelsGrounded = true;
        car->wheelGrip = 0.5f;
        car->SetEBrake(c.ebrake); // no hand brake: the e-brake changes only the grip
        const Vector3 start{c.speed, 0.0f, 0.0f};
        body->SetVelocity(start);
        const Vector3 right = car->GetTransform()->Right();
        // With the heading at 60 degrees to the motion, the right axis is (0.5, 0, -0.87), so 11
        // m/s gives a slide of 5.5 m/s. That is above the range where the low-speed hold stops a
        // sliding car, which matters because the engine force is left at 0.
        const float slide = Vector3::Dot(right, start);
        OneStep();

        // For 11 m/s without the e-brake the grip force is 0.5 * 1.5 * 5.5 * 2000 = 8250 N, which
        // takes about 0.08 m/s off the slide in one step.
        const Vector3 expected = AfterStep(start, right * -(0.5f * c.multiplier * slide * kMass), kMass, 0.3f);
        ExpectNear(body->Velocity(), expected, 1e-4f);
        // The slide speed comes from the velocity going into the step, not from the one the step
        // leaves behind.
        EXPECT_FLOAT_EQ(car->SlideSpeed(), slide);
        DropCar();
    }
}

TEST_F(CarPhysicsTest, SteeringTorqueIsMirroredWhileTheCarCountsAsReversing) {
    struct SteerCase {
        float forwardSpeed;
        float motor; // speedCurrent
        float sign;  // of the yaw rate for a right turn
    };
    // The limit of 0.1 m/s itself counts as reversing, and 0.2 does not. In the last case a motor
    // value below zero is enough on its own, although the car still rolls forward at 5 m/s.
    for (const SteerCase& c : {SteerCase{5.0f, 0.0f, 1.0f}, SteerCase{0.2f, 0.0f, 1.0f}, SteerCase{0.1f, 0.0f, -1.0f},
                               SteerCase{0.05f, 0.0f, -1.0f}, SteerCase{-3.0f, 0.0f, -1.0f},
                               SteerCase{5.0f, -0.1f, -1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.forwardSpeed << " m/s, motor " << c.motor);
        MakePhysicsCar();
        car->areRearWheelsGrounded = true;
        // Under the hold, angular drag can reach 500, which would divide the yaw rate by 1 + 500 *
        // 0.02 = 11 in a single step and blur the sign being tested.
        car->engineForce = 1.0f; // above the low-speed hold
        car->horizontal = 1.0f;
        car->steeringOffset = 400.0f; // full steering even at a crawl
        car->speedCurrent = c.motor;
        body->SetVelocity(Vector3::forward * c.forwardSpeed);
        EXPECT_EQ(car->IsCarReverse(0.1f), c.sign < 0.0f);
        OneStep();

        // Multiplying by the expected sign makes one check serve both directions: a right turn
        // yaws positive going forward and negative in reverse.
        EXPECT_GT(body->AngularVelocity().y * c.sign, 1e-4f) << body->AngularVelocity();
        DropCar();
    }
}

TEST_F(CarPhysicsTest, NoEngineForceBeforeTheRaceRunsAndTheLowSpeedHoldThen) {
    // Walks the phases by number, so the comparison with GameCountDown below depends on the order
    // of the enum.
    for (int phase = 0; phase <= static_cast<int>(GameState::GameEnding); ++phase) {
        SCOPED_TRACE(phase);
        controller->gameCurrentState = static_cast<GameState>(phase);
        MakePhysicsCar();
        car->areRearWheelsGrounded = true;
        car->engineForce = 1000.0f;
        const Vector3 start = Vector3::forward * 0.5f;
        body->SetVelocity(start);
        OneStep();

        EXPECT_EQ(car->engineCalls, 1); // the motor keeps running in every phase
        if (phase <= static_cast<int>(GameState::GameCountDown)) {
            // Engine force 0: the hold's drag for 0.5 m/s.
            const float t = (0.5f / 0.8f) * (0.5f / 0.8f);
            // With t = 0.390625 the drag is 0.3 * 0.39 + 5 * 0.61, about 3.16, and the angular
            // drag about 305. Had the 1000 N counted, the hold would be off and the drag 0.3.
            EXPECT_FLOAT_EQ(body->Drag(), 0.3f * t + 5.0f * (1.0f - t));
            EXPECT_FLOAT_EQ(body->AngularDrag(), t + (1.0f - t) * 500.0f);
            ExpectNear(body->Velocity(), AfterStep(start, Vector3::zero, kMass, body->Drag()), 1e-5f);
        } else {
            EXPECT_FLOAT_EQ(body->Drag(), 0.3f);
            EXPECT_FLOAT_EQ(body->AngularDrag(), 1.0f);
            // Here the engine force counts: (0.5 + 0.01) / 1.006 is about 0.507 m/s, so the car
            // gains speed.
            ExpectNear(body->Velocity(), AfterStep(start, Vector3::forward * 1000.0f, kMass, 0.3f), 1e-5f);
        }
        DropCar();
    }
}

// The hold blends the drag from a high value at rest to 0.3 at 0.8 m/s by t = (speed / 0.8)^2. The
// high value is 5 for a car rolling forward or back and 25 for one at rest or sliding sideways.
// The blend has to stop at t = 1: at 2 m/s t would be 6.25 and the drag 0.3 * 6.25 + 25 * (1 -
// 6.25), about -129, which would speed the car up.
TEST_F(CarPhysicsTest, TheLowSpeedHoldStopsCreepingAndItsDragStaysPositive) {
    struct HoldCase {
        const char* what;
        Vector3 velocity;
        float engine;
        float drag, angularDrag;
        // Whether the step leaves the body with no velocity at all, instead of merely slowed by
        // drag. A sideways slide below 3 m/s is stopped; pure rolling is not.
        bool stopped;
    };
    const float quarter = 0.25f; // (0.4 / 0.8)^2
    const float diagonal = std::sqrt(0.5f);
    // At 0.4 m/s t is 0.25, so rolling gives 0.075 + 3.75 = 3.825 and sliding 0.075 + 18.75 =
    // 18.825. An engine force of just 0.2 already switches the hold off. The rear wheels stay off
    // the ground here, so no grip force mixes into the result.
    const HoldCase cases[] = {
        {"at rest", Vector3::zero, 0.0f, 25.0f, 500.0f, true},
        {"rolling at 0.4", {0.0f, 0.0f, 0.4f}, 0.0f, 0.3f * quarter + 5.0f * (1.0f - quarter),
         quarter + (1.0f - quarter) * 500.0f, false},
        {"backing at 0.4", {0.0f, 0.0f, -0.4f}, 0.0f, 0.3f * quarter + 5.0f * (1.0f - quarter),
         quarter + (1.0f - quarter) * 500.0f, false},
        {"rolling at 0.4 under engine 0.2", {0.0f, 0.0f, 0.4f}, 0.2f, 0.3f, 1.0f, false},
        {"rolling at 0.8", {0.0f, 0.0f, 0.8f}, 0.0f, 0.3f, 1.0f, false},
        {"sliding at 0.4", {0.4f, 0.0f, 0.0f}, 0.0f, 0.3f * quarter + 25.0f * (1.0f - quarter),
         quarter + (1.0f - quarter) * 500.0f, true},
        {"sliding at 2", {2.0f, 0.0f, 0.0f}, 0.0f, 0.3f, 1.0f, true},
        {"sliding at 2.9", {-2.9f, 0.0f, 0.0f}, 0.0f, 0.3f, 1.0f, true},
        {"diagonal at 1", {diagonal, 0.0f, diagonal}, 0.0f, 0.3f, 1.0f, true},
        {"sliding at 3", {3.0f, 0.0f, 0.0f}, 0.0f, 0.3f, 1.0f, false},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakePhysicsCar();
        car->engineForce = c.engine;
        body->SetVelocity(c.velocity);
        OneStep();

        EXPECT_FLOAT_EQ(body->Drag(), c.drag);
        EXPECT_FLOAT_EQ(body->AngularDrag(), c.angularDrag);
        const Vector3 expected = c.stopped ? Vector3::zero : AfterStep(c.velocity, Vector3::zero, kMass, c.drag);
        ExpectNear(body->Velocity(), expected, 1e-6f);
        DropCar();
    }
}

TEST_F(CarPhysicsTest, ATippedCarIsResetInTheSameStepWithoutForces) {
    MakeGround(0.0f);
    struct TipCase {
        Vector3 euler;
        bool reset;
    };
    // The limit lies between 50 and 56 degrees of tilt, and pitch counts as much as roll.
    for (const TipCase& c : {TipCase{{0.0f, 30.0f, 50.0f}, false}, TipCase{{0.0f, 30.0f, 56.0f}, true},
                             TipCase{{-56.0f, 30.0f, 0.0f}, true}, TipCase{{0.0f, 30.0f, 180.0f}, true}}) {
        SCOPED_TRACE(testing::Message() << c.euler);
        log.Clear();
        MakePhysicsCar({4.0f, 10.0f, 6.0f}, Quaternion::Euler(c.euler));
        car->areRearWheelsGrounded = true;
        car->engineForce = 4000.0f;
        car->horizontal = 1.0f;
        body->SetVelocity(car->GetTransform()->Forward() * 5.0f);
        OneStep();

        const engine::Transform* transform = car->GetTransform();
        EXPECT_EQ(log.Has(LogLevel::Info, "ResetCarToHit"), c.reset);
        if (c.reset) {
            EXPECT_GT(Vector3::Dot(transform->Up(), Vector3::up), 0.9999f);
            ExpectNear(transform->Forward(), Quaternion::Euler(0.0f, 30.0f, 0.0f) * Vector3::forward, 1e-4f);
            // Dropped from 5 m above the ground with no horizontal motion or spin.
            EXPECT_NEAR(transform->Position().x, 4.0f, 1e-4f);
            EXPECT_NEAR(transform->Position().z, 6.0f, 1e-4f);
            // The reset gives the car a downward speed of 10 m/s and the same step then moves it,
            // so it has already fallen about 0.2 m. Drag has also trimmed the speed, hence the
            // looser bound of -9 below.
            EXPECT_NEAR(transform->Position().y, 5.0f, 0.3f);
            EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-6f);
            EXPECT_NEAR(body->Velocity().z, 0.0f, 1e-6f);
            EXPECT_LT(body->Velocity().y, -9.0f);
            ExpectNear(body->AngularVelocity(), Vector3::zero, 1e-6f);
            // The reset ends the step before the motor and the forces are reached.
            EXPECT_EQ(car->engineCalls, 0);
        } else {
            EXPECT_EQ(car->engineCalls, 1);
            // At 5 m/s a step covers about 0.1 m, so this shows the car simply drove on.
            EXPECT_GT((transform->Position() - Vector3{4.0f, 10.0f, 6.0f}).Magnitude(), 0.05f);
        }
        DropCar();
    }
}

// ---- Track centre line and resets ----

// A straight main line A-B-C along +z at height 3, a lone checkpoint, and a checkpoint E
// at the edge of a fork (its successor is on branch "a").
class CarResetTest : public CarPhysicsTest {
protected:
    void SetUp() override {
        CarPhysicsTest::SetUp();
        a = MakeCheckPoint("checkpoint_0001", {0.0f, 3.0f, 0.0f}, Vector3::forward);
        b = MakeCheckPoint("checkpoint_0002", {0.0f, 3.0f, 20.0f}, Vector3::forward);
        // A zero direction gives a reset no track heading to use, so the car keeps its own.
        c = MakeCheckPoint("checkpoint_0003", {0.0f, 3.0f, 40.0f}, Vector3::zero); // the last one
        Link(a, b);
        Link(b, c);
        lone = MakeCheckPoint("checkpoint_0020", {100.0f, 3.0f, 0.0f}, Vector3::right);
        CheckPoint* beforeFork = MakeCheckPoint("checkpoint_0009", {-100.0f, 3.0f, -20.0f}, Vector3::forward);
        fork = MakeCheckPoint("checkpoint_0010", {-100.0f, 3.0f, 0.0f}, Vector3::forward);
        CheckPoint* branch = MakeCheckPoint("checkpoint_0011_a", {-110.0f, 3.0f, 20.0f}, Vector3::forward);
        Link(beforeFork, fork);
        Link(fork, branch);
        ground = MakeGround(2.0f);
        // Comes last and high above the track; its start-up step also leaves the log empty for the
        // tests.
        StartedCar({0.0f, 50.0f, 0.0f});
    }

    static CheckPoint* MakeCheckPoint(const std::string& name, const Vector3& position, const Vector3& direction) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        auto* checkPoint = go->AddComponent<CheckPoint>();
        checkPoint->trackDirection = direction;
        return checkPoint;
    }
    // Sets both directions, because the centre line is followed to the previous checkpoint as well
    // as to the next.
    static void Link(CheckPoint* from, CheckPoint* to) {
        from->nextCheckPoint = to;
        to->prevCheckpoint = from;
    }

    void Place(const Vector3& position, const Quaternion& rotation) {
        car->GetTransform()->SetPositionAndRotation(position, rotation);
        // Without this, a query or step right after the move could still work with the old pose.
        engine::Physics::SyncTransforms();
    }

    CheckPoint *a = nullptr, *b = nullptr, *c = nullptr, *lone = nullptr, *fork = nullptr;
    engine::GameObject* ground = nullptr;
};

TEST_F(CarResetTest, TheClosestCentrePointFollowsTheTargetsNeighbours) {
    struct CentreCase {
        const char* what;
        CheckPoint* target;
        Vector3 carPosition;
        Vector3 point;
        bool atSplit;
    };
    // The car is projected onto the segments joining the target to its neighbours and held to
    // their ends: z = 30 lies between B and C, while z = 55 past C falls back to 40. At the fork
    // the checkpoint itself is returned; projecting onto the branch would give about (-103, 3, 6)
    // instead. Without a target the car's own position comes back.
    const CentreCase cases[] = {
        {"between both neighbours", b, {5.0f, 4.0f, 30.0f}, {0.0f, 3.0f, 30.0f}, false},
        {"first: behind it", a, {5.0f, 4.0f, -10.0f}, {0.0f, 3.0f, 0.0f}, false},
        {"first: towards the next", a, {5.0f, 4.0f, 12.0f}, {0.0f, 3.0f, 12.0f}, false},
        {"last: past it", c, {5.0f, 4.0f, 55.0f}, {0.0f, 3.0f, 40.0f}, false},
        {"last: from the previous", c, {-5.0f, 4.0f, 25.0f}, {0.0f, 3.0f, 25.0f}, false},
        {"without neighbours", lone, {90.0f, 4.0f, 5.0f}, {100.0f, 3.0f, 0.0f}, false},
        {"at the edge of a fork", fork, {-95.0f, 4.0f, 10.0f}, {-100.0f, 3.0f, 0.0f}, true},
        {"without a target", nullptr, {7.0f, 4.0f, 9.0f}, {7.0f, 4.0f, 9.0f}, false},
    };
    for (const CentreCase& row : cases) {
        SCOPED_TRACE(row.what);
        car->targetCheckpoint = row.target;
        Place(row.carPosition, Quaternion::identity);
        // Starts as the opposite of the expected value, so the call must write the flag in both
        // outcomes.
        bool atSplit = !row.atSplit;
        ExpectNear(car->GetClosestPointOnTrackCenter(atSplit), row.point, 1e-4f);
        EXPECT_EQ(atSplit, row.atSplit);
    }
}

TEST_F(CarResetTest, AResetStandsTheCarOnTheCentreLine5MetresAboveTheGround) {
    const Vector3 trackHeading = Vector3::forward;
    const Vector3 ownHeading = Quaternion::Euler(0.0f, 30.0f, 0.0f) * Vector3::forward;
    struct ResetCase {
        const char* what;
        CheckPoint* target;
        bool withGround;
        Vector3 carPosition;
        Vector3 position;
        Vector3 heading;
        const char* logLine;
    };
    // The height is the ground plus 5 when a ground is found below: 2 + 5 = 7. Otherwise it is the
    // centre point plus 5: 3 + 5 = 8 on the track, or 4 + 5 = 9 from the car's own position
    // without a target. The log line tells which of the two was used.
    const ResetCase cases[] = {
        {"on the ground", b, true, {5.0f, 4.0f, 30.0f}, {0.0f, 7.0f, 30.0f}, trackHeading, "ResetCarToHit"},
        {"without ground", b, false, {5.0f, 4.0f, 30.0f}, {0.0f, 8.0f, 30.0f}, trackHeading, "ResetCarToTrack"},
        {"last checkpoint: own heading", c, true, {5.0f, 4.0f, 55.0f}, {0.0f, 7.0f, 40.0f}, ownHeading,
         "ResetCarToHit"},
        {"without neighbours", lone, true, {90.0f, 4.0f, 5.0f}, {100.0f, 7.0f, 0.0f}, Vector3::right,
         "ResetCarToHit"},
        {"without a target", nullptr, true, {7.0f, 4.0f, 9.0f}, {7.0f, 7.0f, 9.0f}, ownHeading, "ResetCarToHit"},
        {"without a target or ground", nullptr, false, {7.0f, 4.0f, 9.0f}, {7.0f, 9.0f, 9.0f}, ownHeading,
         "ResetCarToTrack"},
    };
    for (const ResetCase& row : cases) {
        SCOPED_TRACE(row.what);
        log.Clear();
        ground->SetActive(row.withGround);
        car->targetCheckpoint = row.target;
        // Rolled over and pitched, heading 30 degrees right of +z.
        Place(row.carPosition, Quaternion::Euler(20.0f, 30.0f, 120.0f));
        body->SetVelocity({3.0f, 1.0f, 4.0f});
        body->SetAngularVelocity({1.0f, 2.0f, 3.0f});
        car->speedCurrent = 0.7f;
        car->gearCurrent = 3;
        car->ResetCarToTrack();

        const engine::Transform* transform = car->GetTransform();
        ExpectNear(transform->Position(), row.position, 1e-3f);
        ExpectNear(transform->Forward(), row.heading, 1e-4f);
        EXPECT_GT(Vector3::Dot(transform->Up(), Vector3::up), 0.9999f);
        // No step runs after the reset, so the downward speed is still exactly 10 and the earlier
        // motion and spin are gone.
        ExpectNear(body->Velocity(), {0.0f, -10.0f, 0.0f}, 1e-6f);
        ExpectNear(body->AngularVelocity(), Vector3::zero, 1e-6f);
        EXPECT_EQ(car->SpeedCurrent(), 0.0f);
        EXPECT_EQ(car->GearCurrent(), 0);
        EXPECT_TRUE(log.Has(LogLevel::Info, row.logLine));
        EXPECT_EQ(log.Messages().size(), 1u);
    }
}

TEST_F(CarResetTest, DeveloperRunsSkipTheReset) {
    engine::GameObject* spawn = engine::GameObject::Create("spawn");
    for (const bool spawnNode : {true, false}) {
        SCOPED_TRACE(spawnNode ? "spawn node" : "recording the AI");
        // Clears the switch from the previous pass, so each of the two conditions is shown to be
        // sufficient alone.
        CHEATS::ResetForTesting();
        if (spawnNode) CHEATS::s_carSpawnNode = spawn;
        else CHEATS::s_debugMode = CHEATS::eDebugMode::RecordingAI;
        car->targetCheckpoint = b;
        const Quaternion tipped = Quaternion::Euler(0.0f, 0.0f, 120.0f);
        Place({5.0f, 4.0f, 30.0f}, tipped);
        car->speedCurrent = 0.7f;
        car->ResetCarToTrack();
        // Also the physics step's own reset of a tipped car.
        OneStep();

        EXPECT_NEAR(car->GetTransform()->Position().z, 30.0f, 1e-4f);
        // A roll of 120 degrees leaves the up axis at cos 120 = -0.5, well past the tilt that
        // normally triggers a reset, so the car was left as it lay.
        EXPECT_LT(Vector3::Dot(car->GetTransform()->Up(), Vector3::up), 0.0f);
        EXPECT_EQ(car->SpeedCurrent(), 0.7f);
        EXPECT_TRUE(log.Messages().empty());
    }
}

// ---- Start-up, accessors and settings ----

TEST_F(CarPhysicsTest, StartUpCopiesTheCataloguesCarAndClearsTheDamage) {
    // The values set next are in place before start-up, which happens in the step below. The wrong
    // multiplier and the damage must therefore be overwritten, while the car type chooses the
    // catalogue entry.
    MakePhysicsCar();
    car->carType = eCarType::car_rohr_turbo;
    car->torqueMultiplier = 99.0f;
    car->damage = 3.0f;
    car->damageTimer = 2.0f;
    OneStep();

    const sCarSpec spec = CAR_SPECS::GetCarSpecs(eCarType::car_rohr_turbo);
    EXPECT_FLOAT_EQ(car->torqueMultiplier, spec.TorqueMultiplier);
    EXPECT_EQ(car->carSoundType, spec.CarSoundType);
    EXPECT_EQ(car->Damage(), 0.0f);
    EXPECT_EQ(car->damageTimer, 0.0f);
    // The gear-audio multiplier of the current gear, the index held to the table.
    struct GearCase {
        int gear;
        std::size_t index;
    };
    // Gears outside 0..3 use the nearest end of the table: -1 reads entry 0, and 4 and 7 read
    // entry 3.
    for (const GearCase& c : {GearCase{-1, 0}, GearCase{0, 0}, GearCase{2, 2}, GearCase{3, 3}, GearCase{4, 3},
                              GearCase{7, 3}}) {
        SCOPED_TRACE(c.gear);
        car->SetGearCurrent(c.gear);
        EXPECT_FLOAT_EQ(car->GearTreshMult(), spec.GearAudioMult[c.index]);
    }
}

TEST_F(CarPhysicsTest, ACarWithoutRigidBodyLogsOnceAndNeverCrashes) {
    MakePhysicsCar({0.0f, 10.0f, 0.0f}, Quaternion::Euler(0.0f, 0.0f, 120.0f), false);
    car->areRearWheelsGrounded = true;
    car->engineForce = 4000.0f;
    Steps(3);

    // Three steps give one error, so the missing body is not reported again on every step.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "\"Car_Test\" has no Rigidbody"));
    EXPECT_FALSE(car->IsCarReverse(0.0f));
    car->ResetCarToTrack(); // still places the car
    EXPECT_GT(Vector3::Dot(car->GetTransform()->Up(), Vector3::up), 0.9999f);
    // From y = 10 with no ground or target the reset adds 5. A height of 15 also shows that the
    // three steps did not reset the tipped car themselves, or it would stand higher.
    EXPECT_NEAR(car->GetTransform()->Position().y, 15.0f, 1e-4f);
}

TEST_F(CarPhysicsTest, EngagingTheEBrakeStoresTheGameClock) {
    StartedCar();
    // Moves the clock off zero, so the stored time can be told from an unset one.
    Steps(5);
    car->SetEBrake(true);
    const float engaged = engine::Time::GameTime();
    EXPECT_GT(engaged, 0.0f);
    EXPECT_EQ(car->StartEbrakeTime(), engaged);
    Steps(5);
    car->SetEBrake(true); // held: the time stays
    EXPECT_EQ(car->StartEbrakeTime(), engaged);
    car->SetEBrake(false);
    Steps(5);
    EXPECT_EQ(car->StartEbrakeTime(), engaged);
    // The time is taken when the brake goes from off to on. Holding or releasing it leaves the old
    // value, and engaging it again replaces that value.
    car->SetEBrake(true);
    EXPECT_GT(car->StartEbrakeTime(), engaged);
    EXPECT_EQ(car->StartEbrakeTime(), engine::Time::GameTime());
}

TEST_F(CarPhysicsTest, SteeringSensitivityMapsTheFiveLevelsAndStoresTheValue) {
    MakePhysicsCar();
    struct SensitivityCase {
        int setting;
        float value;
        bool warned;
    };
    // Levels 0 to 4 map to 4 + 1.25 * level, so level 3 gives 7.75. Anything outside falls back to
    // 5 with a warning.
    for (const SensitivityCase& c :
         {SensitivityCase{0, 4.0f, false}, SensitivityCase{1, 5.25f, false}, SensitivityCase{2, 6.5f, false},
          SensitivityCase{3, 7.75f, false}, SensitivityCase{4, 9.0f, false}, SensitivityCase{5, 5.0f, true},
          SensitivityCase{-1, 5.0f, true}}) {
        SCOPED_TRACE(c.setting);
        log.Clear();
        GAME_SETTINGS::SetSensitivitySettings(static_cast<eSensitivitySettings>(c.setting));
        car->SetSteerSensitivity();
        // The default of -1 is no valid result, so a value that was not stored fails the check.
        EXPECT_FLOAT_EQ(PlayerPrefsExt::GetFloat(CONST::KEY_STEERING_SENSITIVITY, -1.0f), c.value);
        // The car works with the stored value divided by 5, so the levels run from 0.8 to 1.8 and
        // the fallback of 5 is neutral at 1.
        EXPECT_FLOAT_EQ(car->SteeringSensitivity(), c.value / 5.0f);
        EXPECT_EQ(log.Has(LogLevel::Warning, "SetSteerSensitivity: steering sensitivity setting " +
                                                 std::to_string(c.setting) + " is out of range 0..4; using 5."),
                  c.warned);
    }
}

} // namespace carBase_Physics_test
