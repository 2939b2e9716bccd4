/*
 * Checks where a box collider gets its size and centre from, and that rays meet it at the
 * distances those values give. The tests build a host object, attach a mesh or set values, and
 * read the collider back. StripBuilder adds its box in the middle of a frame, which pins down that
 * the fit comes before the mesh is gone.
 */
#include "TestScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace physicstest;

namespace {

class BoxColliderTest : public PhysicsTest {};

// Adds a box in its Update and strips the mesh filter in the same frame, as the track
// builder does.
class StripBuilder : public MonoBehaviour {
    ENGINE_CLASS(StripBuilder, MonoBehaviour)
public:
    void Update() override {
        // Once the box exists, later Updates do nothing, so the mesh filter is destroyed just
        // once.
        if (GetComponent<BoxCollider>()) return;
        GetGameObject()->AddComponent<BoxCollider>();
        Object::Destroy(GetComponent<MeshFilter>());
    }
};

TEST_F(BoxColliderTest, ABoxAddedWithoutASizeFitsTheMeshBounds) {
    Mesh* mesh = BoxMesh({2, 4, 6});
    for (Vector3& v : mesh->vertices) v += Vector3(1, 0, 0);
    mesh->RecalculateBounds();
    GameObject* host = Object("host", {0, 0, 0});
    host->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* box = host->AddComponent<BoxCollider>();
    EXPECT_EQ(box->Size(), Vector3(2, 4, 6));
    EXPECT_EQ(box->Center(), Vector3(1, 0, 0));
    // Hit where the mesh is, not where the object's origin is.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 0, -10}, Vector3::forward, hit));
    // The box reaches from z = -3 to 3, so a ray from z = -10 travels 7.
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
}

TEST_F(BoxColliderTest, ABoxAddedDuringAFrameFitsBeforeTheFrameStripsTheMesh) {
    Mesh* mesh = BoxMesh({3, 1, 3});
    GameObject* host = Object("host", {0, 0, 0});
    host->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    host->AddComponent<StripBuilder>();
    Frame();
    EXPECT_EQ(host->GetComponent<MeshFilter>(), nullptr);
    auto* box = host->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), Vector3(3, 1, 3));
}

TEST_F(BoxColliderTest, SizeIsOneWithoutAMeshAndKeptWhenSet) {
    auto* plain = Object("plain", {0, 0, 0})->AddComponent<BoxCollider>();
    EXPECT_EQ(plain->Size(), Vector3::one);

    GameObject* host = Object("host", {0, 0, 0});
    host->AddComponent<MeshFilter>()->SetSharedMesh(BoxMesh({5, 5, 5}));
    auto* sized = host->AddComponent<BoxCollider>();
    // A set size wins over the 5 m mesh, also after a step, and the minus sign is dropped.
    sized->SetSize({-1, 2, 3});
    Step();
    EXPECT_EQ(sized->Size(), Vector3(1, 2, 3));
    EXPECT_EQ(sized->Center(), Vector3::zero);
}

TEST_F(BoxColliderTest, NonFiniteValuesAreRefused) {
    auto* box = Object("box", {0, 0, 0})->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    // One bad component refuses the whole vector, so y and z stay 2 as well. Each refused call
    // logs one warning.
    box->SetSize({NAN, 1, 1});
    box->SetCenter({0, INFINITY, 0});
    EXPECT_EQ(box->Size(), Vector3(2, 2, 2));
    EXPECT_EQ(box->Center(), Vector3::zero);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(BoxColliderTest, TheBoxScalesAndTurnsWithItsObject) {
    auto* box = StaticBox("box", {0, 0, 10}, {1, 1, 2});
    box->GetTransform()->SetLocalScale({1, 1, 3});
    box->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0)); // length now along x
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 0, 10}, Vector3::right, hit));
    // Length 2 scaled by 3 is 6: along x the box spans -3 to 3.
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    // Across z it is 1 thick, so the near face is at 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

} // namespace
