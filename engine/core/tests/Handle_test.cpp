/*
 * Checks that a Handle stops resolving once its object is freed, whether by DestroyImmediate or a
 * runtime reset, even when the object's slot is taken again. Handles also convert along the class
 * tree.
 */
#include "engine/core/Handle.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The pattern many game classes use: a static instance that is never cleared.
class Singleton : public MonoBehaviour {
    ENGINE_CLASS(Singleton, MonoBehaviour)
public:
    // Lives longer than a single test, so after a reset it still refers to the freed object and
    // must read as none.
    static inline Handle<Singleton> instance;
    void Awake() override { instance = this; }
};

class HandleTest : public engine::testing::EngineTest {};

} // namespace

TEST_F(HandleTest, ReadsAsNoneOnceTheObjectIsFreed) {
    GameObject* go = GameObject::Create("x");
    Handle<GameObject> h(go);
    Handle<Transform> t(go->GetTransform());
    EXPECT_EQ(h.Get(), go);
    EXPECT_TRUE(h == go);
    Object::DestroyImmediate(go);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_TRUE(h == nullptr);
    EXPECT_TRUE(h.IsStale());
    EXPECT_FALSE(t);
    // Stale means freed, not empty: a handle that was never set is not stale.
    EXPECT_FALSE(Handle<GameObject>().IsStale());
}

TEST_F(HandleTest, AReusedSlotDoesNotReviveAnOldHandle) {
    GameObject* first = GameObject::Create("first");
    Handle<GameObject> old(first);
    const auto slot = first->SlotIndex();
    Object::DestroyImmediate(first);
    GameObject* second = nullptr;
    // Creates up to 16 objects until one lands in the old slot. The ASSERT after it matters,
    // because without a reused slot the last check would prove nothing.
    for (int i = 0; i < 16 && (!second || second->SlotIndex() != slot); ++i) second = GameObject::Create("n");
    ASSERT_EQ(second->SlotIndex(), slot);
    EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(HandleTest, StaticInstanceOfADestroyedSingletonReadsAsNone) {
    GameObject::Create("s")->AddComponent<Singleton>();
    ASSERT_TRUE(Singleton::instance);
    Runtime::Get().Reset();
    EXPECT_FALSE(Singleton::instance);
    EXPECT_EQ(Singleton::instance.operator->(), nullptr);
}

TEST_F(HandleTest, ConvertsToABaseHandle) {
    auto* s = GameObject::Create("s")->AddComponent<Singleton>();
    Handle<Singleton> derived(s);
    Handle<MonoBehaviour> base = derived;
    Handle<Component> component(base);
    EXPECT_EQ(component.Get(), s);
}
