/*
 * Checks the life of a singleton component: created on first read, kept when a duplicate appears,
 * replaced after destruction and no longer created once the application quits. Small component
 * types stand in for real singletons, and the tests compare the pointers from Instance() with the
 * objects that exist in the scene. Instance and quit flag are static per type, so they must be
 * reset around each test. The same rules are then checked on the basic form of the template.
 */
#include "foundation/patterns/VxSingleton.h"
#include "foundation/patterns/VxBasicSingleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

namespace SingletonTest {

class Counter : public VxPlugin::VxPattern::VxSingleton<Counter> {
    ENGINE_CLASS(Counter, VxPlugin::VxPattern::VxSingleton<Counter>)
public:
    int hookRuns = 0;
    int value = 0;

protected:
    // Counts the runs per component, so a test can tell that the hook ran once for the instance
    // and not at all for a duplicate.
    void OnSingletonCreated() override { ++hookRuns; }
};

// A second singleton type, used as a bystander on a duplicate's object and to show that types
// share no state.
class Other : public VxPlugin::VxPattern::VxSingleton<Other> {
    ENGINE_CLASS(Other, VxPlugin::VxPattern::VxSingleton<Other>)
};

// Calls Instance() from its own Awake, before a later component of the same object wakes.
class EarlyReader : public engine::MonoBehaviour {
    ENGINE_CLASS(EarlyReader, engine::MonoBehaviour)
public:
    Counter* seen = nullptr;
    void Awake() override { seen = Counter::Instance(); }
};

} // namespace SingletonTest

namespace {

using SingletonTest::Counter;
using SingletonTest::Other;

// Resets Counter and Other on both sides of each test, since a quit flag left set would stop the
// next test from creating its instance.
class VxSingletonTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Counter::ResetForTesting();
        Other::ResetForTesting();
    }
    void TearDown() override {
        Counter::ResetForTesting();
        Other::ResetForTesting();
        EngineTest::TearDown();
    }
    // Passes over empty entries and objects already waiting to be destroyed, so only objects that
    // will stay are counted.
    static int ObjectsNamed(const std::string& name) {
        int count = 0;
        for (engine::GameObject* go : engine::GameObject::All())
            if (go && !go->IsDestroyPending() && go->GetName() == name) ++count;
        return count;
    }
};

TEST_F(VxSingletonTest, FirstReadCreatesOneObjectNamedAfterTheType) {
    Counter* first = Counter::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->GetName(), "SingletonTest.Counter");
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(ObjectsNamed("SingletonTest.Counter"), 1);
    EXPECT_EQ(first->hookRuns, 1);
}

TEST_F(VxSingletonTest, SceneDuplicateDestroysItsWholeObjectAndTheFirstKeepsItsState) {
    Counter* first = Counter::Instance();
    first->value = 7;
    engine::GameObject* duplicateObject = engine::GameObject::Create("LoadedLater");
    auto* bystander = duplicateObject->AddComponent<Other>();
    // The handle reads null once the object is gone, while the raw pointer would dangle after the
    // frame below.
    engine::Handle<engine::GameObject> duplicate(duplicateObject);
    Counter* second = duplicateObject->AddComponent<Counter>();
    // The duplicate is turned down at once, before its object is removed, so its creation hook
    // must not have run.
    EXPECT_EQ(second->hookRuns, 0);
    Frame();
    EXPECT_EQ(duplicate.Get(), nullptr) << "the duplicate's object, with its other components, is removed";
    (void)bystander;
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(first->value, 7);
}

TEST_F(VxSingletonTest, ComponentRegisteredBeforeItsOwnAwakeKeepsItself) {
    // The reader wakes first and finds the (not yet awake) counter through the scene query.
    engine::GameObject* go = engine::GameObject::Create("Placed");
    // The object stays inactive while both components are added, so neither wakes early.
    // Activating it then wakes the reader before the counter, which is the order under test.
    go->SetActive(false);
    auto* reader = go->AddComponent<SingletonTest::EarlyReader>();
    auto* counter = go->AddComponent<Counter>();
    engine::Handle<engine::GameObject> placed(go);
    go->SetActive(true);
    Frame();
    ASSERT_NE(placed.Get(), nullptr);
    EXPECT_EQ(Counter::Instance(), counter);
    // The counter is found by the reader's call and later runs its own Awake, yet the hook may run
    // only once.
    EXPECT_EQ(counter->hookRuns, 1);
    (void)reader;
}

TEST_F(VxSingletonTest, QuittingStopsCreationPerType) {
    Counter* live = Counter::Instance();
    // Calling the handler directly sets the quit state for this type without ending the test
    // program.
    live->OnApplicationQuit();
    EXPECT_EQ(Counter::Instance(), live) << "a live instance is still returned";
    // Immediate destruction leaves no live instance, so the next read would have to create one and
    // shows whether the flag prevents it.
    engine::Object::DestroyImmediate(live->GetGameObject());
    EXPECT_EQ(Counter::Instance(), nullptr);
    EXPECT_EQ(ObjectsNamed("SingletonTest.Counter"), 0);
    EXPECT_NE(Other::Instance(), nullptr) << "another type's flag is separate";
}

TEST_F(VxSingletonTest, DestroyedInstanceIsReplacedOnNextRead) {
    Counter* first = Counter::Instance();
    engine::Object::DestroyImmediate(first->GetGameObject());
    Counter* fresh = Counter::Instance();
    ASSERT_NE(fresh, nullptr);
    // The hook count belongs to the new component, so 1 means the replacement went through
    // creation like the first.
    EXPECT_EQ(fresh->hookRuns, 1);
}

} // namespace

namespace SingletonTest {

class Basic : public VxPattern::VxBasicSingleton<Basic> {
    ENGINE_CLASS(Basic, VxPattern::VxBasicSingleton<Basic>)
};

} // namespace SingletonTest

namespace {

TEST_F(VxSingletonTest, BasicFormKeepsTheSameInstanceRules) {
    // The fixture does not reset Basic, so this test does it at the start and again at the end,
    // after it has set the quit flag.
    SingletonTest::Basic::ResetForTesting();
    SingletonTest::Basic* first = SingletonTest::Basic::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->GetName(), "SingletonTest.Basic");
    engine::Handle<engine::GameObject> duplicate(engine::GameObject::Create("Copy"));
    duplicate->AddComponent<SingletonTest::Basic>();
    Frame();
    EXPECT_EQ(duplicate.Get(), nullptr);
    EXPECT_EQ(SingletonTest::Basic::Instance(), first);
    first->OnApplicationQuit();
    engine::Object::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(SingletonTest::Basic::Instance(), nullptr);
    SingletonTest::Basic::ResetForTesting();
}

} // namespace
