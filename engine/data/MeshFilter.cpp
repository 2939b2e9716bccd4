/*
 * Pairs a handle to the mesh in use with an optional owned mesh; both setters update the two
 * together.
 */
#include "engine/data/MeshFilter.h"

namespace engine {

MeshFilter::MeshFilter() = default;
MeshFilter::~MeshFilter() = default;

void MeshFilter::Describe(ClassBuilder<MeshFilter>& c) { c.Field("sharedMesh", &MeshFilter::m_sharedMesh); }

void MeshFilter::SetSharedMesh(Mesh* mesh) {
    m_sharedMesh = mesh;
    // Passing the filter's own mesh back keeps it; freeing it here would destroy the mesh just
    // set.
    if (m_ownedMesh.get() != mesh) m_ownedMesh.reset();
}

Mesh* MeshFilter::GetMesh() {
    Mesh* current = m_sharedMesh.Get();
    if (m_ownedMesh && current == m_ownedMesh.get()) return current;
    auto own = std::make_unique<Mesh>();
    if (current) own->CopyFrom(*current);
    SetMesh(std::move(own));
    return m_ownedMesh.get();
}

void MeshFilter::SetMesh(std::unique_ptr<Mesh> mesh) {
    m_ownedMesh = std::move(mesh);
    m_sharedMesh = m_ownedMesh.get();
}

} // namespace engine
