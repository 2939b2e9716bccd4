/*
 * Tests how a mesh collider gets its mesh and which kind of shape it then has in the physics
 * world. Each test builds objects in the fixture's scene, steps the world where changes must reach
 * it, and then probes the shape with rays or a falling body. The captured log is checked as well,
 * since a fallback must warn and normal use must stay silent.
 */
#include "TestScene.h"

#include <gtest/gtest.h>

using namespace physicstest;

namespace {

class MeshColliderTest : public PhysicsTest {};

TEST_F(MeshColliderTest, AColliderAddedWithoutAMeshTakesTheFiltersMesh) {
    Mesh* mesh = Grid(10.0f);
    GameObject* host = Object("terrain_road", {0, 0.5f, 0}, 31);
    host->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* collider = host->AddComponent<MeshCollider>();
    EXPECT_EQ(collider->SharedMesh(), mesh);
    // With the filter gone, the ray below can only hit if the collider holds the mesh by itself.
    Object::DestroyImmediate(host->GetComponent<MeshFilter>());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 2}, Vector3::down, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_EQ(hit.GetGameObject(), host);
}

TEST_F(MeshColliderTest, BadTrianglesAreSkippedAndAMissingMeshGivesNoShape) {
    Mesh* mesh = Grid(10.0f);
    // Adds one triangle whose index 99 is out of range and a leftover index that completes no
    // triangle; the rest of the grid must still be hit.
    mesh->triangles.insert(mesh->triangles.end(), {0, 1, 99, 2});
    StaticMesh("floor", mesh, {0, 0, 0});
    auto* empty = Object("empty", {0, 0, 20})->AddComponent<MeshCollider>();
    Step(2);
    EXPECT_TRUE(Physics::Raycast({1, 5, 1}, Vector3::down));
    // This ray runs from z = 10 to 30, through the meshless object at z = 20. The same ray hits
    // once that object gets a mesh.
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, Vector3::forward, 20.0f));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "bad vertex index"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no mesh"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u); // not repeated every step

    empty->SetSharedMesh(Grid(4.0f));
    empty->GetTransform()->SetRotation(Quaternion::Euler(-90, 0, 0)); // front faces toward -z
    Step();
    EXPECT_TRUE(Physics::Raycast({0, 0, 10}, Vector3::forward, 20.0f));
}

TEST_F(MeshColliderTest, AConvexMeshHasTheMassDistributionOfItsHull) {
    // A 2 x 2 x 2 box mesh of 6 kg: I = m / 12 × (2² + 2²) = 4 on every axis.
    GameObject* go = Object("crate", {0, 0, 0});
    auto* collider = go->AddComponent<MeshCollider>();
    collider->SetSharedMesh(BoxMesh({2, 2, 2}));
    collider->SetConvex(true);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(6.0f);
    // Read without a step in between, so the mass properties must be up to date as soon as the
    // mass is set.
    const Vector3 inertia = rb->InertiaTensor();
    EXPECT_NEAR(inertia.x, 4.0f, 1e-3f);
    EXPECT_NEAR(inertia.y, 4.0f, 1e-3f);
    EXPECT_NEAR(inertia.z, 4.0f, 1e-3f);
    EXPECT_EQ(rb->CenterOfMass(), Vector3::zero);

    // A ray starting inside the hull does not hit it; from outside it does.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right, 10.0f));
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, Vector3::right, hit));
    // From x = -5 to the face at x = -1 is 4; the wider tolerance leaves room for the hull's
    // margin.
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
}

TEST_F(MeshColliderTest, ADynamicBodyUsesTheHullOfANonConvexMesh) {
    StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20}, 10);
    GameObject* go = Object("crate", {0, 3, 0});
    go->AddComponent<MeshCollider>()->SetSharedMesh(BoxMesh({1, 1, 1}));
    go->AddComponent<Rigidbody>();
    Step(100);
    // The ground's top is at y = 0, so a 1 m crate rests with its centre at 0.5.
    EXPECT_NEAR(go->GetTransform()->Position().y, 0.5f, 0.05f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "convex hull is used"));
}

TEST_F(MeshColliderTest, KinematicBodiesCarryTriangleMeshes) {
    GameObject* go = Object("platform", {0, 0, 0});
    go->AddComponent<MeshCollider>()->SetSharedMesh(Grid(4.0f));
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step();
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down));
    go->GetTransform()->SetPosition({10, 0, 0});
    // Moving the transform alone does not move the shape that rays see; the step carries the new
    // pose over.
    Step();
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down));
    EXPECT_TRUE(Physics::Raycast({10, 5, 0}, Vector3::down));
    // No warning means that the kinematic body kept its triangles and did not fall back to a hull,
    // as the dynamic crate above does.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(MeshColliderTest, TheShapeOutlivesAFreedMesh) {
    // A procedural mesh owned by the filter goes with it; the collider keeps its shape.
    GameObject* host = Object("skid", {0, 0, 0});
    auto* filter = host->AddComponent<MeshFilter>();
    filter->GetMesh()->CopyFrom(*Grid(10.0f));
    host->AddComponent<MeshCollider>();
    // Lets the shape enter the world while its mesh still exists.
    Step();
    Object::Destroy(filter);
    Step(2);
    // The collider's reference reads null once the mesh is gone, yet the ray still hits, and the
    // null is not reported as a missing mesh.
    EXPECT_EQ(host->GetComponent<MeshCollider>()->SharedMesh(), nullptr);
    EXPECT_TRUE(Physics::Raycast({1, 5, 1}, Vector3::down));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

} // namespace
