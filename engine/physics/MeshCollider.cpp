/*
 * Hands a mesh and its convex flag to the physics world: the setters record a change and call
 * MarkChanged, and FillGeometry copies out the current state.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/data/MeshFilter.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

void MeshCollider::Describe(ClassBuilder<MeshCollider>& c) {
    c.Field("sharedMesh", &MeshCollider::m_sharedMesh);
    c.Field("convex", &MeshCollider::m_convex);
}

Mesh* MeshCollider::SharedMesh() const {
    physics_detail::World::Get().EnsureSeen(const_cast<MeshCollider*>(this));
    return m_sharedMesh.Get();
}

void MeshCollider::SetSharedMesh(Mesh* mesh) {
    m_sharedMesh = mesh;
    m_meshAssigned = true;
    // Rises even when the same mesh is assigned again, so a mesh edited in place still shows up as
    // a new revision.
    ++m_meshRevision;
    MarkChanged();
}

void MeshCollider::SetConvex(bool convex) {
    m_convex = convex;
    MarkChanged();
}

void MeshCollider::FitToObject() {
    // SetSharedMesh(nullptr) also sets m_meshAssigned, so a deliberate null is not replaced by the
    // MeshFilter's mesh.
    if (m_meshAssigned || m_sharedMesh.Get()) return;
    if (const MeshFilter* filter = GetComponent<MeshFilter>()) m_sharedMesh = filter->SharedMesh();
}

void MeshCollider::FillGeometry(physics_detail::ColliderGeometry& out) const {
    out.kind = physics_detail::GeometryKind::Mesh;
    out.mesh = m_sharedMesh.Get();
    out.meshLost = m_sharedMesh.IsStale();
    out.meshRevision = m_meshRevision;
    out.convex = m_convex;
}

} // namespace engine
