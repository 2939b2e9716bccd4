#pragma once
// Draws a mesh deformed by a list of bone transforms (the car shadow, characters). Headless
// it keeps the mesh and bones; its bounds are the mesh's bounds around the root bone (its
// own transform when no root bone is set).

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/Mesh.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class SkinnedMeshRenderer final : public Renderer {
    ENGINE_CLASS(SkinnedMeshRenderer, Renderer)
public:
    SkinnedMeshRenderer() = default;
    static void Describe(ClassBuilder<SkinnedMeshRenderer>& c);

    /// The mesh in bind pose; not owned.
    Mesh* SharedMesh() const { return m_sharedMesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { m_sharedMesh = mesh; }
    /// One transform per bone, in the mesh's bone order; entries may have been freed (nullptr).
    std::vector<Transform*> Bones() const;
    void SetBones(const std::vector<Transform*>& bones);
    Transform* RootBone() const { return m_rootBone.Get(); }
    void SetRootBone(Transform* bone) { m_rootBone = bone; }

protected:
    bool ComputeBounds(Bounds& bounds) const override;

private:
    Handle<Mesh> m_sharedMesh;
    std::vector<Handle<Transform>> m_bones;
    Handle<Transform> m_rootBone;
};

} // namespace engine
