#include "TestScene.h"

#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

using namespace physicstest;

namespace {

class WheelColliderTest : public PhysicsTest {
protected:
    struct Car {
        Rigidbody* rb;
        std::array<WheelCollider*, 4> wheels;
    };
    /// A 2000 kg box car whose four wheels hang 0.5 m below the corners of its body.
    Car MakeCar(const Vector3& position) {
        Car car{};
        GameObject* root = Object("car", position, 11);
        root->AddComponent<BoxCollider>()->SetSize({1.8f, 0.8f, 4.0f});
        car.rb = root->AddComponent<Rigidbody>();
        car.rb->SetMass(2000.0f);
        car.rb->SetDrag(0.0f);
        car.rb->SetAngularDrag(0.0f);
        const Vector3 corners[4] = {{-0.8f, -0.5f, 1.5f}, {0.8f, -0.5f, 1.5f}, {-0.8f, -0.5f, -1.5f}, {0.8f, -0.5f, -1.5f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = Object("wheel_collision", position + corners[i], 11);
            w->GetTransform()->SetParent(root->GetTransform());
            car.wheels[i] = w->AddComponent<WheelCollider>();
            car.wheels[i]->SetRadius(0.4f);
            car.wheels[i]->SetSuspensionDistance(0.3f);
            JointSpring spring;
            spring.spring = 70000.0f;
            spring.damper = 8000.0f;
            spring.targetPosition = 0.5f;
            car.wheels[i]->SetSuspensionSpring(spring);
        }
        car.rb->SetCenterOfMass(Vector3::zero);
        return car;
    }
};

TEST_F(WheelColliderTest, ACarOnFourWheelsSettlesAtRestAndStays) {
    StaticMesh("road", Grid(200.0f, 20), {0, 0, 0}, 10);
    Car car = MakeCar({0, 1.4f, 0});
    Step(250); // 5 s
    for (WheelCollider* w : car.wheels) {
        EXPECT_TRUE(w->IsGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 2000.0f * 9.81f / 4.0f, 50.0f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    }
    // Spring balance: extension = rest - weight share / spring = 0.15 - 4905 / 70000.
    const float expected = 0.4f + (0.15f - 4905.0f / 70000.0f) + 0.5f;
    const Vector3 settled = car.rb->GetTransform()->Position();
    EXPECT_NEAR(settled.y, expected, 0.01f);
    EXPECT_NEAR(settled.x, 0.0f, 1e-3f);
    EXPECT_NEAR(settled.z, 0.0f, 1e-3f);
    EXPECT_LT(car.rb->Velocity().Magnitude(), 0.01f);
    EXPECT_LT(car.rb->AngularVelocity().Magnitude(), 0.01f);
    Step(500); // 10 s more, through sleeping
    EXPECT_LT((car.rb->GetTransform()->Position() - settled).Magnitude(), 1e-3f);
    EXPECT_LT(Quaternion::Angle(car.rb->GetTransform()->Rotation(), Quaternion::identity), 0.1f);
}

TEST_F(WheelColliderTest, ACarOnALargeGroundBoxStandsAtItsRestLength) {
    // A 4 km box, as tracks use for flat ground; Bullet's own box test let the wheels sink.
    for (const Vector3& spot : {Vector3(0, 0, 0), Vector3(400, 0, -300), Vector3(-1500, 0, 1700)}) {
        GameObject* ground = StaticBox("ground", {0, -1, 0}, {4000, 2, 4000}, 10)->GetGameObject();
        Car car = MakeCar(spot + Vector3(0, 1.4f, 0));
        Step(250);
        for (WheelCollider* w : car.wheels) {
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit)) << spot.x;
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << spot.x;
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << spot.x;
            EXPECT_NEAR(hit.force, 2000.0f * 9.81f / 4.0f, 50.0f) << spot.x;
        }
        const float expected = 0.4f + (0.15f - 4905.0f / 70000.0f) + 0.5f; // as on the mesh road
        EXPECT_NEAR(car.rb->GetTransform()->Position().y, expected, 0.01f) << spot.x;
        EXPECT_LT(car.rb->Velocity().Magnitude(), 0.01f) << spot.x;
        Object::DestroyImmediate(ground);
        Object::DestroyImmediate(car.rb->GetGameObject());
    }
}

TEST_F(WheelColliderTest, WheelsGiveNoGripOrDriveByDefault) {
    StaticMesh("road", Grid(400.0f, 20), {0, 0, 0}, 10);
    Car car = MakeCar({0, 1.1f, 0});
    Step(100);
    for (WheelCollider* w : car.wheels) w->SetMotorTorque(1.0f);
    car.rb->SetVelocity({3, 0, 4});
    Step(50);
    EXPECT_NEAR(car.rb->Velocity().x, 3.0f, 0.03f);
    EXPECT_NEAR(car.rb->Velocity().z, 4.0f, 0.03f);
    // Rolling forward at 4 m/s on wheels of radius 0.4.
    EXPECT_NEAR(car.wheels[0]->Rpm(), 4.0f / (2.0f * 3.14159265f * 0.4f) * 60.0f, 1.0f);
}

TEST_F(WheelColliderTest, SidewaysFrictionHoldsTheCarWhenGiven) {
    StaticMesh("road", Grid(400.0f, 20), {0, 0, 0}, 10);
    Car car = MakeCar({0, 1.1f, 0});
    WheelFrictionCurve grip;
    grip.stiffness = 1.0f;
    for (WheelCollider* w : car.wheels) w->SetSidewaysFriction(grip);
    Step(100);
    car.rb->SetVelocity({3, 0, 4});
    Step(100);
    EXPECT_NEAR(car.rb->Velocity().x, 0.0f, 0.05f);
    EXPECT_NEAR(car.rb->Velocity().z, 4.0f, 0.2f);
}

TEST_F(WheelColliderTest, TheRayOnlySeesGroundTheWheelLayerCollidesWith) {
    struct Case {
        int groundLayer;
        float height;
        bool grounded;
    };
    // The wheel centre sits 1 m above the ground; the ray reaches 0.7 m.
    const Case cases[] = {{10, 1.0f, false}, {10, 0.6f, true}, {13, 0.6f, false}, {21, 0.6f, false}};
    for (const Case& c : cases) {
        GameObject* ground = StaticMesh("ground", Grid(20.0f), {0, 0, 0}, c.groundLayer)->GetGameObject();
        Car car = MakeCar({0, c.height + 0.5f, 0});
        car.rb->SetUseGravity(false);
        Step();
        for (WheelCollider* w : car.wheels) EXPECT_EQ(w->IsGrounded(), c.grounded) << c.groundLayer << " " << c.height;
        Object::DestroyImmediate(ground);
        Object::DestroyImmediate(car.rb->GetGameObject());
    }
}

TEST_F(WheelColliderTest, TheWheelIgnoresItsOwnBodyAndTriggers) {
    Car car = MakeCar({0, 3, 0});
    car.rb->SetUseGravity(false);
    // A solid box of the car right under the wheels, and a trigger below that.
    GameObject* skid = Object("skid", {0, 2.3f, 0}, 11);
    skid->GetTransform()->SetParent(car.rb->GetTransform());
    skid->AddComponent<BoxCollider>()->SetSize({3, 0.1f, 5});
    StaticBox("zone", {0, 2, 0}, {10, 0.5f, 10}, 10, true);
    Step();
    for (WheelCollider* w : car.wheels) EXPECT_FALSE(w->IsGrounded());
    EXPECT_EQ(car.rb->Velocity(), Vector3::zero);
}

// The hit a wheel keeps is the one its step's ray found: a caller that reads it in place of a
// ray of its own gets the same point, normal, collider and distance, and can tell by the
// step stamp whether the wheel has cast again since it last looked. The grounds are tilted so
// that each axle meets them at its own distance; a static box, a static mesh and a moving
// (kinematic) body's box, which the broadphase keeps apart.
TEST_F(WheelColliderTest, TheGroundHitKeepsTheRaysDistanceAndTheStepItWasCastIn) {
    const Quaternion tilt = Quaternion::Euler(-5.0f, 0.0f, 0.0f);
    struct GroundCase {
        const char* name;
        std::function<Collider*()> make;
    };
    const GroundCase grounds[] = {
        {"static box", [&] { return StaticBox("ramp", {0, -0.5f, 0}, {20, 1, 20}, 10); }},
        {"static mesh", [&] { return StaticMesh("ramp", Grid(20.0f, 4), {0, 0, 0}, 10); }},
        {"kinematic body",
         [&] {
             Collider* box = StaticBox("ramp", {0, -0.5f, 0}, {20, 1, 20}, 10);
             box->GetGameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
             return box;
         }},
    };
    for (const GroundCase& g : grounds) {
        SCOPED_TRACE(g.name);
        Collider* ramp = g.make();
        ramp->GetTransform()->SetRotation(tilt);
        Car car = MakeCar({0, 1.0f, 0});
        car.rb->SetUseGravity(false);
        Physics::SyncTransforms();
        // The rays as the wheels cast them at the start of the step, before the body moves.
        std::array<RaycastHit, 4> rays{};
        std::array<Vector3, 4> origins{};
        std::array<std::uint64_t, 4> before{};
        for (int i = 0; i < 4; ++i) {
            const WheelCollider* w = car.wheels[i];
            const Transform* t = w->GetTransform();
            origins[i] = t->Position();
            ASSERT_TRUE(
                Physics::Raycast(t->Position(), -t->Up(), rays[i], w->Radius() + w->SuspensionDistance(), 1 << 10));
            before[i] = w->GroundStep();
        }
        Step();
        for (int i = 0; i < 4; ++i) {
            const WheelCollider* w = car.wheels[i];
            EXPECT_NE(w->GroundStep(), before[i]);
            EXPECT_EQ(w->GroundStep(), car.wheels[0]->GroundStep()) << "one step, one stamp";
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit)) << i;
            EXPECT_NEAR(hit.distance, rays[i].distance, 1e-4f) << i;
            EXPECT_LT((hit.point - rays[i].point).Magnitude(), 1e-4f) << i;
            EXPECT_LT((hit.normal - rays[i].normal).Magnitude(), 1e-4f) << i;
            EXPECT_EQ(hit.collider.Get(), ramp);
            EXPECT_LT((w->GroundRay().origin - origins[i]).Magnitude(), 1e-4f) << i;
            EXPECT_LT((w->GroundRay().direction - Vector3::down).Magnitude(), 1e-4f) << i;
        }
        EXPECT_LT(rays[0].distance, rays[2].distance - 0.2f) << "the ramp is nearer under the front wheels";

        // A kinematic body casts no wheel rays: the stamp stays, and counts the world's steps.
        const std::uint64_t cast = car.wheels[0]->GroundStep();
        car.rb->SetIsKinematic(true);
        Step(2);
        EXPECT_EQ(car.wheels[0]->GroundStep(), cast);
        car.rb->SetIsKinematic(false);
        Step();
        EXPECT_EQ(car.wheels[0]->GroundStep(), cast + 3);
        Object::DestroyImmediate(ramp->GetGameObject());
        Object::DestroyImmediate(car.rb->GetGameObject());
    }
}

} // namespace
