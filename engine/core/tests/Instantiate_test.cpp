/*
 * Checks what Object::Instantiate copies and when callbacks run on the copy. The fixture builds a
 * car prefab with a body, a wheel under the body and inactive lights, plus a track outside the
 * tree; the Car on it holds handles to both kinds of target. Fields reach the copy through the
 * class's Describe, so unregistered ones keep their defaults.
 */
#include "TestComponents.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::Trace;
using enginetest::Tracer;

namespace {

// A record nested in Car: its handle has to be redirected too, which shows that the copy goes into
// fields of fields.
struct WheelSetup : Reflected {
    ENGINE_CLASS(WheelSetup, Reflected)
public:
    float radius = 0.3f;
    Handle<Transform> hub;
    static void Describe(ClassBuilder<WheelSetup>& c) {
        c.Field("radius", &WheelSetup::radius);
        c.Field("hub", &WheelSetup::hub);
    }
};

class Car : public MonoBehaviour {
    ENGINE_CLASS(Car, MonoBehaviour)
public:
    int gears = 5;
    std::string model = "stock";
    Vector3 centerOfMass = Vector3::zero;
    Handle<GameObject> body;               // inside the tree: must point into the copy
    Handle<GameObject> track;              // outside the tree: must stay
    std::vector<Handle<Transform>> wheels; // inside
    WheelSetup front;
    // Left out of Describe: the original holds 99, the copy must hold 0.
    int notSerialised = 0;
    bool awakeSawBody = false;

    static void Describe(ClassBuilder<Car>& c) {
        c.Field("gears", &Car::gears);
        c.Field("model", &Car::model);
        c.Field("centerOfMass", &Car::centerOfMass);
        c.Field("body", &Car::body);
        c.Field("track", &Car::track);
        c.Field("wheels", &Car::wheels);
        c.Field("front", &Car::front);
    }
    void Awake() override { awakeSawBody = static_cast<bool>(body); }
};

class InstantiateTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        track = GameObject::Create("track");
        prefab = GameObject::Create("car");
        GameObject* body = GameObject::Create("body");
        body->GetTransform()->SetParent(prefab->GetTransform());
        body->GetTransform()->SetLocalPosition(Vector3(0, 1, 0));
        GameObject* wheel = GameObject::Create("wheel");
        wheel->GetTransform()->SetParent(body->GetTransform());
        wheel->SetTag("wheel");
        wheel->SetLayer(11);
        GameObject* lights = GameObject::Create("lights");
        lights->GetTransform()->SetParent(prefab->GetTransform());
        lights->SetActive(false);
        // The object is already inactive, so Awake is put off and the label is set before it runs.
        lights->AddComponent<Tracer>()->label = "lights";

        // The prefab is active, so Car's Awake runs inside this call, before body is set. The
        // original's awakeSawBody therefore stays false, and true on the copy can only come from
        // the copy's own Awake.
        car = prefab->AddComponent<Car>();
        car->gears = 6;
        car->model = "drift";
        car->centerOfMass = Vector3(0, -0.5f, 0.1f);
        car->body = body;
        car->track = track;
        // The empty second entry must survive as an empty one, keeping the list at two.
        car->wheels = {wheel->GetTransform(), nullptr};
        car->front.radius = 0.35f;
        car->front.hub = wheel->GetTransform();
        car->notSerialised = 99;
        // Drops whatever the setup traced, so the tests see only their own callbacks.
        Trace().clear();
    }
    GameObject* track = nullptr;
    GameObject* prefab = nullptr;
    Car* car = nullptr;
};

} // namespace

TEST_F(InstantiateTest, CopiesTheTreeAndTheRegisteredFields) {
    GameObject* copy = Object::Instantiate(prefab);
    ASSERT_NE(copy, prefab);
    EXPECT_EQ(copy->GetName(), "car(Clone)");
    // Found by path through the copy's own hierarchy, so the parent links were copied as well.
    Transform* wheel = copy->GetTransform()->Find("body/wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->GetGameObject()->GetTag(), "wheel");
    EXPECT_EQ(wheel->GetGameObject()->GetLayer(), 11);
    EXPECT_EQ(copy->GetTransform()->Find("body")->LocalPosition(), Vector3(0, 1, 0));

    Car* c = copy->GetComponent<Car>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gears, 6);
    EXPECT_EQ(c->model, "drift");
    EXPECT_EQ(c->centerOfMass, Vector3(0, -0.5f, 0.1f));
    EXPECT_EQ(c->notSerialised, 0);
    EXPECT_FLOAT_EQ(c->front.radius, 0.35f);
}

TEST_F(InstantiateTest, ReferencesInsideTheTreePointToTheCopy) {
    GameObject* copy = Object::Instantiate(prefab);
    Car* c = copy->GetComponent<Car>();
    Transform* wheel = copy->GetTransform()->Find("body/wheel");
    EXPECT_EQ(c->body.Get(), copy->GetTransform()->Find("body")->GetGameObject());
    EXPECT_EQ(c->track.Get(), track);
    ASSERT_EQ(c->wheels.size(), 2u);
    EXPECT_EQ(c->wheels[0].Get(), wheel);
    EXPECT_EQ(c->wheels[1].Get(), nullptr);
    EXPECT_EQ(c->front.hub.Get(), wheel);
    EXPECT_TRUE(c->awakeSawBody); // creation callbacks run after the references are set
}

TEST_F(InstantiateTest, CallbacksRunInsideTheCallAndInactiveChildrenStayInactive) {
    GameObject* copy = Object::Instantiate(prefab);
    EXPECT_TRUE(Trace().empty()); // the lights are inactive in the original too
    GameObject* lights = copy->GetTransform()->Find("lights")->GetGameObject();
    EXPECT_FALSE(lights->ActiveSelf());
    // The deferred Awake and OnEnable run inside this call, without waiting for a frame.
    lights->SetActive(true);
    EXPECT_THAT(Trace(), ::testing::ElementsAre("lights:Awake", "lights:OnEnable"));
}

TEST_F(InstantiateTest, PlacesTheCopyUnderAParentAtAPose) {
    GameObject* holder = GameObject::Create("holder");
    holder->GetTransform()->SetPosition(Vector3(10, 0, 0));
    // The pose is in world space: with the holder at x = 10, world x = 1 becomes local x = 1 - 10
    // = -9.
    GameObject* copy = Object::Instantiate(prefab, Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), holder->GetTransform());
    EXPECT_EQ(copy->GetTransform()->GetParent(), holder->GetTransform());
    EXPECT_EQ(copy->GetTransform()->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), Vector3(-9, 2, 3));
    // A turn of 90 degrees about y takes the forward axis to the right.
    EXPECT_TRUE(copy->GetTransform()->Forward() == Vector3::right);
}

TEST_F(InstantiateTest, NoneIsALoggedError) {
    EXPECT_EQ(Object::Instantiate(nullptr), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(InstantiateTest, TemplatesStayDormantAndTheirCopiesComeAlive) {
    GameObject* prefabRoot = GameObject::Create("bumper");
    // Marked before part is attached, so part becomes dormant by being parented below a template,
    // and its Tracer does not awake.
    prefabRoot->MarkAsTemplate();
    GameObject* part = GameObject::Create("part");
    part->GetTransform()->SetParent(prefabRoot->GetTransform());
    part->AddComponent<Tracer>()->label = "part";
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(part->IsTemplate());
    EXPECT_FALSE(part->ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("part"), nullptr);
    // Even a search that includes inactive objects leaves templates out: it returns the Tracer on
    // the prefab's lights, not the one on part.
    EXPECT_EQ(FindObjectOfType<Tracer>(true), prefab->GetComponentInChildren<Tracer>(true));

    GameObject* copy = Object::Instantiate(prefabRoot);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_THAT(Trace(), ::testing::ElementsAre("part:Awake", "part:OnEnable"));

    // The scene is registered with an empty function, so what can be found after the load is what
    // survived it: the template does, its copy in the old scene does not.
    SceneManager::RegisterScene("next", [] {});
    SceneManager::LoadScene("next");
    EXPECT_NE(prefabRoot->GetTransform()->Find("part"), nullptr); // still loaded
    EXPECT_EQ(GameObject::Find("bumper(Clone)"), nullptr);
}
