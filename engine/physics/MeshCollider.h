#pragma once
// A collider made from a mesh: a static triangle mesh (double-sided for contacts, front
// faces only for queries), or the convex hull of its vertices when convex. A mesh collider
// on a non-kinematic body is always used as its convex hull (logged once when not marked
// convex). The mesh is scaled with the object. The collider keeps its own copy of the
// shape, so it stays when the mesh is freed (until the shape must be rebuilt).

#include "engine/physics/Collider.h"
#include "engine/core/Handle.h"
#include "engine/data/Mesh.h"

#include <cstdint>

namespace engine {

class MeshCollider : public Collider {
    ENGINE_CLASS(MeshCollider, Collider)
public:
    static void Describe(ClassBuilder<MeshCollider>& c);

    /// The mesh in use. A collider added without one takes its object's MeshFilter mesh when
    /// the physics layer first sees it (before the next query, physics step or the end of
    /// the frame); asking for it does that at once.
    Mesh* SharedMesh() const;
    /// Also re-reads the mesh when it is the same one, after its vertices or triangles
    /// changed. nullptr leaves the collider without a shape.
    void SetSharedMesh(Mesh* mesh);
    bool IsConvex() const { return m_convex; }
    void SetConvex(bool convex);

private:
    void FillGeometry(physics_detail::ColliderGeometry& out) const override;
    void FitToObject() override;

    Handle<Mesh> m_sharedMesh;
    bool m_convex = false;
    bool m_meshAssigned = false;
    std::uint64_t m_meshRevision = 0;
};

} // namespace engine
