#include "TestScene.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace physicstest;

namespace {

// Pushes its body with a constant force in every physics step.
class Pusher : public MonoBehaviour {
    ENGINE_CLASS(Pusher, MonoBehaviour)
public:
    Vector3 force;
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force); }
};

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, ConstantForceWithDragReachesForceOverMassTimesDrag) {
    Rigidbody* rb = BoxBody("car", {0, 1, 0}, {1, 1, 1}, 0, 2000.0f);
    rb->SetDrag(0.3f);
    rb->GetGameObject()->AddComponent<Pusher>()->force = {6000, 0, 0};
    const float terminal = 6000.0f / (2000.0f * 0.3f); // 10 m/s
    float previous = 0;
    for (int i = 0; i < 1500; ++i) { // 30 s, nine time constants
        Step();
        ASSERT_GE(rb->Velocity().x, previous - 1e-4f);
        previous = rb->Velocity().x;
    }
    EXPECT_NEAR(rb->Velocity().x, terminal, terminal * 0.02f);
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, AngularDragKeepsOneEleventhOfTheSpinPerStepAndNeverReverses) {
    Rigidbody* rb = BoxBody("car", {0, 0, 0}, {1, 1, 1});
    rb->SetAngularDrag(500.0f);
    rb->SetMaxAngularVelocity(100.0f);
    rb->SetAngularVelocity({0, 5, 0});
    Step();
    EXPECT_NEAR(rb->AngularVelocity().y, 5.0f / 11.0f, 1e-4f);
    float previous = rb->AngularVelocity().y;
    for (int i = 0; i < 20; ++i) {
        Step();
        EXPECT_GE(rb->AngularVelocity().y, 0.0f);
        EXPECT_LE(rb->AngularVelocity().y, previous);
        previous = rb->AngularVelocity().y;
    }
}

TEST_F(RigidbodyTest, DragActsOnTheStepItDamps) {
    // The pose moves by the damped velocity: 10 m/s with drag 25 moves 10 / 1.5 × 0.02 m.
    Rigidbody* rb = BoxBody("car", {0, 0, 0}, {1, 1, 1});
    rb->SetDrag(25.0f);
    rb->SetVelocity({10, 0, 0});
    Step();
    EXPECT_NEAR(rb->Velocity().x, 10.0f / 1.5f, 1e-4f);
    EXPECT_NEAR(rb->GetTransform()->Position().x, 10.0f / 1.5f * kStep, 1e-5f);
}

TEST_F(RigidbodyTest, NegativeDragCountsAsNone) {
    Rigidbody* rb = BoxBody("car", {0, 0, 0}, {1, 1, 1});
    rb->SetDrag(-3.0f);
    rb->SetAngularDrag(-3.0f);
    rb->SetVelocity({2, 0, 0});
    rb->SetAngularVelocity({0, 1, 0});
    Step(10);
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-5f);
    EXPECT_NEAR(rb->AngularVelocity().y, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAsTheyShould) {
    struct Case {
        ForceMode mode;
        float expected; // velocity after one step, from a push of 10 on 2 kg
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = BoxBody("body", {0, 0, 0}, {1, 1, 1}, 0, 2.0f);
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->Velocity(), Vector3::zero); // applied at the step
        Step();
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Step();
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << "once only";
        Object::DestroyImmediate(rb->GetGameObject());
    }
}

TEST_F(RigidbodyTest, TorqueFollowsTheInertiaOfTheColliders) {
    // A 12 kg box of 1 x 2 x 3 m: I = m / 12 (2² + 3², 1² + 3², 1² + 2²) = (13, 10, 5).
    Rigidbody* rb = BoxBody("box", {0, 0, 0}, {1, 2, 3}, 0, 12.0f);
    const Vector3 inertia = rb->InertiaTensor();
    EXPECT_NEAR(inertia.x, 13.0f, 1e-3f);
    EXPECT_NEAR(inertia.y, 10.0f, 1e-3f);
    EXPECT_NEAR(inertia.z, 5.0f, 1e-3f);
    rb->AddTorque({0, 10, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb->AngularVelocity().y, 1.0f, 1e-4f);
    // A positive turn about up takes forward to right.
    EXPECT_GT((rb->GetTransform()->Rotation() * Vector3::forward).x, 0.0f);
}

TEST_F(RigidbodyTest, RoundShapesHaveTheirSolidInertia) {
    // A sphere of 5 kg and radius 1: 2/5 m r² = 2. A capsule no taller than its diameter is
    // that sphere; a long one spins most easily about its own axis.
    GameObject* ball = Object("ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(1.0f);
    auto* capsuleBall = Object("capsuleBall", {5, 0, 0})->AddComponent<CapsuleCollider>();
    capsuleBall->SetRadius(1.0f);
    capsuleBall->SetHeight(2.0f);
    auto* rod = Object("rod", {10, 0, 0})->AddComponent<CapsuleCollider>();
    rod->SetRadius(0.25f);
    rod->SetHeight(3.0f);
    rod->SetDirection(2);
    for (GameObject* go : {ball, capsuleBall->GetGameObject()}) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(5.0f);
        const Vector3 moments = rb->InertiaTensor();
        EXPECT_NEAR(moments.x, 2.0f, 1e-3f) << go->GetName();
        EXPECT_NEAR(moments.y, 2.0f, 1e-3f) << go->GetName();
        EXPECT_NEAR(moments.z, 2.0f, 1e-3f) << go->GetName();
    }
    auto* rodBody = rod->GetGameObject()->AddComponent<Rigidbody>();
    const Vector3 moments = rodBody->InertiaTensor();
    const Vector3 axis = rodBody->InertiaTensorRotation() * Vector3::forward;
    // Principal axes may come in any order; find the one along the rod.
    const float along = std::fabs(axis.z) > 0.99f ? moments.z : std::min({moments.x, moments.y, moments.z});
    EXPECT_LT(along, 0.1f * std::max({moments.x, moments.y, moments.z}));
    EXPECT_EQ(rodBody->CenterOfMass(), Vector3::zero);
}

TEST_F(RigidbodyTest, ForceAtAPointAddsSpinAboutTheCentreOfMass) {
    Rigidbody* rb = BoxBody("box", {0, 0, 0}, {2, 2, 2}, 0, 6.0f); // I = 4 about every axis
    rb->AddForceAtPosition({0, 0, 4}, {1, 0, 0}, ForceMode::Impulse);
    rb->AddRelativeForce({0, 6, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb->Velocity().z, 4.0f / 6.0f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().y, 1.0f, 1e-4f);
    // r × F = (1, 0, 0) × (0, 0, 4) = (0, -4, 0); ω = I⁻¹ L.
    EXPECT_NEAR(rb->AngularVelocity().y, -1.0f, 1e-4f);
    const Vector3 v = rb->GetPointVelocity(rb->WorldCenterOfMass() + Vector3(0, 0, 1));
    EXPECT_NEAR(v.x, rb->Velocity().x - 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, CentreOfMassComesFromSolidCollidersUnlessSet) {
    Rigidbody* automatic = BoxBody("automatic", {0, 0, 0}, {1, 1, 1});
    Rigidbody* fixed = BoxBody("fixed", {10, 0, 0}, {1, 1, 1});
    fixed->SetCenterOfMass(Vector3::zero);
    for (Rigidbody* rb : {automatic, fixed}) {
        // A second box of the same size 2 m up, and a large trigger that counts for nothing.
        GameObject* child = GameObject::Create("child");
        child->GetTransform()->SetParent(rb->GetTransform(), false);
        child->GetTransform()->SetLocalPosition({0, 2, 0});
        child->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        GameObject* sensor = GameObject::Create("sensor");
        sensor->GetTransform()->SetParent(rb->GetTransform(), false);
        sensor->GetTransform()->SetLocalPosition({0, -5, 0});
        auto* trigger = sensor->AddComponent<BoxCollider>();
        trigger->SetSize({10, 10, 10});
        trigger->SetIsTrigger(true);
    }
    Step();
    EXPECT_EQ(automatic->CenterOfMass(), Vector3(0, 1, 0));
    EXPECT_EQ(fixed->CenterOfMass(), Vector3::zero);
    EXPECT_EQ(fixed->WorldCenterOfMass(), Vector3(10, 0, 0));
    // Inertia about the set centre: the far box adds m r² = 0.5 × 4 about x and z.
    EXPECT_NEAR(fixed->InertiaTensor().x, automatic->InertiaTensor().x + 0.5f * 4.0f - 1.0f * 1.0f, 1e-3f);
    // A push through the set centre does not spin the body; the same push on the other
    // body, below its centre, does.
    fixed->AddForceAtPosition({0, 0, 5}, {10, 0, 0}, ForceMode::Impulse);
    automatic->AddForceAtPosition({0, 0, 5}, {0, 0, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(fixed->AngularVelocity().Magnitude(), 0.0f, 1e-5f);
    EXPECT_GT(automatic->AngularVelocity().Magnitude(), 1.0f);
}

TEST_F(RigidbodyTest, AngularSpeedIsLimited) {
    Rigidbody* rb = BoxBody("car", {0, 0, 0}, {1, 1, 1});
    rb->SetAngularDrag(0.0f);
    EXPECT_EQ(rb->MaxAngularVelocity(), 7.0f);
    rb->SetAngularVelocity({0, 20, 0});
    Step();
    EXPECT_NEAR(rb->AngularVelocity().Magnitude(), 7.0f, 1e-4f);
    rb->SetMaxAngularVelocity(2.0f);
    Step();
    EXPECT_NEAR(rb->AngularVelocity().Magnitude(), 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityPullsOnlyBodiesThatUseIt) {
    Rigidbody* falling = BoxBody("falling", {0, 10, 0}, {1, 1, 1}, 0, 1.0f, true);
    Rigidbody* floating = BoxBody("floating", {5, 10, 0}, {1, 1, 1}, 0, 1.0f, false);
    Step(50);
    EXPECT_NEAR(falling->Velocity().y, -9.81f, 1e-3f);
    EXPECT_LT(falling->GetTransform()->Position().y, 6.0f);
    EXPECT_EQ(floating->GetTransform()->Position(), Vector3(5, 10, 0));
}

TEST_F(RigidbodyTest, SettingThePoseTeleportsAndKeepsTheVelocity) {
    Rigidbody* rb = BoxBody("car", {0, 0, 0}, {1, 1, 1});
    rb->SetVelocity({1, 0, 0});
    Step();
    rb->GetTransform()->SetPosition({100, 0, 0});
    Step();
    EXPECT_NEAR(rb->GetTransform()->Position().x, 100.0f + kStep, 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirObjectsAndMoveWithVelocity) {
    Rigidbody* rb = BoxBody("platform", {0, 0, 0}, {1, 1, 1});
    rb->SetIsKinematic(true);
    rb->SetUseGravity(true);
    Step(5);
    EXPECT_EQ(rb->GetTransform()->Position(), Vector3::zero); // no gravity, no drift

    rb->GetTransform()->SetPosition({0, 0, 10});
    Step();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, 20.0f));
    EXPECT_EQ(rb->Velocity(), Vector3::zero); // a teleport

    rb->MovePosition({1, 0, 10});
    Step();
    EXPECT_EQ(rb->GetTransform()->Position(), Vector3(1, 0, 10));
    EXPECT_NEAR(rb->Velocity().x, 1.0f / kStep, 1e-2f);
}

TEST_F(RigidbodyTest, SleepingBodiesStayUntilWoken) {
    Rigidbody* rb = BoxBody("prop", {0, 5, 0}, {1, 1, 1}, 0, 1.0f, true);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Step(10);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->GetTransform()->Position(), Vector3(0, 5, 0));
    rb->WakeUp();
    Step(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->GetTransform()->Position().y, 5.0f);
}

TEST_F(RigidbodyTest, BodiesAtRestFallAsleepBelowTheirThresholds) {
    StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20}, 10);
    Rigidbody* rb = BoxBody("prop", {0, 0.5f, 0}, {1, 1, 1}, 0, 1.0f, true);
    rb->SetSleepThreshold(5.0f);
    rb->SetSleepAngularThreshold(5.0f);
    for (int i = 0; i < 500 && !rb->IsSleeping(); ++i) Step();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(rb->GetTransform()->Position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ABodyAsleepForAThousandStepsTakesWhatWakesIt) {
    // A prop asleep on the ground; each case wakes it in another way after a long sleep.
    struct Case {
        const char* what;
        void (*wake)(Rigidbody* prop, Rigidbody* ball);
        /// The prop ends up off its place along +x (pushed or moved), or above it.
        bool movesAlongX;
    };
    const Case cases[] = {
        {"hit by a body", [](Rigidbody*, Rigidbody* ball) { ball->SetVelocity({20, 0, 0}); }, true},
        {"pushed", [](Rigidbody* prop, Rigidbody*) { prop->AddForce({0, 500, 0}); }, false},
        {"given a velocity", [](Rigidbody* prop, Rigidbody*) { prop->SetVelocity({0, 5, 0}); }, false},
        {"moved from code", [](Rigidbody* prop, Rigidbody*) { prop->GetTransform()->SetPosition({3, 0.5f, 0}); }, true},
        {"woken after the gravity turned",
         [](Rigidbody* prop, Rigidbody*) {
             Physics::SetGravity({0, 9.81f, 0}); // up: it leaves the ground once awake
             prop->WakeUp();
         },
         false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        StaticBox("ground", {0, -0.5f, 0}, {40, 1, 40}, 10);
        Rigidbody* prop = BoxBody("prop", {0, 0.5f, 0}, {1, 1, 1}, 0, 1.0f, true);
        prop->SetInterpolation(RigidbodyInterpolation::Interpolate);
        Rigidbody* ball = SphereBody("ball", {-3, 0.5f, 0}, 0.5f, 0, 5.0f, true);
        ball->SetSleepThreshold(0.0f);
        ball->SetSleepAngularThreshold(0.0f);
        for (int i = 0; i < 500 && !prop->IsSleeping(); ++i) Step();
        ASSERT_TRUE(prop->IsSleeping()) << c.what;
        Step(1000);
        const Vector3 rest = prop->GetTransform()->Position();
        EXPECT_TRUE(prop->IsSleeping()) << c.what;
        EXPECT_EQ(prop->Velocity(), Vector3::zero) << c.what;
        Frame(kStep * 0.5); // between steps an interpolated body at rest shows its rest
        EXPECT_EQ(prop->GetTransform()->Position(), rest) << c.what;
        Frame(kStep * 0.5);
        c.wake(prop, ball);
        Step(30);
        const Vector3 now = prop->GetTransform()->Position();
        if (c.movesAlongX) {
            EXPECT_GT(now.x, rest.x + 0.5f) << c.what;
        } else {
            EXPECT_GT(now.y, rest.y + 0.2f) << c.what;
        }
        Physics::SetGravity({0, -9.81f, 0});
    }
}

TEST_F(RigidbodyTest, InterpolatedBodiesShowAPoseOneStepBehind) {
    Rigidbody* rb = BoxBody("car", {0, 0, 0}, {1, 1, 1});
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetVelocity({1, 0, 0});
    Frame(0.03); // one step to x = 0.02; the frame is half a step past it
    EXPECT_NEAR(rb->GetTransform()->Position().x, 0.01f, 1e-5f);
    Frame(0.005); // no step: the shown pose moves on
    EXPECT_NEAR(rb->GetTransform()->Position().x, 0.015f, 1e-5f);
    Frame(0.005); // second step to 0.04, shown at the start of that step
    EXPECT_NEAR(rb->GetTransform()->Position().x, 0.02f, 1e-5f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
    Frames(10, 0.02);
    EXPECT_NEAR(rb->GetTransform()->Position().x, 0.22f, 1e-4f);
}

TEST_F(RigidbodyTest, OnlyTheFirstBodyOfAnObjectIsSimulated) {
    Rigidbody* first = BoxBody("car", {0, 0, 0}, {1, 1, 1});
    auto* second = first->GetGameObject()->AddComponent<Rigidbody>();
    second->SetUseGravity(true);
    first->SetVelocity({1, 0, 0});
    Step(5);
    EXPECT_NEAR(first->GetTransform()->Position().x, 5 * kStep, 1e-5f);
    EXPECT_NEAR(first->GetTransform()->Position().y, 0.0f, 1e-6f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    Object::DestroyImmediate(first);
    Step();
    EXPECT_LT(second->Velocity().y, 0.0f); // now the body of the object
}

TEST_F(RigidbodyTest, BadValuesAreRefused) {
    Rigidbody* rb = BoxBody("car", {0, 0, 0}, {1, 1, 1}, 0, 3.0f);
    rb->SetMass(0.0f);
    rb->SetMass(std::nanf(""));
    rb->SetVelocity({std::nanf(""), 0, 0});
    rb->AddForce({INFINITY, 0, 0});
    EXPECT_EQ(rb->Mass(), 3.0f);
    EXPECT_EQ(rb->Velocity(), Vector3::zero);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
    Step();
    EXPECT_EQ(rb->Velocity(), Vector3::zero);
}

} // namespace
