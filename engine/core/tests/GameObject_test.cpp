#include "TestComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::Tracer;

namespace {

class Marker : public MonoBehaviour {
    ENGINE_CLASS(Marker, MonoBehaviour)
};

// root (active) -> a (active) -> a1 (inactive) ; root -> b (active, tag "CheckPoint")
class GameObjectTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("root");
        a = Child("a", root);
        a1 = Child("a1", a);
        b = Child("b", root);
        b->SetTag("CheckPoint");
        a1->AddComponent<Marker>();
        a1->SetActive(false);
        root->AddComponent<Tracer>();
    }
    static GameObject* Child(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetParent(parent->GetTransform());
        return go;
    }
    GameObject *root, *a, *a1, *b;
};

} // namespace

TEST_F(GameObjectTest, FindSeesOnlyActiveObjectsAndTakesPaths) {
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(GameObject::Find("a1"), nullptr);
    EXPECT_EQ(GameObject::Find("root/a"), a);
    EXPECT_EQ(GameObject::Find("/root/b"), b);
    EXPECT_EQ(GameObject::Find("root/a/a1"), nullptr);
    EXPECT_EQ(GameObject::Find("a/a1"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("CheckPoint"), b);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);
}

TEST_F(GameObjectTest, TransformFindIncludesInactiveChildren) {
    EXPECT_EQ(root->GetTransform()->Find("a/a1"), a1->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("a/zz"), nullptr);
    EXPECT_EQ(root->GetTransform()->Find(""), nullptr);
}

TEST_F(GameObjectTest, ComponentSearchesRespectActivityUnlessAsked) {
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), a1->GetComponent<Marker>());
    EXPECT_EQ(root->GetComponentsInChildren<Transform>().size(), 3u);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 4u);
    EXPECT_EQ(a1->GetComponentInParent<Tracer>(), root->GetComponent<Tracer>());
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(true), a1->GetComponent<Marker>());
    EXPECT_EQ(FindObjectsOfType<Transform>().size(), 3u);
}

TEST_F(GameObjectTest, LayerOutsideTheRangeIsRefused) {
    b->SetLayer(31);
    b->SetLayer(32);
    b->SetLayer(-1);
    EXPECT_EQ(b->GetLayer(), 31);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveObjectDeactivatesTheMovedTree) {
    auto* tracer = b->AddComponent<Tracer>();
    b->GetTransform()->SetParent(a1->GetTransform());
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_FALSE(tracer->IsActiveAndEnabled());
    b->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(b->ActiveInHierarchy());
    EXPECT_EQ(b->GetScene(), root->GetScene());
}
