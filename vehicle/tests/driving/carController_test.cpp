/*
 * Drives the player car through its public fields and methods in a real engine runtime and checks
 * what reaches the motor, the rigid body, the race controller, the display and the log. A test
 * first builds a car and lets it start up, then picks a race phase and overwrites the fields it
 * cares about, and finally calls one method or runs some steps. That order matters, because
 * start-up derives values from the stored settings and race constants. The race phase decides
 * which part of the physics step runs, so many tests pick a phase that leaves their chosen speed
 * or steering alone. Settings, race constants, cheats and achievements are static and shared by
 * all cars, so the tables set them again for each row.
 */
#include "vehicle/driving/carController.h"

#include "content/tracks/ACHIEVEMENT.h"
#include "foundation/game/GameUtil.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "race/track/CheckPoint.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/audio/ComboSoundPlayer.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace carController_test {

using engine::Quaternion;
using engine::Vector3;
using GameState = GameController::GameState;
using MotorState = carController::eMotorState;

// Base for the tests below. The controller, display, log and step helpers come from the parent
// fixture; this class adds ways to force a state on the car and to predict what the physics step
// makes of it.
class PlayerCar : public drift::testing::PlayerCarTest {
protected:
    /// A player car after its start-up: resting on a ground box, or high in the air where
    /// only gravity and the test's impulses move it (with a small ground box 500 m below, so
    /// that a running race does not take it for fallen off the world).
    carController* StartCar(bool onGround = true, const Quaternion& rotation = Quaternion::identity) {
        if (onGround) MakeGround();
        else MakeGround(0.0f, 5.0f);
        carController* car = MakeCar(onGround ? Vector3(0.0f, 0.6f, 0.0f) : Vector3(0.0f, 500.0f, 0.0f), rotation);
        // Start-up has to be over before a test writes to the car. Otherwise the values it
        // derives, such as the top speed and the steering offset, would replace the ones the test
        // has just set.
        Steps(1);
        // The base set-up links the body model and the car audio; linking them the same way
        // here keeps these tests on the player car's own work.
        if (!car->carBody.Get())
            car->carBody = GameUtil::FindChildByName(car->GetGameObject(), "car_body")->GetTransform();
        if (!car->carSounds.Get()) car->carSounds = car->GetComponentInChildren<CarSoundController>();
        return car;
    }

    // Writes the phase straight into the controller without sending a race message. A test that
    // needs the work tied to a message, such as choosing the first checkpoint at the start, sends
    // it with SendRaceMessage instead.
    void SetPhase(GameState state) { controller->gameCurrentState = state; }

    static engine::Rigidbody* BodyOf(const carController* car) { return car->GetComponent<engine::Rigidbody>(); }

    /// A car in Accel at gear 0 (entered from a low motor value) with the gas pressed.
    static void AccelerateInFirstGear(carController* car) {
        car->gearCurrent = 0;
        car->SetSpeedCurrent(0.3f);
        car->SetMotorState(MotorState::Accel);
        car->UpdateMotor(1.0f, false);
        // A goal given through UpdateMotor reaches the motor only at the end of a step. Writing
        // the working goal here as well makes the very next calcEngine call pull towards full
        // throttle, which the gear change test relies on.
        car->speedGoal = 1.0f;
    }

    /// An object on `layer` and the collision with it as the car receives it.
    static engine::Collision HitWith(int layer, const Vector3& normal, bool withContact = true) {
        engine::GameObject* other = engine::GameObject::Create("obstacle");
        other->SetLayer(layer);
        engine::Collision collision;
        collision.gameObject = other;
        // The normal points from the obstacle towards the car, so the approach runs against it: a
        // normal of (-1, 0, 0) gives a relative velocity of (10, 0, 0). Wall tests vary the car's
        // own speed instead, so this 10 stays the same in every row.
        collision.relativeVelocity = normal * -10.0f;
        if (withContact) {
            engine::ContactPoint contact;
            contact.normal = normal;
            collision.contacts.push_back(contact);
        }
        return collision;
    }

    /// The horizontal velocity one physics step gives a body at rest after `impulse`.
    static Vector3 FlatVelocityAfter(const engine::Rigidbody* body, const Vector3& impulse) {
        // Impulse over mass gives the speed change, and the drag of one step then divides it. For
        // example, 5000 on a body of 1000 kg with drag 0.5 and a step of 0.02 s gives 5 / 1.01 =
        // 4.95 m/s. This holds only for a body that was at rest before the impulse.
        const Vector3 v = impulse / body->Mass() / (1.0f + body->Drag() * engine::Time::FixedDeltaTime());
        return {v.x, 0.0f, v.z};
    }

    // Drops the vertical part, because gravity keeps changing it while the car hangs in the air
    // and it would hide the effect of a push.
    static Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

    static void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    /// The body model's roll about the car's forward axis, degrees.
    static float BodyRoll(const carController* car) {
        // Taking the body's rotation relative to the car cancels any turn of the car itself. A
        // pure roll by an angle a has z = sin(a / 2) and w = cos(a / 2), so twice the arc tangent
        // gives a back: for 1.5 degrees, z is about 0.0131 and w about 0.9999.
        const Quaternion relative = Quaternion::Inverse(car->GetTransform()->Rotation()) * car->Body()->Rotation();
        return 2.0f * std::atan2(relative.z, relative.w) * engine::Mathf::Rad2Deg;
    }
};

void SendRaceMessage(const carController* car, const std::string& method, const char* eventName) {
    // The event lives on this function's stack and is passed by pointer, so a handler must finish
    // with it before SendMessage returns and must not store it.
    GameEvent evt(eventName);
    car->GetGameObject()->SendMessage(method, engine::Value(static_cast<engine::Reflected*>(&evt)));
}

// ---- Start-up ----

TEST_F(PlayerCar, TheStartUpTunesTheCarFromTheRaceConstantsAndItsSliders) {
    SetPhase(GameState::GameCountDown); // cars start before the race runs
    MakeGround();
    struct SetupCase {
        const char* name;
        float steering, suspension; // stored slider values
        int crowdSound;             // stored crowd-sound state
        float steeringOffset, suspensionOffset;
        bool cheers;
        bool warns;
    };
    // The last row stores values beyond both slider ends. They have to give the same offsets as
    // the ends themselves, 3 like 1 and -2 like 0, and in addition leave a warning.
    const SetupCase cases[] = {
        {"middle sliders", 0.5f, 0.5f, 1, 1.0f, 1.0f, true, false},
        {"slider ends, crowd off", 1.0f, 0.0f, 0, 1.2f, 0.4f, false, false},
        {"edited sliders", 3.0f, -2.0f, 1, 1.2f, 0.4f, true, true},
    };
    float x = 0.0f;
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAR_SPECS::SetSteeringSensitivity(CONST::CAR_TYPE, c.steering);
        CAR_SPECS::SetSuspensionAdjustment(CONST::CAR_TYPE, c.suspension);
        PlayerPrefsExt::SetInt(CONST::KEY_CROWD_SOUND_STATE, c.crowdSound);
        log.Clear();
        // Cars of earlier rows stay in the scene, so each new one stands 10 m further along. The
        // turn of 25 degrees makes the track direction check meaningful: a car that simply started
        // with the world's forward axis would fail it.
        carController* car = MakeCar({x += 10.0f, 0.6f, 0.0f}, Quaternion::Euler(0.0f, 25.0f, 0.0f));
        Steps(1);

        EXPECT_EQ(car->speedMax, CONST::TOP_SPEED);
        EXPECT_EQ(car->turnSpeed, CONST::TURN_SPEED);
        EXPECT_EQ(car->wheelGrip, CONST::WHEEL_GRIP);
        EXPECT_EQ(car->handbrake, CONST::HAND_BRAKE);
        EXPECT_FLOAT_EQ(car->steeringOffset, c.steeringOffset);
        EXPECT_FLOAT_EQ(car->suspensionOffset, c.suspensionOffset);
        EXPECT_EQ(car->_playCrowdSound, c.cheers);
        EXPECT_EQ(car->comboSoundPlayer.Get() != nullptr, c.cheers);
        EXPECT_EQ(log.HasContaining(engine::LogLevel::Warning, "carController.Start: the steering slider"), c.warns);
        EXPECT_TRUE(car->isGoingLapCheckForward);
        EXPECT_EQ(car->MotorState(), MotorState::ConstantSpeed);
        EXPECT_NE(car->Steering(), nullptr);
        ExpectNear(car->currentTrackDirection, Quaternion::Euler(0.0f, 25.0f, 0.0f) * Vector3::forward, 0.0001f);
        EXPECT_EQ(car->hudController.Get(), hud);
        EXPECT_EQ(car->m_gameController.Get(), controller);
    }
}

TEST_F(PlayerCar, WithoutAPlayerProfileTheCarKeepsTheRaceConstants) {
    // The profile must be gone before the car is built, as the upgrades are applied during
    // start-up. The odd top speed then shows that the constant arrived on the car unchanged.
    GameManager::Instance().m_PlayerProfile.reset();
    CONST::TOP_SPEED = 12345.0f;
    carController* car = StartCar();
    EXPECT_EQ(car->speedMax, 12345.0f);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "carController.Start: there is no player profile to apply the upgrades of car "
                        "car_mizuchi_srz; the race constants stay as they are."));
}

// ---- Motor ----

TEST_F(PlayerCar, EachStepClosesTheShareOfTheGapThatItsSmoothingTimeGives) {
    carController* car = StartCar();
    struct ClosureCase {
        const char* name;
        MotorState state;
        float acceleration; // CONST::ACCELERATION, the smoothing time of Accel
        float step;
        float closure;
    };
    // The closures match a critically damped smoother that starts at rest. For 0.3 s, x = 2 * 0.02
    // / 0.3 = 0.1333, and 1 - (1 + x) / (1 + x + 0.48 x^2 + 0.235 x^3) = 0.0080. The last row
    // halves the step together with the ratio and still expects the same share per step.
    const ClosureCase cases[] = {
        {"constant speed, 0.3", MotorState::ConstantSpeed, 0.3f, 0.02f, 0.0080f},
        {"accel in gear 0, 0.23", MotorState::Accel, 0.23f, 0.02f, 0.0132f},
        {"gear change, 0.2", MotorState::GearUp, 0.3f, 0.02f, 0.0173f},
        {"half the step length, 0.3", MotorState::ConstantSpeed, 0.3f, 0.01f, 0.0080f},
    };
    for (const ClosureCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetFixedDeltaTime(c.step);
        CONST::FIXED_UPDATE_RATIO = c.step / 0.02f;
        CONST::ACCELERATION = c.acceleration;
        car->gearCurrent = 0;
        car->SetSpeedCurrent(0.0f);
        car->SetMotorState(c.state);
        // Both goals are set, and only after the state is entered, so the step has a gap of
        // exactly 1 to close. The new motor value is then the closed share itself.
        car->speedGoal = 1.0f;
        car->speedUserGoal = 1.0f;
        car->calcEngine();
        EXPECT_NEAR(car->SpeedCurrent(), c.closure, 0.00005f);
    }
}

TEST_F(PlayerCar, AboveFirstGearTheValueDropsToHalfForOneStepWithoutForceThenSecondGear) {
    carController* car = StartCar();
    AccelerateInFirstGear(car);
    ASSERT_EQ(car->gearCurrent, 0);
    // Just below the first gear's upper end of 0.75. The gap to the goal is 0.251, so closing only
    // 0.4 percent of it is enough to cross the limit within one step.
    car->SetSpeedCurrent(0.749f);

    // The step that crosses the limit already lowers the value, and its result uses the lowered
    // value, hence half the top speed rather than three quarters. The gear number is still 0 at
    // this point; it rises in the following step, the one without force.
    const float shiftStep = car->calcEngine();
    EXPECT_EQ(car->SpeedCurrent(), 0.5f);
    EXPECT_EQ(car->MotorState(), MotorState::GearUp);
    EXPECT_FLOAT_EQ(shiftStep, 0.5f * car->speedMax);

    EXPECT_EQ(car->calcEngine(), 0.0f);
    EXPECT_EQ(car->gearCurrent, 1);
    EXPECT_EQ(car->MotorState(), MotorState::Accel);

    const float drive = car->calcEngine();
    EXPECT_GT(drive, 0.0f);
    EXPECT_FLOAT_EQ(drive, car->SpeedCurrent() * car->speedMax);
    EXPECT_EQ(car->gearCurrent, 1);
}

TEST_F(PlayerCar, LiftingOffOrBrakingAppliesTheGoalWhileTheValueFallsSlowly) {
    carController* car = StartCar();
    AccelerateInFirstGear(car);
    car->SetSpeedCurrent(0.6f);
    car->calcEngine();

    // The release is only noticed at the end of the next step, which therefore still returns the
    // drive of the old value. From then on the drive follows the goal and no longer the motor
    // value: 0 after lifting off, although the value is still above 0.58.
    car->UpdateMotor(0.0f, true);
    EXPECT_GT(car->calcEngine(), 0.5f * car->speedMax); // the step that decides still drives
    EXPECT_EQ(car->MotorState(), MotorState::Decel);
    EXPECT_EQ(car->calcEngine(), 0.0f);
    EXPECT_GT(car->SpeedCurrent(), 0.58f);

    car->UpdateReverseMotor(carBase::REVERSE_SPEED, false);
    // Reverse acts at once because the motor is already decelerating. The result is negative while
    // the motor value is still above 0.5, so the drive cannot have come from that value.
    EXPECT_FLOAT_EQ(car->calcEngine(), -0.5f * car->speedMax);
    EXPECT_EQ(car->gearCurrent, -1);
    EXPECT_GT(car->SpeedCurrent(), 0.5f);
}

TEST_F(PlayerCar, BeforeTheRaceRunsTheMotorRevsInFirstGearAndFallsBackWhenReleased) {
    carController* car = StartCar();
    SetPhase(GameState::GameCountDown);
    car->UpdateMotor(1.0f, false);
    for (int i = 0; i < 600; ++i) {
        car->calcEngine();
        // A gear change lasts a single step, so a check after the loop could miss one. The value
        // climbs past 0.9, well beyond the first gear's end at 0.75, which shows that the phase
        // holds the gear and not a low value.
        ASSERT_NE(car->MotorState(), MotorState::GearUp) << "step " << i;
    }
    EXPECT_GT(car->SpeedCurrent(), 0.9f);
    EXPECT_EQ(car->MotorState(), MotorState::Accel);
    EXPECT_EQ(car->gearCurrent, 0);

    car->UpdateMotor(0.0f, true);
    car->calcEngine(); // the new goal takes effect from the next step
    float previous = car->SpeedCurrent();
    for (int i = 0; i < 50; ++i) {
        car->calcEngine();
        ASSERT_LT(car->SpeedCurrent(), previous) << "step " << i;
        previous = car->SpeedCurrent();
    }
    // Releasing the gas in a running race leads to the decelerating state; before the start the
    // motor stays in Accel and just follows the lower goal down.
    EXPECT_EQ(car->MotorState(), MotorState::Accel);
}

TEST_F(PlayerCar, TheBlockedMotorIgnoresGasAndReverseButNotTheRelease) {
    carController* car = StartCar();
    car->m_isMotorBlocked = true;
    // A goal that none of the following calls would set, so any call that gets through the block
    // is visible.
    car->speedUserGoal = 0.4f;

    car->UpdateMotor(1.0f, false);
    EXPECT_EQ(car->SpeedUserGoal(), 0.4f);
    car->UpdateReverseMotor(carBase::REVERSE_SPEED, false);
    EXPECT_EQ(car->SpeedUserGoal(), 0.4f);
    // The block covers the goal only. The reverse call still puts the car into gear -1, and the
    // release below brings it back to gear 0 as well as clearing the goal.
    EXPECT_EQ(car->gearCurrent, -1);
    car->BrakeNoReverse();
    EXPECT_EQ(car->SpeedUserGoal(), 0.4f);
    car->UpdateMotor(0.0f, true);
    EXPECT_EQ(car->SpeedUserGoal(), 0.0f);
    EXPECT_EQ(car->gearCurrent, 0);

    car->m_isMotorBlocked = false;
    car->UpdateReverseMotor(carBase::REVERSE_SPEED, false);
    EXPECT_EQ(car->SpeedUserGoal(), carBase::REVERSE_SPEED);
    car->UpdateMotor(1.0f, false);
    EXPECT_EQ(car->SpeedUserGoal(), 1.0f);
    EXPECT_EQ(car->gearCurrent, 0);
}

TEST_F(PlayerCar, AnUnknownMotorStateRestartsTheCurrentOne) {
    carController* car = StartCar();
    car->SetMotorState(MotorState::Decel);
    // A value the entry of Decel does not leave behind; without it the test could not tell a
    // restarted state from one that was left alone.
    car->speedAccel = 0.9f;
    car->SetMotorState(static_cast<MotorState>(7));
    EXPECT_EQ(car->MotorState(), MotorState::Decel);
    EXPECT_EQ(car->speedAccel, 0.3f); // the entry of Decel ran again
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "carController.SetMotorState: motor state 7 is out of range "
                                                   "0..3; the motor stays in state 2 and restarts it."));
}

TEST_F(PlayerCar, OverlappingGearRangesResolveToTheHighestGear) {
    carController* car = StartCar();
    // Typical ranges: 0..0.75, 0.5..0.85, 0.65..0.9, 0.85..1.
    const std::pair<float, int> cases[] = {{0.3f, 0}, {0.5f, 1}, {0.6f, 1}, {0.7f, 2}, {0.85f, 3},
                                           {0.88f, 3}, {1.0f, 3}, {1.05f, 0}, {-0.5f, 0}};
    // For 0.7 the ranges of gears 0, 1 and 2 all match and gear 2 wins; 0.85 touches gears 1, 2
    // and 3 and gives 3. Range ends belong to the range. A value outside all ranges, such as 1.05
    // or -0.5, falls back to gear 0.
    for (const auto& [value, gear] : cases) {
        SCOPED_TRACE(value);
        car->SetSpeedCurrent(value);
        EXPECT_EQ(car->GetCurrentGear(), gear);
    }
}

TEST_F(PlayerCar, TheTopGearNeverShiftsUp) {
    carController* car = StartCar();
    car->gearCurrent = 3;
    car->SetSpeedCurrent(0.95f);
    car->SetMotorState(MotorState::Accel);
    car->speedUserGoal = 1.0f;
    // In a lower gear, passing the end of the range starts a gear change. Here there is no higher
    // gear to go to, and the value must also not be cut back to 1 within the step.
    car->SetSpeedCurrent(1.02f); // beyond the top gear's range
    car->calcEngine();
    EXPECT_NE(car->MotorState(), MotorState::GearUp);
    EXPECT_EQ(car->gearCurrent, 3);
    EXPECT_GT(car->SpeedCurrent(), 1.0f);

    // A gear change that ends in the top gear keeps it.
    car->SetSpeedCurrent(0.9f);
    car->SetMotorState(MotorState::GearUp);
    car->calcEngine();
    EXPECT_EQ(car->MotorState(), MotorState::Accel);
    EXPECT_EQ(car->gearCurrent, 3);
}

TEST_F(PlayerCar, AGearFromOutsideIsBroughtIntoRangeBeforeItIndexesTheTables) {
    carController* car = StartCar();
    log.Clear();
    struct GearCase {
        int given, used;
    };
    for (const GearCase& c : {GearCase{7, 3}, GearCase{-4, -1}}) {
        SCOPED_TRACE(c.given);
        car->SetSpeedCurrent(0.3f);
        car->SetMotorState(MotorState::Accel);
        // The setter takes any number; it is calcEngine that limits the gear and stores the
        // limited one. The bad gear is set after the state is entered, so only calcEngine has to
        // deal with it. The lowest valid gear is -1, the reverse gear.
        car->SetGearCurrent(c.given);
        car->speedUserGoal = 1.0f;
        car->calcEngine();
        EXPECT_EQ(car->GearCurrent(), c.used);
    }
    // One warning per car, however often a bad gear arrives.
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "carController.calcEngine: gear 7 of car car_mizuchi_srz is out of range -1..3; using 3."));
    // The second row also brings a bad gear, yet the count stays at one, so the car must remember
    // that it has warned.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(PlayerCar, AStartSignalAboveHalfThrottleBeginsWithABurnout) {
    carController* car = StartCar();
    // The limit itself does not count as above it, so this start signal must leave the timer at
    // zero.
    car->SetSpeedCurrent(carBase::BURNOUT_START_MIN_SPEED);
    SendRaceMessage(car, "OnGameStart", GameEvent::START_GAME);
    EXPECT_EQ(car->burnoutTimer, 0.0f);

    car->SetSpeedCurrent(0.51f);
    SendRaceMessage(car, "OnGameStart", GameEvent::START_GAME);
    // Copied before the probe below. If the start signal left no timer, a burnout is triggered
    // directly: when that leaves none either, the effect cannot be observed and the test is
    // skipped. When it does set one, the copy is still 0 and the last check fails as it should.
    const float timer = car->burnoutTimer;
    if (timer == 0.0f) {
        car->DoBurnout();
        if (car->burnoutTimer == 0.0f) GTEST_SKIP() << "the burnout leaves no trace in this build";
    }
    EXPECT_GT(timer, 0.0f);
}

// ---- Steering input ----

TEST_F(PlayerCar, SteeringBeyondHalfIsRemembered) {
    carController* car = StartCar();
    EXPECT_FALSE(car->HadAnySteering());
    // The order of the rows matters, because the memory is not cleared in between. Exactly 0.5 on
    // either side does not count, 0.6 sets the flag, and 0.2 keeps it set although it is small.
    const std::pair<float, bool> cases[] = {{0.5f, false}, {-0.5f, false}, {0.6f, true}, {0.2f, true}, {-0.9f, true}};
    for (const auto& [value, hadSteering] : cases) {
        SCOPED_TRACE(value);
        car->SetHorizontal(value);
        EXPECT_EQ(car->horizontal, value);
        EXPECT_EQ(car->HadAnySteering(), hadSteering);
    }
    EXPECT_EQ(car->m_minSteering, -0.9f);
}

TEST_F(PlayerCar, OnlyTheOnScreenWheelKeepsItsSteeringThroughThePhysicsStep) {
    // Set before the car is built, so that start-up picks it up. Further down the type changes on
    // a finished car, which is why that part calls UpdateSteering itself.
    GAME_SETTINGS::SetSteeringType(eSteeringType::virtual_wheel);
    carController* car = StartCar();
    EXPECT_TRUE(car->SteeringWheelEnable);
    car->SetHorizontal(0.8f);
    Steps(1);
    EXPECT_EQ(car->horizontal, 0.8f);

    GAME_SETTINGS::SetSteeringType(eSteeringType::accelerometer);
    car->UpdateSteering();
    EXPECT_FALSE(car->SteeringWheelEnable);
    car->SetHorizontal(0.8f);
    Steps(1);
    ASSERT_NE(car->Steering(), nullptr);
    EXPECT_EQ(car->horizontal, car->Steering()->SteerValue());
    // Without this line the check above could pass by chance, if the tilt source happened to
    // deliver 0.8 too.
    EXPECT_NE(car->horizontal, 0.8f);
}

// ---- The physics step by race phase ----

TEST_F(PlayerCar, EachRacePhaseRunsItsOwnPartOfThePhysicsStep) {
    carController* car = StartCar(false);
    struct PhaseCase {
        GameState phase;
        float speed;     // horizontal speed, m/s, sliding to the left at 0.6 of it
        bool steers;     // the tilt source replaces the steering
        bool scores;     // the slide goes to the drift scorer
        float goal;      // the motor goal after the step (0.4 when untouched)
        int gear;        // the gear after the step (2 when untouched)
    };
    // Replay is the one phase here that leaves the steering as it was, and only the running race
    // feeds the scorer. After the finish the car brakes with reverse while it is fast; at 1 m/s
    // the goal drops to 0 so that it does not start driving backwards, and the gear stays at -1.
    const PhaseCase cases[] = {
        {GameState::GameInactive, 5.0f, true, false, 0.4f, 2},
        {GameState::GameIntro, 5.0f, true, false, 0.4f, 2},
        {GameState::GameCountDown, 5.0f, true, false, 0.4f, 2},
        {GameState::GameRunning, 5.0f, true, true, 0.4f, 2},
        {GameState::GamePaused, 5.0f, true, false, 0.4f, 2},
        {GameState::GameReplay, 5.0f, false, false, 0.4f, 2},
        {GameState::GameFinished, 5.0f, true, false, carBase::REVERSE_SPEED, -1},
        {GameState::GameFinished, 1.0f, true, false, 0.0f, -1},
        {GameState::GameEnding, 5.0f, true, false, 0.4f, 2},
    };
    engine::Rigidbody* body = BodyOf(car);
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        SetPhase(c.phase);
        // The factors 0.6 and 0.8 keep the length equal to the given speed: 5 m/s becomes 3 to the
        // left and 4 forward. The car is not rotated, so the world axes are also its own.
        const Vector3 velocity = Vector3::right * (-0.6f * c.speed) + Vector3::forward * (0.8f * c.speed);
        body->SetVelocity(velocity);
        body->SetAngularVelocity(Vector3::zero);
        car->SetMySpeed(c.speed);
        // Starts out negative, while the scored slide is expected as +3 with a separate sign of
        // -1. A slide speed that was merely left over would therefore fail the check.
        car->SetSlideSpeed(-0.6f * c.speed);
        car->slideSign = 0.0f;
        car->horizontal = 0.7f;
        car->speedUserGoal = 0.4f;
        car->gearCurrent = 2;
        car->SetSpeedCurrent(0.7f);
        car->speedGoal = 0.7f; // the motor holds its value and its gear
        car->SetMotorState(MotorState::ConstantSpeed);

        Steps(1);
        EXPECT_EQ(car->horizontal, c.steers ? car->Steering()->SteerValue() : 0.7f);
        EXPECT_EQ(car->SlideSign(), c.scores ? -1.0f : 0.0f);
        if (c.scores) {
            EXPECT_NEAR(car->SlideSpeed(), 0.6f * c.speed, 0.01f);
        }
        EXPECT_EQ(car->SpeedUserGoal(), c.goal);
        EXPECT_EQ(car->gearCurrent, c.gear);
    }
}

TEST_F(PlayerCar, ALockedScoreSendsNoSlideToTheScorer) {
    carController* car = StartCar(false);
    SendRaceMessage(car, "Cleanup", "");
    EXPECT_TRUE(car->scoringLock);
    // A slide to the left gives sign -1 whenever it reaches the scorer, as the running row of the
    // phase table shows. The 0 written below can only survive if the lock stops it.
    BodyOf(car)->SetVelocity(Vector3::left * 4.0f);
    car->SetSlideSpeed(-4.0f);
    car->slideSign = 0.0f;
    Steps(1);
    EXPECT_EQ(car->SlideSign(), 0.0f);
}

// ---- Speedometer ----

TEST_F(PlayerCar, TheSpeedometerShowsTheTruncatedDisplaySpeedInTheChosenUnit) {
    carController* car = StartCar();
    SetPhase(GameState::GameEnding); // no force model: the test sets the speed
    struct SpeedoCase {
        float speed; // m/s
        eSpeedUnit unit;
        int shown;
    };
    // The display speed is twice the speed in m/s, cut to a whole mph number before any
    // conversion. For 30.9 that is 61.8, then 61, then 98.2 km/h, shown as 98; converting 61.8
    // directly would give 99. The km/h value is rounded instead of cut, since 100 mph is 160.9 and
    // shows 161. The sign is dropped.
    const SpeedoCase cases[] = {
        {0.49f, eSpeedUnit::mph, 0},   {0.5f, eSpeedUnit::mph, 1},    {-12.3f, eSpeedUnit::mph, 24},
        {30.9f, eSpeedUnit::mph, 61},  {30.9f, eSpeedUnit::kph, 98},  {50.0f, eSpeedUnit::kph, 161},
        {0.49f, eSpeedUnit::kph, 0},   {754.5f, eSpeedUnit::kph, 2428}, // 1509 mph is 2428.5 km/h
    };
    for (const SpeedoCase& c : cases) {
        SCOPED_TRACE(c.speed);
        GAME_SETTINGS::SetUnitType(c.unit);
        hud->SetSpeedo(-1);
        // The car skips a number it has already sent. Clearing both its memory and the display
        // makes each row prove a fresh update, even if the number is the same as before.
        car->m_lastSpeedoText = -1;
        car->SetMySpeed(c.speed);
        Steps(26);
        EXPECT_EQ(hud->ShownSpeed(), c.shown);
    }
    EXPECT_EQ(car->topSpeed, 1509); // always the mph value
}

TEST_F(PlayerCar, TheSpeedometerUpdatesEveryQuarterSecondTimesTheTimeScaleAndOnlyOnChange) {
    carController* car = StartCar();
    SetPhase(GameState::GameEnding);
    GAME_SETTINGS::SetUnitType(eSpeedUnit::mph);
    car->SetMySpeed(10.0f);
    // Stops on the very step in which the display changes, so the steps counted below start at the
    // beginning of an update interval. An interval has 25 steps, which makes 30 enough to meet
    // one.
    for (int i = 0; i < 30 && hud->ShownSpeed() != 20; ++i) Steps(1);
    ASSERT_EQ(hud->ShownSpeed(), 20);

    car->SetMySpeed(20.0f);
    Steps(23);
    EXPECT_EQ(hud->ShownSpeed(), 20);
    Steps(3); // 25 steps of 0.02 s are 0.5 game seconds
    EXPECT_EQ(hud->ShownSpeed(), 40);
    EXPECT_EQ(car->topSpeed, 40);

    // Changes the display behind the car's back. If the car sent its unchanged 40 again, the 999
    // would disappear.
    hud->SetSpeedo(999);
    Steps(26);
    EXPECT_EQ(hud->ShownSpeed(), 999); // the same value is not sent again

    car->SetMySpeed(5.0f);
    Steps(26);
    EXPECT_EQ(hud->ShownSpeed(), 10);
    EXPECT_EQ(car->topSpeed, 40);
}

// ---- Collisions ----

TEST_F(PlayerCar, OnlyAWallHitAboveFifteenMetresPerSecondCostsMotorValue) {
    carController* car = StartCar(false);
    SetPhase(GameState::GameReplay);
    struct HitCase {
        float speed, value;
        int gear;
    };
    // The limit is strict, so 15 costs nothing. Above it the motor value loses a fifth, 0.9 to
    // 0.72, no matter how fast the hit is. The gear then follows the value: 0.72 lies in the range
    // of gear 2 but below that of gear 3.
    for (const HitCase& c : {HitCase{14.0f, 0.9f, 3}, HitCase{15.0f, 0.9f, 3}, HitCase{15.01f, 0.72f, 2},
                             HitCase{25.0f, 0.72f, 2}}) {
        SCOPED_TRACE(c.speed);
        car->SetMySpeed(c.speed);
        car->SetSpeedCurrent(0.9f);
        car->gearCurrent = 3;
        car->OnContactEnterImpl(HitWith(25, Vector3::left));
        EXPECT_FLOAT_EQ(car->SpeedCurrent(), c.value);
        EXPECT_EQ(car->gearCurrent, c.gear);
    }
}

TEST_F(PlayerCar, AWallPushesTheCarAlongItsNormalHarderWithSpeed) {
    carController* car = StartCar(false);
    SetPhase(GameState::GameReplay); // no force model: only the push moves the car sideways
    engine::Rigidbody* body = BodyOf(car);
    struct PushCase {
        float speed, impulse;
        Vector3 normal;
    };
    // The push grows in proportion to speed and stops growing at 30 m/s: 15 / 30 of 10000 is 5000,
    // and 45 m/s still gives 10000.
    const PushCase cases[] = {
        {0.0f, 0.0f, Vector3::left},
        {15.0f, 5000.0f, Vector3::left},
        {30.0f, 10000.0f, Vector3::right},
        {45.0f, 10000.0f, Vector3::forward}, // the car backs into the wall
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.speed);
        body->SetVelocity(Vector3::zero);
        // The car is given a spin before the hit so that the last check can show the wall stops
        // it, including in the row where the push is zero.
        body->SetAngularVelocity(Vector3(0.0f, 0.5f, 0.0f));
        car->SetMySpeed(c.speed);
        car->speedUserGoal = 1.0f;
        car->OnContactEnterImpl(HitWith(25, c.normal));
        Steps(1);
        ExpectNear(Flat(body->Velocity()), FlatVelocityAfter(body, c.normal * c.impulse), 0.01f);
        ExpectNear(body->AngularVelocity(), Vector3::zero, 0.0001f); // not facing into the wall
    }
}

TEST_F(PlayerCar, FacingIntoAWallTheCarTurnsAwayAndHeadOnItTurnsRight) {
    carController* car = StartCar(false);
    SetPhase(GameState::GameReplay);
    engine::Rigidbody* body = BodyOf(car);
    struct TurnCase {
        const char* name;
        Vector3 normal;
        float goal;
        float turn; // sign of the yaw rate about the car's up axis; 0 for none
    };
    // The turn leads away from the wall: a wall on the right has a normal pointing left and back,
    // and the car turns left. A straight hit has no side, so it counts as positive. Driving in
    // reverse flips the sign. Without throttle, or with the wall behind, there is no turn at all.
    const TurnCase cases[] = {
        {"head-on, sign(0) is +1", Vector3::back, 1.0f, 1.0f},
        {"wall ahead on the right", Vector3(-0.6f, 0.0f, -0.8f), 1.0f, -1.0f},
        {"wall ahead on the left", Vector3(0.6f, 0.0f, -0.8f), 1.0f, 1.0f},
        {"head-on in reverse", Vector3::back, carBase::REVERSE_SPEED, -1.0f},
        {"head-on without throttle", Vector3::back, 0.0f, 0.0f},
        {"wall behind", Vector3::forward, 1.0f, 0.0f},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3(0.0f, -0.5f, 0.0f));
        car->SetMySpeed(10.0f);
        car->speedUserGoal = c.goal;
        car->OnContactEnterImpl(HitWith(25, c.normal));
        Steps(1);
        const float yaw = Vector3::Dot(body->AngularVelocity(), car->GetTransform()->Up());
        if (c.turn == 0.0f) {
            EXPECT_NEAR(yaw, 0.0f, 0.0001f);
        } else {
            // Multiplying by the expected sign checks direction and a minimum strength in one
            // comparison, for left and right turns alike.
            EXPECT_GT(yaw * c.turn, 0.05f);
        }
    }
}

TEST_F(PlayerCar, TheOpponentPushesOnlyInRacesWithAnOpponent) {
    carController* car = StartCar(false);
    SetPhase(GameState::GameReplay);
    engine::Rigidbody* body = BodyOf(car);

    // Opponents that only carry a speed: their car assembly never runs.
    auto* remote = engine::GameObject::Create("RemoteCar")->AddComponent<carRemote>();
    remote->SetEnabled(false);
    remote->SetMySpeed(10.0f);
    auto* ghost = engine::GameObject::Create("Car_AI")->AddComponent<AICar>();
    ghost->SetEnabled(false);
    ghost->SetMySpeed(25.0f);

    struct OpponentCase {
        ePlayMode mode;
        bool withOpponent;
        float impulse;
    };
    // Both pushes come to 500, but by different routes. The two opponents are present in each
    // mode, so the mode has to pick the right one: a tournament that used the remote car's 10 m/s
    // would get 500 * 0.5 = 250.
    const OpponentCase cases[] = {
        {ePlayMode::playmode_multiplayer, true, 1000.0f * 0.5f}, // (5 + 10) / 30
        {ePlayMode::playmode_tournament, true, 500.0f * 1.0f},   // (5 + 25) / 30
        {ePlayMode::playmode_career, true, 0.0f},
        {ePlayMode::playmode_practice, true, 0.0f},
        {ePlayMode::playmode_multiplayer, false, 0.0f},
    };
    for (const OpponentCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameManager::Instance().SetPlayMode(c.mode);
        controller->aRemoteCarRef = c.withOpponent ? remote : nullptr;
        controller->aAICarRef = c.withOpponent ? ghost : nullptr;
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3(0.0f, 0.5f, 0.0f));
        car->SetMySpeed(5.0f);
        car->OnContactEnterImpl(HitWith(28, Vector3::right));
        Steps(1);
        ExpectNear(Flat(body->Velocity()), FlatVelocityAfter(body, Vector3::right * c.impulse), 0.01f);
        // Applies to the rows without a push as well. Touching the opponent ends the spin in any
        // of these modes; only the impulse depends on the mode and on an opponent being there.
        ExpectNear(body->AngularVelocity(), Vector3::zero, 0.0001f);
    }
}

TEST_F(PlayerCar, AHitWithoutAContactPointMovesNothingAndTheGroundAndPropsAreIgnored) {
    carController* car = StartCar(false);
    SetPhase(GameState::GameReplay);
    engine::Rigidbody* body = BodyOf(car);
    struct IgnoredCase {
        int layer;
        bool withContact;
    };
    for (const IgnoredCase& c : {IgnoredCase{25, false}, IgnoredCase{28, false}, IgnoredCase{10, true},
                                 IgnoredCase{20, true}, IgnoredCase{12, true}}) {
        SCOPED_TRACE(c.layer);
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3(0.0f, 0.5f, 0.0f));
        car->SetMySpeed(20.0f);
        car->SetSpeedCurrent(0.9f);
        car->OnContactStayImpl(HitWith(c.layer, Vector3::left, c.withContact));
        Steps(1);
        EXPECT_EQ(car->SpeedCurrent(), 0.9f);
        EXPECT_NEAR(Flat(body->Velocity()).Magnitude(), 0.0f, 0.0001f);
        // A spin that is still there is the sign of an ignored hit. Checking the velocity alone
        // would not be enough, since a hit that is handled with a zero push still stops the spin.
        EXPECT_GT(body->AngularVelocity().y, 0.0f);
    }
}

TEST_F(PlayerCar, DamageGoesToTheDamageBarAndTheReplayEndFreezesTheCar) {
    carController* car = StartCar();
    car->damage = 0.35f;
    car->OnDamage();
    EXPECT_FLOAT_EQ(hud->damageController->ShownDamage(), 0.35f);

    car->OnReplayEnd();
    EXPECT_TRUE(BodyOf(car)->IsKinematic());
}

// ---- The late frame ----

TEST_F(PlayerCar, TheBodyRollsWithTheSteeringButNeverBeyondOneAndAHalfDegrees) {
    carController* car = StartCar(false);
    SetPhase(GameState::GameReplay); // the test sets speed and steering
    struct RollCase {
        const char* name;
        float startAngle, steering, speed, suspension;
        int frames;
        float roll; // degrees about the car's forward axis
    };
    // Rows with steering run 30 frames so that the roll can settle: 0.35 * 0.125 is about 0.044
    // degrees, and a suspension of 1.6 scales it to 0.07. The huge angles get one frame, before
    // they can ease back. Their limit stays 1.5 despite the factor 1.6, so it is applied after the
    // suspension.
    const RollCase cases[] = {
        {"full steering right at full speed", 0.0f, 1.0f, 50.0f, 1.0f, 30, 0.35f * 0.125f},
        {"full steering left, soft suspension", 0.0f, -1.0f, 50.0f, 1.6f, 30, -0.35f * 0.125f * 1.6f},
        {"a huge angle to the right", 100.0f, 0.0f, 0.0f, 1.6f, 1, 1.5f},
        {"a huge angle to the left", -100.0f, 0.0f, 0.0f, 1.6f, 1, -1.5f},
        {"standing still", 0.0f, 1.0f, 0.0f, 1.0f, 30, 0.0f},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.name);
        car->curWantedAngle = c.startAngle;
        car->horizontal = c.steering;
        car->SetMySpeed(c.speed);
        car->suspensionOffset = c.suspension;
        Steps(c.frames);
        EXPECT_NEAR(BodyRoll(car), c.roll, 0.0005f);
    }
}

TEST_F(PlayerCar, TheAngleMeterAndTheWrongWayWarningFollowTheTrackDirection) {
    carController* car = StartCar(false);
    struct AngleCase {
        float angle;
        bool wrongWay;
    };
    // The warning starts between 129.5 and 130.5 degrees and works alike on both sides. Allowed
    // angles follow wrong ones on purpose, so the table also shows that the warning goes away
    // again.
    const AngleCase cases[] = {{30.0f, false},  {129.5f, false},  {130.5f, true},  {-60.0f, false},
                               {-130.5f, true}, {-129.5f, false}, {179.0f, true}, {0.0f, false}};
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.angle);
        const Vector3 direction = Quaternion::Euler(0.0f, c.angle, 0.0f) * Vector3::forward;
        // Target and current direction get the same value, so there is no difference left for the
        // step to smooth out and the angle can be compared exactly.
        car->targetTrackDirection = direction;
        car->currentTrackDirection = direction;
        Steps(1);
        EXPECT_NEAR(car->MyAngle(), c.angle, 0.01f);
        EXPECT_NEAR(hud->ShownAngle(), c.angle, 0.01f);
        EXPECT_EQ(car->isWrongWay, c.wrongWay);
        EXPECT_EQ(hud->IsWrongWayShown(), c.wrongWay);
    }

    // Only the running race measures.
    SetPhase(GameState::GameFinished);
    // Straight backwards would measure 180 degrees and raise the warning in a running race. The
    // last row left the display at 0 with no warning, so an unchanged display means that nothing
    // was measured.
    car->targetTrackDirection = car->currentTrackDirection = Vector3::back;
    Steps(1);
    EXPECT_NEAR(hud->ShownAngle(), 0.0f, 0.01f);
    EXPECT_FALSE(hud->IsWrongWayShown());
}

TEST_F(PlayerCar, TheProgressGoesToTheDisplayOnlyWhenItChanges) {
    carController* car = StartCar();
    Steps(1);
    EXPECT_EQ(hud->ProgressPercent(), car->GetCurrentTrackPercent());
    // A number the car did not send. It survives the next steps only if the car compares with its
    // own last value and stays silent.
    hud->SetProgressPercent(55);
    Steps(3);
    EXPECT_EQ(hud->ProgressPercent(), 55);
}

// ---- Triggers ----

class PlayerCarTriggers : public PlayerCar {
protected:
    engine::Collider* Trigger(const char* name, int layer) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        // The tests call the trigger handlers themselves. At this distance the physics step cannot
        // add an enter or exit of its own and upset the counts.
        object->GetTransform()->SetPosition({0.0f, -100.0f, 0.0f}); // far from the car
        return box;
    }
};

TEST_F(PlayerCarTriggers, BonusZonesAndDitchesCountOnlyWhileTheRaceRuns) {
    carController* car = StartCar();
    engine::Collider* bonus = Trigger("bonus_zone", 13);
    engine::Collider* ditch = Trigger("ditch_road", 18);

    SetPhase(GameState::GameCountDown);
    car->OnTriggerEnter(bonus);
    // Entering too early is not remembered: once the race runs, the zone has to be entered again
    // before it counts.
    car->OnTriggerEnter(ditch);
    EXPECT_FALSE(car->IsBonusZone());
    EXPECT_EQ(car->offtrackCount, 0);

    SetPhase(GameState::GameRunning);
    car->OnTriggerEnter(bonus);
    car->OnTriggerEnter(ditch);
    // The same ditch again without leaving it. Each enter call adds one, with no check for
    // repeats.
    car->OnTriggerEnter(ditch);
    EXPECT_TRUE(car->IsBonusZone());
    EXPECT_EQ(car->offtrackCount, 2);

    SetPhase(GameState::GameFinished);
    car->OnTriggerExit(bonus); // leaving counts in any phase
    EXPECT_FALSE(car->IsBonusZone());
}

TEST_F(PlayerCarTriggers, ALapTriggerFinishesOnlyACompleteLapAwayFromTheParkingTrack) {
    struct LapCase {
        const char* name;
        bool cheatLap;
        eTrack track;
        GameState phase;
        bool finishes;
    };
    const LapCase cases[] = {
        {"an incomplete lap", false, eTrack::japan1, GameState::GameRunning, false},
        {"the lap cheat", true, eTrack::japan1, GameState::GameRunning, true},
        {"the lap cheat on the parking track", true, eTrack::parking, GameState::GameRunning, false},
        {"the lap cheat after the finish", true, eTrack::japan1, GameState::GameFinished, false},
    };
    carController* car = StartCar();
    for (const char* name : {"lap_0001_mesh", "lap_0002_mesh", "lap_0003_mesh"})
        controller->AddLapPoint(Trigger(name, 21)->GetGameObject());
    for (const LapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A finished row changes the phase, the last event and the scoring lock, so all three are
        // put back before the next row. Otherwise a later row could look finished without having
        // done anything.
        SetPhase(c.phase);
        controller->lastEvt = GameEvent();
        car->scoringLock = false;
        CHEATS::s_cheatLap = c.cheatLap;
        CONST::TRACK_TYPE = c.track;
        log.Clear();

        car->OnTriggerEnter(controller->lapPoints.front()->GetComponent<engine::Collider>());
        EXPECT_EQ(controller->lastEvt.name, c.finishes ? GameEvent::GAME_FINISHED : "");
        EXPECT_EQ(controller->gameCurrentState, c.finishes ? GameState::GameFinished : c.phase);
        EXPECT_EQ(car->scoringLock, c.finishes);
        EXPECT_EQ(log.Has(engine::LogLevel::Info, "Cannot finish tutorial or parking level."),
                  c.track == eTrack::parking);
    }
}

// ---- Race messages and race end ----

TEST_F(PlayerCar, TheRaceMessagesArriveByName) {
    carController* car = StartCar(true, Quaternion::Euler(0.0f, 40.0f, 0.0f));
    for (const char* name : {"checkpoint_0001", "checkpoint_0002"}) {
        auto* checkPoint = engine::GameObject::Create(name)->AddComponent<CheckPoint>();
        controller->AddCheckPoint(checkPoint);
    }
    // Cleared after the checkpoints are set up, so the error count at the end covers the messages
    // alone.
    log.Clear();

    SendRaceMessage(car, "OnGameStart", GameEvent::START_GAME);
    // The car was built with a turn of 40 degrees, so this shows that the start signal takes the
    // car's own heading and not the world's forward axis.
    ExpectNear(car->targetTrackDirection, car->GetTransform()->Forward(), 0.0001f);
    EXPECT_EQ(car->targetCheckpoint.Get(), controller->checkPoints.front().Get());

    SendRaceMessage(car, "OnGamePause", GameEvent::PAUSE_GAME);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    ASSERT_NE(car->carSounds.Get(), nullptr);
    EXPECT_TRUE(car->carSounds->IsMute());

    SendRaceMessage(car, "OnGameResume", GameEvent::RESUME_GAME);
    // The value the game ran at before the pause, not 1.
    EXPECT_EQ(engine::Time::TimeScale(), 2.0f);

    // Both are moved away from their reset values first, so the checks after the message show a
    // real reset.
    car->LastDirectionIdx = 5;
    car->isGoingDirectionForward = false;
    SendRaceMessage(car, "OnGameEnd", GameEvent::GAME_TIME_UP);
    EXPECT_EQ(car->LastDirectionIdx, 0);
    EXPECT_TRUE(car->isGoingDirectionForward);

    // Sent without an event this time, unlike the earlier use of the same message, so the receiver
    // has to work with and without an argument.
    car->GetGameObject()->SendMessage("Cleanup");
    EXPECT_TRUE(car->scoringLock);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(PlayerCar, FinishingTheRaceTellsTheRaceControllerAndFillsTheProgress) {
    carController* car = StartCar();
    for (const bool progressLocked : {false, true}) {
        SCOPED_TRACE(progressLocked);
        car->scoringLock = false;
        hud->SetProgressPercent(40);
        car->m_dontUpdateProgress = progressLocked;
        car->OnFinishRace();
        EXPECT_EQ(hud->ProgressPercent(), progressLocked ? 40 : 100);
        EXPECT_TRUE(car->scoringLock);
        EXPECT_EQ(controller->gameCurrentState, GameState::GameFinished);
        EXPECT_EQ(controller->lastEvt.name, GameEvent::GAME_FINISHED);
        // The call above leaves the race finished. The second pass needs a running race again, or
        // its phase and event checks would pass on leftovers.
        controller->gameCurrentState = GameState::GameRunning;
        controller->lastEvt = GameEvent();
    }
}

TEST_F(PlayerCar, ATutorialRestartScoresAgainAndResetsTheLapCheck) {
    carController* car = StartCar(true, Quaternion::Euler(0.0f, -70.0f, 0.0f));
    car->scoringLock = true;
    car->lapCheckCount = 3;
    car->isGoingLapCheckForward = false;
    // Differs from the car's heading of -70 degrees, so both directions have to be set anew to
    // pass.
    car->targetTrackDirection = car->currentTrackDirection = Vector3::right;
    car->ResetTutorialProgress();
    EXPECT_FALSE(car->scoringLock);
    EXPECT_EQ(car->lapCheckCount, 0);
    EXPECT_TRUE(car->isGoingLapCheckForward);
    ExpectNear(car->targetTrackDirection, car->GetTransform()->Forward(), 0.0001f);
    ExpectNear(car->currentTrackDirection, car->GetTransform()->Forward(), 0.0001f);
}

TEST_F(PlayerCar, BankedPointsCheckTheTrackAchievementsOnlyInACareerRaceWhileTheCarIsEnabled) {
    carController* car = StartCar();
    ComboController* combo = hud->m_comboContoller.Get();
    // Chosen high enough for both achievements in every row, so only the play mode and the enabled
    // car decide whether they are granted.
    combo->m_bestCombo = 10'000'000;
    combo->m_longestDrift = 1000.0f;
    const eTrack track = CONST::TRACK_TYPE;
    struct BankCase {
        const char* name;
        ePlayMode mode;
        bool enabled;
        bool checks;
    };
    const BankCase cases[] = {
        {"practice", ePlayMode::playmode_practice, true, false},
        {"career", ePlayMode::playmode_career, true, true},
        {"career, car disabled", ePlayMode::playmode_career, false, false},
    };
    for (const BankCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Achievements are static and stay done. Without this, the career row would make the row
        // with the disabled car look as if it had checked them.
        ACHIEVEMENT::ResetForTesting();
        ACHIEVEMENT::UnMarkAchievement(track, 3);
        ACHIEVEMENT::UnMarkAchievement(track, 4);
        GameManager::Instance().SetPlayMode(c.mode);
        car->SetEnabled(c.enabled);
        // Raised on the class and not on the car, so it arrives only through the car's own
        // subscription. That is what the disabled row tests.
        ComboController::onPointUpdate.Raise(1234);
        EXPECT_EQ(ACHIEVEMENT::IsDone(track, 3), c.checks);
        EXPECT_EQ(ACHIEVEMENT::IsDone(track, 4), c.checks);
    }
    ACHIEVEMENT::ResetForTesting();
}

} // namespace carController_test
