/*
 * Checks how colliders enter, change in and leave the physics world, and which objects hear about
 * their contacts. The tests build a scene, run steps, and read the outcome from rays or from the
 * events that ContactRecorder components have counted. A transform changed between steps reaches
 * queries with the next step or with Physics::SyncTransforms, so the order of change, query and
 * step is often the very thing asserted. ColliderTest supplies a car tree; StaticChangeTest adds a
 * small static scene whose table-driven tests change it through plain function pointers.
 */
#include "TestScene.h"

#include <gtest/gtest.h>

using namespace physicstest;

namespace {

class ColliderTest : public PhysicsTest {
protected:
    /// A car-like tree: root with the body and a recorder, "body" below it, and the trigger
    /// box on "car_body" below that (layer 24), plus a solid box on the root (layer 11).
    struct Car {
        Rigidbody* rb;
        ContactRecorder* root;
        ContactRecorder* middle;
        ContactRecorder* sensorObject;
        BoxCollider* hull;
        BoxCollider* sensor;
    };
    // The three objects are created at the same world position and then parented. SetParent keeps
    // the world place unless told otherwise, so their origins coincide. The single Rigidbody on
    // the root takes in both boxes, which have the same size and differ in layer and trigger flag.
    // The recorders sit at three depths to show which levels of the tree an event reaches.
    Car MakeCar(const Vector3& position) {
        Car car{};
        GameObject* root = Object("car", position, 11);
        car.hull = root->AddComponent<BoxCollider>();
        car.hull->SetSize({2, 1, 4});
        car.rb = root->AddComponent<Rigidbody>();
        car.rb->SetUseGravity(false);
        car.root = root->AddComponent<ContactRecorder>();
        GameObject* body = Object("body", position, 11);
        body->GetTransform()->SetParent(root->GetTransform());
        car.middle = body->AddComponent<ContactRecorder>();
        GameObject* sensor = Object("car_body", position, 24);
        sensor->GetTransform()->SetParent(body->GetTransform());
        car.sensor = sensor->AddComponent<BoxCollider>();
        car.sensor->SetSize({2, 1, 4});
        car.sensor->SetIsTrigger(true);
        car.sensorObject = sensor->AddComponent<ContactRecorder>();
        return car;
    }
};

/// A static 1 m box on layer 10 at local (2, 0, 0) under "parent" at the origin, and an empty
/// "other" at (10, 0, 0); rays straight down find it. The world looks again only at what
/// changed since a step, so these tests change things after long spells without change.
class StaticChangeTest : public ColliderTest {
protected:
    // Query mask with just the bit of layer 10, the layer the box is on.
    static constexpr int kGround = 1 << 10;
    static constexpr int kQuietSteps = 1000;
    // The step at the end brings the box into the world, so rays find it when a test begins. The
    // table of changes below calls this again for each case, which refills the same members.
    void SetUp() override {
        ColliderTest::SetUp();
        parent = Object("parent", {0, 0, 0});
        other = Object("other", {10, 0, 0});
        box = StaticBox("box", {2, 0, 0}, {1, 1, 1}, 10);
        box->GetTransform()->SetParent(parent->GetTransform());
        Step();
    }
    /// The collider a ray straight down at (x, z) finds on `mask`, or nullptr.
    static Collider* Below(float x, float z, int mask = kGround) {
        // From y = 10 with a length of 20 the ray ends at y = -10, so it passes right through the
        // height of the box.
        RaycastHit hit;
        return Physics::Raycast({x, 10, z}, Vector3::down, hit, 20.0f, mask) ? hit.collider.Get() : nullptr;
    }
    // What a case may change. The tables store plain function pointers, and only lambdas without
    // captures convert to those, so the scene has to come in as an argument.
    struct Scene {
        GameObject* parent = nullptr;
        GameObject* other = nullptr;
        BoxCollider* box = nullptr;
    };
    Scene scene;
    // These are aliases into `scene`: SetUp assigns through them, and a change made by a case
    // through its Scene argument acts on the same objects the test body names directly.
    GameObject*& parent = scene.parent;
    GameObject*& other = scene.other;
    BoxCollider*& box = scene.box;
};

TEST_F(StaticChangeTest, AChangeAfterAThousandQuietStepsReachesTheNextStep) {
    struct Case {
        const char* what;
        void (*change)(Scene& t);
        /// Queries see it before the step (a setting of the collider); else only after.
        bool atOnce;
        /// Where a ray on `mask` finds the box afterwards; mask 0: nowhere.
        Vector3 foundAt;
        int mask;
        /// The ray at the old place on the ground layer no longer finds it.
        bool leavesOldPlace;
    };
    // Where the box moves or grows, the place to look lies outside its old footprint. Parent
    // turned: 90 degrees about y takes (2, 0, 0) to (0, 0, -2). Parent scaled: centre 6 and width
    // 3 give x from 4.5 to 7.5, so 7.2 is inside. Re-parented: passing false keeps the local (2,
    // 0, 0), which is x = 12 under the other object. Resized: the box spans 0 to 4 in x and -2 to
    // 2 in z, so (3.8, 1.8) is newly covered while the old place stays covered.
    const Case cases[] = {
        {"moved from code", [](Scene& t) { t.box->GetTransform()->SetPosition({5, 0, 0}); }, false,
         {5, 0, 0}, kGround, true},
        {"parent moved", [](Scene& t) { t.parent->GetTransform()->SetPosition({0, 0, 5}); }, false,
         {2, 0, 5}, kGround, true},
        {"parent turned", [](Scene& t) { t.parent->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0)); },
         false, {0, 0, -2}, kGround, true},
        {"parent scaled", [](Scene& t) { t.parent->GetTransform()->SetLocalScale({3, 1, 1}); }, false,
         {7.2f, 0, 0}, kGround, true},
        {"re-parented", [](Scene& t) { t.box->GetTransform()->SetParent(t.other->GetTransform(), false); },
         false, {12, 0, 0}, kGround, true},
        {"disabled", [](Scene& t) { t.box->SetEnabled(false); }, false, {}, 0, true},
        {"object deactivated", [](Scene& t) { t.box->GetGameObject()->SetActive(false); }, false, {}, 0, true},
        {"parent deactivated", [](Scene& t) { t.parent->SetActive(false); }, false, {}, 0, true},
        {"layer changed", [](Scene& t) { t.box->GetGameObject()->SetLayer(11); }, false, {2, 0, 0}, 1 << 11,
         true},
        {"resized", [](Scene& t) { t.box->SetSize({4, 1, 4}); }, true, {3.8f, 0, 1.8f}, kGround, false},
    };
    for (const Case& c : cases) {
        // GoogleTest has already run SetUp for this test, so each case first tears that scene down
        // and then builds its own. The SetUp of the last case is matched by the framework's own
        // TearDown.
        TearDown();
        SetUp();
        Step(kQuietSteps);
        ASSERT_EQ(Below(2, 0), box) << c.what;
        c.change(scene);
        // Changes of transform, layer, enabled or active state leave queries on the old world
        // until a step, so here the ray still finds even a box that was just disabled.
        if (!c.atOnce) {
            EXPECT_EQ(Below(2, 0), box) << c.what << ": the world as of the last step";
        }
        Step();
        EXPECT_EQ(Below(c.foundAt.x, c.foundAt.z, c.mask ? c.mask : Physics::kAllLayers), c.mask ? box : nullptr)
            << c.what;
        if (c.leavesOldPlace) {
            // After a layer change the box is still in this place, but the ray asks for layer 10
            // only and so passes it.
            EXPECT_EQ(Below(2, 0), nullptr) << c.what;
        }
    }
}

TEST_F(StaticChangeTest, AColliderTurnedOffForAWhileComesBackWhenTurnedOn) {
    struct Case {
        const char* what;
        void (*set)(Scene& t, bool on);
    };
    // Off means out of reach of a ray on the ground layer. In the last case the collider stays
    // enabled and merely moves to layer 11.
    const Case cases[] = {
        {"enabled", [](Scene& t, bool on) { t.box->SetEnabled(on); }},
        {"object active", [](Scene& t, bool on) { t.box->GetGameObject()->SetActive(on); }},
        {"parent active", [](Scene& t, bool on) { t.parent->SetActive(on); }},
        {"on the ground layer", [](Scene& t, bool on) { t.box->GetGameObject()->SetLayer(on ? 10 : 11); }},
    };
    // The cases share one scene without a rebuild in between, so each must leave the box switched
    // on and back at (2, 0, 0) for the next.
    for (const Case& c : cases) {
        c.set(scene, false);
        Step(kQuietSteps);
        EXPECT_EQ(Below(2, 0), nullptr) << c.what;
        // Moved while off: it comes back where it is now.
        box->GetTransform()->SetPosition({2, 0, 3});
        // A long spell between the move and the switching on: the new place must still be known
        // when the collider returns, although the move is no recent change by then.
        Step(kQuietSteps);
        c.set(scene, true);
        Step();
        EXPECT_EQ(Below(2, 3), box) << c.what;
        box->GetTransform()->SetPosition({2, 0, 0});
        Step();
        // An assert, since the next case starts from this state.
        ASSERT_EQ(Below(2, 0), box) << c.what;
    }
}

TEST_F(StaticChangeTest, PhysicsSyncTransformsBringsAQuietCollidersMoveInEarly) {
    Step(kQuietSteps);
    // The box follows its parent from (2, 0, 0) to (2, 0, 7). Until the sync the ray meets it at
    // the old place; afterwards no step is needed to find it at the new one.
    parent->GetTransform()->SetPosition({0, 0, 7});
    EXPECT_EQ(Below(2, 0), box);
    Physics::SyncTransforms();
    EXPECT_EQ(Below(2, 7), box);
    EXPECT_EQ(Below(2, 0), nullptr);
}

TEST_F(StaticChangeTest, AStaticTriggerMovedOntoABodyIsEnteredOnTheNextStep) {
    box->SetIsTrigger(true);
    Rigidbody* rb = BoxBody("probe", {0, 0, 20}, {1, 1, 1}, 10);
    rb->SetSleepThreshold(0.0f); // awake: a sleeping body meets no sleeping static object
    rb->SetSleepAngularThreshold(0.0f);
    auto* recorder = rb->GetGameObject()->AddComponent<ContactRecorder>();
    // The probe is at z = 20 and the trigger at the origin's side of the scene, so the quiet spell
    // must record no enter.
    Step(kQuietSteps);
    EXPECT_EQ(recorder->Count("TriggerEnter"), 0);
    parent->GetTransform()->SetPosition({-2, 0, 20}); // the box comes to (0, 0, 20)
    Step();
    EXPECT_EQ(recorder->Count("TriggerEnter"), 1);
    Step(kQuietSteps);
    // Under the parent at (-2, 0, 20) this puts the box at (0, 0, 10), 10 m from the probe.
    box->GetTransform()->SetLocalPosition({2, 0, -10}); // away again
    Step();
    EXPECT_EQ(recorder->Count("TriggerExit"), 1);
}

TEST_F(StaticChangeTest, AStaticColliderBecomesPartOfABodyAddedAboveIt) {
    Step(kQuietSteps);
    // Until now the box is static. With a body above it, it must leave that state, belong to the
    // body and fall with it, while keeping its own layer, as the ray on the ground layer shows.
    auto* rb = parent->AddComponent<Rigidbody>();
    rb->SetUseGravity(true);
    Step(10);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, Vector3::down, hit, 20.0f, kGround));
    EXPECT_EQ(hit.collider.Get(), box);
    EXPECT_LT(hit.point.y, 0.4f); // falling with the body
    // The top face is half a metre above the box's centre, which stays at the height of the
    // parent.
    EXPECT_NEAR(hit.point.y, 0.5f + parent->GetTransform()->Position().y, 1e-3f);
}

TEST_F(ColliderTest, AColliderOfABodyTakesAChangeBelowTheBodyAfterAThousandQuietSteps) {
    // A body at the origin (no gravity, never asleep) with a 1 m box on "part" at (2, 0, 0).
    struct Scene {
        Rigidbody* rb = nullptr;
        GameObject* part = nullptr;
        BoxCollider* box = nullptr;
    };
    struct Case {
        const char* what;
        void (*change)(Scene& s);
        /// Where a ray down on layer 10 finds the part's box afterwards; none when `gone`.
        Vector3 foundAt;
        bool gone;
    };
    // Part turned: with the part at the body's origin and the box centre at (2, 0, 0), the turn by
    // -90 degrees about y swings the box to (0, 0, 2). Body scaled: the centre goes to x = 4 and
    // the width to 2, so the box spans 3 to 5; 4.8 is inside it and the old x = 2 is not.
    const Case cases[] = {
        {"part moved", [](Scene& s) { s.part->GetTransform()->SetLocalPosition({0, 0, 3}); }, {0, 0, 3}, false},
        {"part turned about the body", [](Scene& s) {
             s.part->GetTransform()->SetLocalPosition({0, 0, 0});
             s.box->SetCenter({2, 0, 0});
             s.part->GetTransform()->SetLocalRotation(Quaternion::Euler(0, -90, 0));
         }, {0, 0, 2}, false},
        {"part disabled", [](Scene& s) { s.box->SetEnabled(false); }, {}, true},
        {"part deactivated", [](Scene& s) { s.part->SetActive(false); }, {}, true},
        {"part off the ground layer", [](Scene& s) { s.part->SetLayer(11); }, {}, true},
        {"body scaled", [](Scene& s) { s.rb->GetTransform()->SetLocalScale({2, 1, 1}); }, {4.8f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Scene scene;
        // The body's own box is on layer 11, so the rays on layer 10 can meet nothing but the
        // part.
        scene.rb = BoxBody("body", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, 11);
        scene.rb->SetSleepThreshold(0.0f);
        scene.rb->SetSleepAngularThreshold(0.0f);
        scene.part = Object("part", {2, 0, 0}, 10);
        scene.part->GetTransform()->SetParent(scene.rb->GetTransform());
        // With neither a mesh nor a set size, the box is 1 m on each axis.
        scene.box = scene.part->AddComponent<BoxCollider>();
        Step(1000);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({2, 10, 0}, Vector3::down, hit, 20.0f, 1 << 10)) << c.what;
        ASSERT_EQ(hit.collider.Get(), scene.box) << c.what;
        c.change(scene);
        Step();
        const bool found = Physics::Raycast({c.foundAt.x, 10, c.foundAt.z}, Vector3::down, hit, 20.0f, 1 << 10);
        EXPECT_EQ(found, !c.gone) << c.what;
        if (found) {
            EXPECT_EQ(hit.collider.Get(), scene.box) << c.what;
        }
        if (!c.gone) {
            EXPECT_FALSE(Physics::Raycast({2, 10, 0}, Vector3::down, 20.0f, 1 << 10)) << c.what << ": still at the old place";
        }
    }
}

TEST_F(ColliderTest, TriggerOnAGrandchildIsReportedOnTheBodyRoot) {
    // The zone is a plain mesh collider; only the car's trigger box senses it.
    MeshCollider* zone = StaticMesh("zone_mesh", Grid(10.0f), {0, 0, 0}, 13);
    auto* zoneRecorder = zone->GetGameObject()->AddComponent<ContactRecorder>();
    // At y = 0.25 the 1 m tall sensor spans -0.25 to 0.75 and so cuts through the zone's height of
    // 0.
    Car car = MakeCar({0, 0.25f, 0});
    Step();
    ASSERT_EQ(car.root->Count("TriggerEnter"), 1);
    EXPECT_EQ(car.root->Last("TriggerEnter")->other.Get(), zone);
    EXPECT_EQ(car.sensorObject->Count("TriggerEnter"), 1);
    // The event goes to the object of the collider and to the object of its body; the one between
    // them in the tree is passed over.
    EXPECT_EQ(car.middle->Count("TriggerEnter"), 0);
    ASSERT_EQ(zoneRecorder->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneRecorder->Last("TriggerEnter")->other.Get(), car.sensor);
    // The hull (layer 11) does not touch the zone (layer 13): no collision either.
    EXPECT_EQ(car.root->Count("CollisionEnter"), 0);
    // Staying inside must neither repeat the enter nor end the pair.
    Step(5);
    EXPECT_EQ(car.root->Count("TriggerEnter"), 1);
    EXPECT_EQ(car.root->Count("TriggerExit"), 0);
}

TEST_F(ColliderTest, EachPairEntersOnceAndATeleportExitsOnTheNextStep) {
    BoxCollider* gate = StaticBox("gate", {0, 0, 0}, {10, 10, 10}, 3, true);
    auto* gateRecorder = gate->GetGameObject()->AddComponent<ContactRecorder>();
    // A body with two colliders, both inside the trigger.
    Rigidbody* rb = BoxBody("car", {0, 0, 0}, {1, 1, 1}, 3);
    GameObject* second = Object("second", {0, 0, 2}, 3);
    second->GetTransform()->SetParent(rb->GetTransform());
    second->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    auto* recorder = rb->GetGameObject()->AddComponent<ContactRecorder>();
    auto* secondRecorder = second->AddComponent<ContactRecorder>();

    Step(3);
    // Both boxes are inside the gate, yet the body's recorder and the gate's each count one enter,
    // not two. The child that carries the second box hears one as well.
    EXPECT_EQ(recorder->Count("TriggerEnter"), 1);
    EXPECT_EQ(secondRecorder->Count("TriggerEnter"), 1);
    EXPECT_EQ(gateRecorder->Count("TriggerEnter"), 1);

    rb->GetTransform()->SetPosition({100, 0, 0});
    // The move alone sends nothing; the exit comes out of the next step.
    EXPECT_EQ(recorder->Count("TriggerExit"), 0);
    Step();
    EXPECT_EQ(recorder->Count("TriggerExit"), 1);
    EXPECT_EQ(gateRecorder->Count("TriggerExit"), 1);
    EXPECT_EQ(recorder->Last("TriggerExit")->other.Get(), gate);
    // Coming back counts as a fresh entry: the enters go to 2 while the exits stay at 1.
    rb->GetTransform()->SetPosition({0, 0, 0});
    Step(3);
    EXPECT_EQ(recorder->Count("TriggerEnter"), 2);
    EXPECT_EQ(recorder->Count("TriggerExit"), 1);
}

TEST_F(ColliderTest, KinematicBodiesDriveThroughTriggers) {
    BoxCollider* checkpoint = StaticBox("checkpoint", {0, 0, 5}, {4, 4, 1}, 12, true);
    Car car = MakeCar({0, 0, 0});
    car.rb->SetIsKinematic(true);
    // The car covers 10 m at 0.2 m a step. Its boxes reach 2 m to the front and back, and the
    // checkpoint spans z = 4.5 to 5.5, so the overlap begins when the car passes z = 2.5 (around
    // step 13) and ends past 7.5 (around step 38), well before the last step.
    for (int i = 1; i <= 50; ++i) {
        car.rb->MovePosition({0, 0, 0.2f * i});
        Step();
    }
    EXPECT_EQ(car.root->Count("TriggerEnter"), 1);
    EXPECT_EQ(car.root->Count("TriggerExit"), 1);
    EXPECT_EQ(car.root->Last("TriggerEnter")->other.Get(), checkpoint);
}

TEST_F(ColliderTest, DisablingAColliderEndsItsPairs) {
    BoxCollider* zone = StaticBox("zone", {0, 0, 0}, {10, 10, 10}, 18, true);
    Car car = MakeCar({0, 0, 0});
    Step();
    ASSERT_EQ(car.root->Count("TriggerEnter"), 1);
    // Nothing moves in this test. Disabling the collider and deactivating its object each end the
    // pair with an exit on the next step, and enabling it again gives a second enter.
    zone->SetEnabled(false);
    Step();
    EXPECT_EQ(car.root->Count("TriggerExit"), 1);
    zone->SetEnabled(true);
    Step();
    EXPECT_EQ(car.root->Count("TriggerEnter"), 2);
    zone->GetGameObject()->SetActive(false);
    Step();
    EXPECT_EQ(car.root->Count("TriggerExit"), 2);
}

TEST_F(ColliderTest, ImpactReportsThePreSolveSpeedAndNormalsTowardEachSide) {
    BoxCollider* wall = StaticBox("wall", {0, 0, 10}, {20, 20, 1}, 25);
    auto* wallRecorder = wall->GetGameObject()->AddComponent<ContactRecorder>();
    Rigidbody* ball = SphereBody("ball", {0, 0, 0}, 0.5f, 11, 5.0f);
    auto* ballRecorder = ball->GetGameObject()->AddComponent<ContactRecorder>();
    ball->SetVelocity({0, 0, 12});
    // Stops at the step that reports the first contact, so the records below describe the impact
    // itself. The wall's face is at z = 9.5, which a ball of radius 0.5 touches when its centre is
    // at z = 9.
    for (int i = 0; i < 100 && ballRecorder->Count("CollisionEnter") == 0; ++i) Step();

    ASSERT_EQ(ballRecorder->Count("CollisionEnter"), 1);
    const Collision& hit = ballRecorder->Last("CollisionEnter")->collision;
    EXPECT_EQ(hit.collider.Get(), wall);
    EXPECT_EQ(hit.gameObject.Get(), wall->GetGameObject());
    // The wall is static, so there is no body to report; the wall's own record further down does
    // name the ball's body.
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    // The full 12 is expected although the same step already resolves the impact: the speed is the
    // one from before the solver acted.
    EXPECT_NEAR(hit.relativeVelocity.Magnitude(), 12.0f, 1e-3f);
    EXPECT_GT(hit.relativeVelocity.z, 0.0f); // the ball's velocity minus the wall's
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.normal.z, -1.0f, 1e-3f); // from the wall toward the ball
        EXPECT_EQ(p.thisCollider.Get(), ball->GetComponent<SphereCollider>());
        EXPECT_EQ(p.otherCollider.Get(), wall);
        EXPECT_NEAR(p.point.z, 9.5f, 0.3f);
    }
    ASSERT_EQ(wallRecorder->Count("CollisionEnter"), 1);
    const Collision& seen = wallRecorder->Last("CollisionEnter")->collision;
    EXPECT_EQ(seen.rigidbody.Get(), ball);
    EXPECT_EQ(seen.gameObject.Get()->GetLayer(), 11);
    // Each side gets the same contact from its own point of view, so velocity and normal are both
    // mirrored: -12 instead of 12, and 1 instead of -1.
    EXPECT_NEAR(seen.relativeVelocity.z, -12.0f, 1e-3f);
    for (const ContactPoint& p : seen.contacts) EXPECT_NEAR(p.normal.z, 1.0f, 1e-3f);

    // Pressed against the wall, the ball keeps touching: stays every step, no new enter.
    for (int i = 0; i < 10; ++i) {
        ball->AddForce({0, 0, 50});
        Step();
    }
    EXPECT_EQ(ballRecorder->Count("CollisionEnter"), 1);
    // Ten steps are run; the limit of 9 leaves room for one without a stay. Both sides must still
    // agree on the exact number.
    EXPECT_GE(ballRecorder->Count("CollisionStay"), 9);
    EXPECT_EQ(wallRecorder->Count("CollisionStay"), ballRecorder->Count("CollisionStay"));

    // Moving the ball away ends the contact on the next step, with one exit for each side.
    ball->GetTransform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(ballRecorder->Count("CollisionExit"), 1);
    EXPECT_EQ(wallRecorder->Count("CollisionExit"), 1);
}

TEST_F(ColliderTest, TheMatrixDecidesWhatABodyLandsOn) {
    struct Case {
        int bodyLayer, floorLayer;
        bool lands;
    };
    const Case cases[] = {{11, 10, true}, {11, 13, false}, {27, 11, false}, {27, 10, true}, {0, 25, false}};
    for (const Case& c : cases) {
        // The floor's top is at 0.5, so a 1 m box that lands rests with its centre at 1.0. One
        // that is let through has to fall from 2 to below -5 in the 100 steps.
        GameObject* floor = StaticBox("floor", {0, 0, 0}, {10, 1, 10}, c.floorLayer)->GetGameObject();
        Rigidbody* rb = BoxBody("falling", {0, 2, 0}, {1, 1, 1}, c.bodyLayer, 1.0f, true);
        Step(100);
        const float y = rb->GetTransform()->Position().y;
        if (c.lands)
            EXPECT_NEAR(y, 1.0f, 0.05f) << c.bodyLayer << " on " << c.floorLayer;
        else
            EXPECT_LT(y, -5.0f) << c.bodyLayer << " on " << c.floorLayer;
        // The cases reuse the same place, so floor and body must be gone at once; a floor left
        // over could catch the next body.
        Object::DestroyImmediate(floor);
        Object::DestroyImmediate(rb->GetGameObject());
    }
}

TEST_F(ColliderTest, ChildCollidersKeepTheirOwnLayers) {
    // One body, two boxes: the lower one on a layer the floor ignores.
    StaticBox("floor", {0, 0, 0}, {10, 1, 10}, 10);
    Rigidbody* rb = BoxBody("car", {0, 3, 0}, {1, 1, 1}, 11, 1.0f, true);
    GameObject* low = Object("low", {0, 1.5f, 0}, 13);
    low->GetTransform()->SetParent(rb->GetTransform());
    low->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    Step(150);
    // The upper box stops on the floor's top at 0.5, which puts the body at 1.0. If the low box,
    // 1.5 further down, were held by the floor too, the body would stop at 2.5 instead.
    EXPECT_NEAR(rb->GetTransform()->Position().y, 1.0f, 0.05f);
    // The low box now hangs through the floor at y = -0.5.
    EXPECT_FALSE(Physics::Raycast({0, -0.5f, -5}, Vector3::forward, 10.0f, 1 << 11));
    // Each box answers only on its own layer: the low one on 13 at y = -0.5, the upper one on 11
    // at y = 1.0. The floor is on layer 10, so it does not get in the way of these rays.
    EXPECT_TRUE(Physics::Raycast({0, -0.5f, -5}, Vector3::forward, 10.0f, 1 << 13));
    EXPECT_TRUE(Physics::Raycast({0, 1.0f, -5}, Vector3::forward, 10.0f, 1 << 11));
}

TEST_F(ColliderTest, CallbacksReachDisabledBehavioursAndSurviveExceptions) {
    StaticBox("zone", {0, 0, 0}, {10, 10, 10}, 12, true);
    Car car = MakeCar({0, 0, 0});
    // The first recorder throws out of its callback. The second, on the same object and disabled,
    // must be called all the same, and the exception must end up in the log.
    car.root->throwFirst = true;
    auto* second = car.rb->GetGameObject()->AddComponent<ContactRecorder>();
    second->SetEnabled(false);
    Step();
    EXPECT_EQ(car.root->Count("TriggerEnter"), 1);
    EXPECT_EQ(second->Count("TriggerEnter"), 1);
    EXPECT_TRUE(log.Has(LogLevel::Exception, "callback failed"));
    // Deactivating the car ends the pair, but an inactive object hears nothing.
    car.rb->GetGameObject()->SetActive(false);
    Step();
    EXPECT_EQ(car.root->Count("TriggerExit"), 0);
}

TEST_F(ColliderTest, MaterialsSetFrictionAndBounce) {
    PhysicMaterial ice;
    // With Minimum the ice's 0 wins whatever friction the ground has; with Maximum the rubber's 1
    // wins in the same way.
    ice.dynamicFriction = 0.0f;
    ice.frictionCombine = PhysicMaterialCombine::Minimum;
    PhysicMaterial rubber;
    rubber.bounciness = 1.0f;
    rubber.bounceCombine = PhysicMaterialCombine::Maximum;

    StaticBox("ground", {0, -0.5f, 0}, {400, 1, 400}, 10);
    // Both boxes start resting on the ground, whose top is at y = 0, and get the same speed. They
    // differ only in the material, so the one without ice shows that friction does stop a box.
    Rigidbody* sliding = BoxBody("sliding", {0, 0.5f, 0}, {1, 1, 1}, 0, 1.0f, true);
    Rigidbody* skidding = BoxBody("skidding", {10, 0.5f, 0}, {1, 1, 1}, 0, 1.0f, true);
    sliding->GetComponent<BoxCollider>()->SetSharedMaterial(&ice);
    sliding->SetVelocity({0, 0, 5});
    skidding->SetVelocity({0, 0, 5});
    Rigidbody* ball = SphereBody("ball", {-10, 3, 0}, 0.5f, 0, 1.0f, true);
    ball->GetComponent<SphereCollider>()->SetSharedMaterial(&rubber);
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 100; ++i) {
        Step();
        const float y = ball->GetTransform()->Position().y;
        if (y < 0.6f) landed = true;
        // The ball starts at 3, already above the limit checked below, so heights count only after
        // it has come within 0.1 of its resting height of 0.5.
        if (landed) highest = std::max(highest, y);
    }
    EXPECT_NEAR(sliding->Velocity().z, 5.0f, 0.05f);
    EXPECT_NEAR(skidding->Velocity().z, 0.0f, 0.05f);
    EXPECT_GT(highest, 2.0f); // bounced back most of the way
}

TEST_F(ColliderTest, BoundsFollowTheColliderInTheWorld) {
    BoxCollider* box = StaticBox("box", {1, 2, 3}, {2, 4, 6});
    box->GetTransform()->SetLocalScale({2, 1, 1});
    // Brings the new scale into the world without a step; the bounds are then 2 * 2 = 4 wide along
    // x and unchanged along y and z.
    Physics::SyncTransforms();
    const Bounds b = box->GetBounds();
    EXPECT_EQ(b.center, Vector3(1, 2, 3));
    EXPECT_EQ(b.Size(), Vector3(4, 4, 6));
    box->SetEnabled(false);
    Physics::SyncTransforms();
    // Once the sync has taken the disabled collider out, its bounds have no extent.
    EXPECT_EQ(box->GetBounds().Size(), Vector3::zero);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
}

} // namespace
