#pragma once
// Holds the mesh an object draws with (and that colliders added to it take their shape from).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
    ENGINE_CLASS(MeshFilter, Component)
public:
    MeshFilter();
    ~MeshFilter() override;
    static void Describe(ClassBuilder<MeshFilter>& c);

    /// The mesh in use (this filter's own mesh once it has one); nullptr when none.
    Mesh* SharedMesh() const { return m_sharedMesh.Get(); }
    /// Uses a mesh owned elsewhere (a loaded asset); frees this filter's own mesh.
    void SetSharedMesh(Mesh* mesh);
    /// This filter's own mesh, for procedural geometry: made on first call as a copy of the
    /// shared mesh (empty without one) and used from then on. Freed with the component.
    Mesh* GetMesh();
    /// Takes ownership of `mesh` and uses it (nullptr: no mesh).
    void SetMesh(std::unique_ptr<Mesh> mesh);

private:
    Handle<Mesh> m_sharedMesh;
    std::unique_ptr<Mesh> m_ownedMesh;
};

} // namespace engine
