#include "vehicle/driving/carBumper.h"

#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace carBumper_test {

using drift::testing::PlayerCarTest;
using engine::Quaternion;
using engine::Vector3;

// The bumpers of the player car built from the committed templates (the desktop class has
// dynamic bumpers). The race phase is one in which the car's physics step does not run, so
// the speed and slide a test gives the car stay as given.
class CarBumperTest : public PlayerCarTest {
protected:
    void SetUp() override {
        PlayerCarTest::SetUp();
        BuildCar();
    }

    /// A clean runtime with a new car, for the next row of a table.
    void BuildCar() {
        engine::Runtime::Get().Reset();
        CarData::ResetForTesting();
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Time::SetTimeScale(2.0f);
        MakeRace(GameState::GameEnding);
        MakeGround();
        car = MakeCar();
        ASSERT_NE(car, nullptr);
        car->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        Steps(1);
        front = car->frontBumper.Get();
        rear = car->rearBumper.Get();
        ASSERT_NE(front, nullptr);
        ASSERT_NE(rear, nullptr);
        log.Clear();
    }

    /// A hit of `strength` (relative speed, m/s) at the bumper's end of the car, on its left
    /// or right side.
    void Hit(carBumper* bumper, float strength, bool left) const {
        const engine::Transform* t = car->GetTransform();
        engine::Collision collision;
        collision.relativeVelocity = Vector3(0.0f, 0.0f, strength);
        engine::ContactPoint contact;
        contact.point = t->Position() + t->Right() * (left ? -0.6f : 0.6f) +
                        t->Forward() * (bumper == front ? 2.0f : -2.0f);
        collision.contacts.push_back(contact);
        bumper->OnCollision(collision);
    }

    /// Loose on the left end (the mesh hangs from the right hinge) by hits.
    void Loosen(carBumper* bumper) {
        for (int i = 0; i < 3; ++i) Hit(bumper, 15.0f, true);
        Steps(1);
        ASSERT_EQ(bumper->State(), eBumperState::DamagedLeft);
    }

    /// The car moves at `speed` and slides at `slide` (m/s) until told otherwise.
    void Drive(float speed, float slide) const {
        car->SetMySpeed(speed);
        car->SetSlideSpeed(slide);
    }

    carController* car = nullptr;
    carBumper* front = nullptr;
    carBumper* rear = nullptr;
};

// ---- Hits ----

TEST_F(CarBumperTest, HitsAddUpPerEndUntilThatEndComesLoose) {
    // Two front hits of 15 on the left end (30) keep it intact; a third of 7.5 loosens it.
    Hit(front, 15.0f, true);
    Hit(front, 15.0f, true);
    Steps(3);
    EXPECT_EQ(front->State(), eBumperState::None);
    EXPECT_FLOAT_EQ(front->m_leftDamage, 30.0f);
    Hit(front, 3.0f, true); // a soft hit counts as the least hit, 7.5
    Steps(1);
    EXPECT_EQ(front->State(), eBumperState::DamagedLeft);
    EXPECT_TRUE(front->m_isLeftDamaged);
    EXPECT_EQ(front->GetBumperMesh()->GetTransform()->GetParent(), front->GetRightNode()) << "the right end holds";
    EXPECT_EQ(front->GetDamagedNode(), front->GetRightNode());
    EXPECT_FLOAT_EQ(front->m_damageToMax, 37.5f);
    EXPECT_FLOAT_EQ(front->gravitySpring, -6.5f);

    // Hits keep adding in every state, however hard (at most 15 each).
    for (const eBumperState state : {eBumperState::DamagedLeft, eBumperState::DamagedRight, eBumperState::BrokenDelay,
                                     eBumperState::Broken}) {
        SCOPED_TRACE(static_cast<int>(state));
        front->SetState(state);
        const float left = front->m_leftDamage, right = front->m_rightDamage, toMax = front->m_damageToMax;
        Hit(front, 40.0f, false);
        Hit(front, 9.0f, true);
        EXPECT_FLOAT_EQ(front->m_rightDamage - right, 15.0f);
        EXPECT_FLOAT_EQ(front->m_leftDamage - left, 9.0f);
        EXPECT_FLOAT_EQ(front->m_damageToMax - toMax, 24.0f);
    }
}

TEST_F(CarBumperTest, TheRearLoosensAbove25AndWhenBothEndsAreOverTheLeftWins) {
    struct EndCase {
        float left, right;
        eBumperState state;
    };
    const EndCase cases[] = {
        {25.0f, 25.0f, eBumperState::None},
        {25.5f, 0.0f, eBumperState::DamagedLeft},
        {0.0f, 25.5f, eBumperState::DamagedRight},
        {26.0f, 40.0f, eBumperState::DamagedLeft},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " / " + std::to_string(c.right));
        rear->SetState(eBumperState::None);
        rear->m_leftDamage = c.left;
        rear->m_rightDamage = c.right;
        Steps(1);
        EXPECT_EQ(rear->State(), c.state);
        if (c.state == eBumperState::DamagedRight) {
            EXPECT_EQ(rear->GetBumperMesh()->GetTransform()->GetParent(), rear->GetLeftNode());
            EXPECT_FLOAT_EQ(rear->m_damageToMax, c.right);
        }
    }
    EXPECT_EQ(front->State(), eBumperState::None) << "the front's threshold is 30";
}

// ---- The spring ----

TEST_F(CarBumperTest, ALooseBumperSettlesAtThreeAndAQuarterWhileTheCarIsParked) {
    Loosen(front);
    Drive(0.0f, 0.0f);
    Steps(1200);
    EXPECT_NEAR(front->curPos, 3.25f, 0.02f);
    EXPECT_NEAR(front->vel, 0.0f, 0.5f);
    // The right hinge holds the mesh turned about its own forward axis by curPos / 100 rad.
    const engine::Transform* hinge = front->GetRightNode();
    float angle = 0.0f;
    Vector3 axis;
    (Quaternion::Inverse(front->GetTransform()->Rotation()) * hinge->Rotation()).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, front->curPos / 100.0f * 57.29578f, 0.01f);
    EXPECT_NEAR(axis.z, 1.0f, 1e-3f) << "the left end hangs: the forward axis";

    // At full speed and full slide the drive holds the swing at its limit.
    Drive(40.0f, -40.0f); // a slide to the left gives no drive
    Steps(300);
    EXPECT_NEAR(front->curPos, 3.25f, 0.05f);
    Drive(40.0f, 40.0f);
    Steps(300);
    EXPECT_FLOAT_EQ(front->curPos, 8.0f);
}

TEST_F(CarBumperTest, TheFallNeedsEveryConditionStrictlyAndNeverComesAtASlideOfTwentyOrLess) {
    struct FallCase {
        const char* name;
        bool isRear;
        float damageToMax, speed, slide;
        bool falls;
    };
    const FallCase cases[] = {
        {"front over every limit", false, 91.0f, 20.0f, 25.0f, true},
        {"front damage at 90", false, 90.0f, 30.0f, 30.0f, false},
        {"slide at 20", false, 200.0f, 30.0f, 20.0f, false},
        {"parked", false, 200.0f, 0.0f, 0.0f, false},
        {"display speed at 30", false, 200.0f, 15.0f, 30.0f, false},
        {"rear over every limit", true, 56.0f, 20.0f, 25.0f, true},
        {"rear damage at 55", true, 55.0f, 30.0f, 30.0f, false},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildCar();
        carBumper* bumper = c.isRear ? rear : front;
        Loosen(bumper);
        bumper->m_damageToMax = c.damageToMax;
        Drive(c.speed, c.slide);
        bool fastSpring = false;
        for (int frame = 0; frame < 200 && bumper->State() == eBumperState::DamagedLeft; ++frame) {
            Steps(1);
            fastSpring = fastSpring || std::fabs(bumper->vel) > 30.0f;
        }
        EXPECT_EQ(bumper->State(), c.falls ? eBumperState::BrokenDelay : eBumperState::DamagedLeft);
        if (c.falls) {
            EXPECT_TRUE(fastSpring) << "the spring passed 30 first";
        }
    }
}

// ---- Falling off ----

TEST_F(CarBumperTest, FallenBumpersComeOneAtATimeAndTumbleAsBodiesOfTheirOwn) {
    carBumper::m_lastBrokenTime = -100.0f; // no bumper has fallen for long
    Loosen(front);
    Loosen(rear);
    const Vector3 frontPlace = front->GetTransform()->Position();
    // Both pass the fall check in the same frame.
    front->SetState(eBumperState::BrokenDelay);
    rear->SetState(eBumperState::BrokenDelay);
    const float ready = engine::Time::GameTime();
    float frontFell = -1.0f, rearFell = -1.0f;
    for (int step = 0; step < 1200 && rearFell < 0.0f; ++step) {
        if (frontFell < 0.0f && front->State() == eBumperState::Broken) {
            frontFell = engine::Time::GameTime();
            // Detached where it was: a top-level object with a body of its own.
            EXPECT_EQ(front->GetTransform()->GetParent(), nullptr);
            EXPECT_LT((front->GetTransform()->Position() - frontPlace).Magnitude(), 0.05f);
            const auto* body = front->GetComponent<engine::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_FLOAT_EQ(body->Mass(), 4.0f);
            EXPECT_FLOAT_EQ(body->Drag(), 1.0f);
            EXPECT_FLOAT_EQ(body->AngularDrag(), 1.0f);
            EXPECT_TRUE(body->UseGravity());
            EXPECT_EQ(body->Interpolation(), engine::RigidbodyInterpolation::Interpolate);
            const engine::GameObject* mesh = front->GetBumperMesh();
            EXPECT_EQ(mesh->GetLayer(), 27);
            EXPECT_NE(mesh->GetComponent<engine::BoxCollider>(), nullptr);
        }
        if (rear->State() == eBumperState::Broken) rearFell = engine::Time::GameTime();
        Steps(1);
    }
    // One second of delay times the time scale, then four times the time scale after the first.
    EXPECT_NEAR(frontFell - ready, 2.0f, 0.03f);
    EXPECT_NEAR(rearFell - frontFell, 8.0f, 0.03f);
    EXPECT_FLOAT_EQ(carBumper::m_lastBrokenTime, rearFell);

    // Beyond 15 units from the car the mesh joins the loose props.
    const engine::GameObject* mesh = front->GetBumperMesh();
    EXPECT_EQ(mesh->GetLayer(), 27);
    car->GetTransform()->SetPosition(front->GetTransform()->Position() + Vector3(15.5f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_EQ(mesh->GetLayer(), 20);
}

TEST_F(CarBumperTest, AResetRestoresAFallenBumperIntactAndAReplayedNoneALooseOne) {
    carBumper::m_lastBrokenTime = -100.0f;
    engine::Transform* mesh = front->GetBumperMesh()->GetTransform();
    const Vector3 rest = mesh->LocalPosition();
    Loosen(front);
    front->SetState(eBumperState::BrokenDelay);
    Steps(250);
    ASSERT_EQ(front->State(), eBumperState::Broken);

    car->ResetEffects();
    EXPECT_EQ(front->State(), eBumperState::None);
    EXPECT_EQ(front->GetTransform()->GetParent(), car->Body());
    EXPECT_EQ(front->GetTransform()->LocalPosition(), Vector3::zero);
    EXPECT_EQ(mesh->GetParent(), front->GetTransform());
    EXPECT_EQ(mesh->LocalPosition(), rest);
    EXPECT_EQ(mesh->LocalRotation(), Quaternion::identity);
    EXPECT_EQ(front->GetRightNode()->LocalRotation(), Quaternion::identity);
    EXPECT_EQ(front->GetDamagedNode(), nullptr);
    EXPECT_FLOAT_EQ(front->m_leftDamage + front->m_rightDamage + front->m_damageToMax, 0.0f);
    Steps(1); // the body and the box go at the end of the frame
    EXPECT_EQ(front->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(front->GetBumperMesh()->GetComponent<engine::BoxCollider>(), nullptr);

    // The replay restores None on a loose bumper: back in place with no damage.
    Loosen(rear);
    Steps(20);
    rear->SetState(eBumperState::None);
    EXPECT_EQ(rear->GetBumperMesh()->GetTransform()->GetParent(), rear->GetTransform());
    EXPECT_EQ(rear->GetLeftNode()->LocalRotation(), Quaternion::identity);
    EXPECT_FLOAT_EQ(rear->m_leftDamage, 0.0f);
    Steps(3);
    EXPECT_EQ(rear->State(), eBumperState::None);
}

// ---- Bad states and incomplete bumpers ----

TEST_F(CarBumperTest, AStateOutsideTheStatesRunsTheCurrentEnterStepAgain) {
    Loosen(front);
    Drive(30.0f, 30.0f);
    Steps(5);
    ASSERT_NE(front->vel, 0.0f);
    for (const int bad : {5, -1}) {
        SCOPED_TRACE(bad);
        log.Clear();
        front->vel = 12.0f;
        front->SetState(static_cast<eBumperState>(bad));
        EXPECT_EQ(front->State(), eBumperState::DamagedLeft);
        EXPECT_FLOAT_EQ(front->vel, 0.0f) << "the enter step of DamagedLeft ran again";
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                            "carBumper.SetState: state " + std::to_string(bad) +
                                " of FrontBumper is out of range 0..4; keeping state 1 and running its enter step "
                                "again."));
    }
}

TEST_F(CarBumperTest, ABumperWithoutItsMeshOrBothHingesIgnoresHitsAndStateSteps) {
    struct PartCase {
        const char* missing;
    };
    for (const PartCase c : {PartCase{"mesh"}, PartCase{"left hinge"}, PartCase{"right hinge"}}) {
        SCOPED_TRACE(c.missing);
        BuildCar();
        const std::string part = c.missing;
        if (part == "mesh") front->SetBumperMesh(nullptr);
        if (part == "left hinge") front->SetLeftNode(nullptr);
        if (part == "right hinge") front->SetRightNode(nullptr);
        const engine::Transform* holder = front->GetTransform();
        const engine::Transform* mesh = holder->Find("front_bumper_mesh");
        for (int i = 0; i < 4; ++i) Hit(front, 15.0f, true);
        EXPECT_FLOAT_EQ(front->m_leftDamage, 0.0f);
        front->SetState(eBumperState::DamagedLeft);
        EXPECT_EQ(front->State(), eBumperState::DamagedLeft) << "the state is still stored";
        front->SetState(eBumperState::Broken);
        Steps(2);
        EXPECT_EQ(holder->GetParent(), car->Body()) << "nothing falls off";
        EXPECT_EQ(front->GetComponent<engine::Rigidbody>(), nullptr);
        if (mesh) {
            EXPECT_EQ(mesh->GetParent(), holder);
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
    }
}

} // namespace carBumper_test
