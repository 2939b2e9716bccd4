#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class TransformTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        parent = GameObject::Create("parent")->GetTransform();
        child = GameObject::Create("child")->GetTransform();
        parent->SetPosition(Vector3(10, 0, 0));
        parent->SetRotation(Quaternion::Euler(0, 90, 0));
        parent->SetLocalScale(Vector3(2, 2, 2));
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

bool Near(const Vector3& a, const Vector3& b) { return (a - b).Magnitude() < 1e-4f; }

} // namespace

TEST_F(TransformTest, LocalPoseComposesWithTheParent) {
    child->SetParent(parent, false);
    child->SetLocalPosition(Vector3(0, 0, 1)); // one unit along the parent's forward (= world right), scaled 2
    EXPECT_TRUE(Near(child->Position(), Vector3(12, 0, 0)));
    EXPECT_TRUE(Near(child->Forward(), Vector3::right));
    EXPECT_TRUE(Near(child->LossyScale(), Vector3(2, 2, 2)));
    EXPECT_TRUE(Near(parent->InverseTransformPoint(child->Position()), Vector3(0, 0, 1)));
    EXPECT_TRUE(Near(parent->TransformDirection(Vector3::forward), Vector3::right));
    EXPECT_TRUE(Near(parent->TransformVector(Vector3::forward), Vector3(2, 0, 0)));
    EXPECT_TRUE(Near(parent->InverseTransformDirection(Vector3::right), Vector3::forward));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalPoseAsAsked) {
    child->SetPosition(Vector3(1, 2, 3));
    child->SetParent(parent, true);
    EXPECT_TRUE(Near(child->Position(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(child->LossyScale(), Vector3::one));

    Transform* other = GameObject::Create("other")->GetTransform();
    other->SetLocalPosition(Vector3(1, 2, 3));
    other->SetParent(parent, false);
    EXPECT_TRUE(Near(other->LocalPosition(), Vector3(1, 2, 3)));
    EXPECT_FALSE(Near(other->Position(), Vector3(1, 2, 3)));
}

TEST_F(TransformTest, CyclesAreRefused) {
    child->SetParent(parent);
    parent->SetParent(child);
    EXPECT_EQ(parent->GetParent(), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform* a = GameObject::Create("a")->GetTransform();
    Transform* b = GameObject::Create("b")->GetTransform();
    Transform* c = GameObject::Create("c")->GetTransform();
    for (Transform* t : {a, b, c}) t->SetParent(parent);
    c->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    c->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(2), c);
    EXPECT_EQ(parent->GetChild(3), nullptr);
    EXPECT_TRUE(c->IsChildOf(parent));
    parent->DetachChildren();
    EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(TransformTest, RotateTranslateAndLookAt) {
    Transform* t = GameObject::Create("t")->GetTransform();
    t->Rotate(Vector3(0, 90, 0));
    t->Translate(Vector3(0, 0, 2)); // along its own forward
    EXPECT_TRUE(Near(t->Position(), Vector3(2, 0, 0)));
    t->Translate(Vector3(0, 0, 2), Space::World);
    EXPECT_TRUE(Near(t->Position(), Vector3(2, 0, 2)));
    t->LookAt(Vector3(2, 0, 10));
    EXPECT_TRUE(Near(t->Forward(), Vector3::forward));
    t->RotateAround(Vector3::zero, Vector3::up, 90);
    EXPECT_TRUE(Near(t->Position(), Vector3(2, 0, -2)));
    EXPECT_TRUE(Near(t->Forward(), Vector3::right));
    EXPECT_NEAR(t->EulerAngles().y, 90.0f, 1e-3f);
}
