/*
 * Checks that a mesh derives bounds and normals from its arrays, and that a mesh filter copies a
 * shared mesh only on request. The mesh tests fill the arrays by hand and then call the
 * recalculation, since the results are read from plain fields. Reported problems are counted
 * through log.
 */
#include "engine/data/Mesh.h"
#include "engine/data/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class MeshTest : public engine::testing::EngineTest {};

// A unit quad in the xz plane whose front faces up: (0,0,0), (0,0,1), (1,0,1), (1,0,0).
void MakeQuad(Mesh& mesh) {
    mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    // Both triangles run clockwise seen from above: for 0, 1, 2 the edges (0,0,1) and (1,0,1) have
    // the cross product (0,1,0), which is up.
    mesh.triangles = {0, 1, 2, 0, 2, 3};
}

TEST_F(MeshTest, RecalculateBoundsSpansTheVertices) {
    Mesh mesh;
    mesh.vertices = {{-1, 2, 3}, {4, -5, 6}, {0, 0, 0}};
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.bounds.Min(), Vector3(-1, -5, 0));
    EXPECT_EQ(mesh.bounds.Max(), Vector3(4, 2, 6));
    mesh.vertices.clear();
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.bounds.Size(), Vector3::zero);
}

TEST_F(MeshTest, RecalculateNormalsPointOutOfClockwiseFrontFaces) {
    Mesh mesh;
    MakeQuad(mesh);
    mesh.vertices.push_back({5, 5, 5}); // used by no triangle
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mesh.normals[i], Vector3::up) << i;
    EXPECT_EQ(mesh.normals[4], Vector3::zero);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(MeshTest, RecalculateNormalsSkipsBadTrianglesWithOneWarning) {
    Mesh mesh;
    MakeQuad(mesh);
    // Only 0, 1, 2 is usable: 9 and -1 are out of range, and the last 0, 2 is incomplete. Vertex 3
    // appears in bad triangles alone, so its normal stays zero.
    mesh.triangles = {0, 1, 2, 0, 9, 3, -1, 2, 3, 0, 2};
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 4u);
    EXPECT_EQ(mesh.normals[1], Vector3::up);
    EXPECT_EQ(mesh.normals[3], Vector3::zero);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(MeshTest, FilterOwnsACopyOnlyWhenAskedForItsOwnMesh) {
    Mesh shared;
    MakeQuad(shared);
    shared.SetName("quad");
    auto* filter = GameObject::Create("host")->AddComponent<MeshFilter>();
    filter->SetSharedMesh(&shared);
    EXPECT_EQ(filter->SharedMesh(), &shared);

    Mesh* own = filter->GetMesh();
    ASSERT_NE(own, &shared);
    EXPECT_EQ(filter->SharedMesh(), own);
    EXPECT_EQ(own->vertices.size(), 4u);
    EXPECT_EQ(own->GetName(), "quad");
    EXPECT_EQ(filter->GetMesh(), own); // made once

    // Taken while the copy is alive, so its end can be seen without touching a freed pointer.
    Handle<Mesh> ownHandle(own);
    filter->SetSharedMesh(&shared); // frees the copy
    EXPECT_TRUE(ownHandle.IsStale());
    EXPECT_EQ(filter->SharedMesh(), &shared);
}

} // namespace
