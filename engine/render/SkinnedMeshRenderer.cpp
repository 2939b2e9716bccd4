/*
 * Stores a mesh, its bones and a root bone through handles, and derives world bounds from the
 * mesh's own box. Bone poses play no part in those bounds.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

void SkinnedMeshRenderer::Describe(ClassBuilder<SkinnedMeshRenderer>& c) {
    c.Field("sharedMesh", &SkinnedMeshRenderer::m_sharedMesh);
    c.Field("bones", &SkinnedMeshRenderer::m_bones);
    c.Field("rootBone", &SkinnedMeshRenderer::m_rootBone);
}

std::vector<Transform*> SkinnedMeshRenderer::Bones() const {
    std::vector<Transform*> out;
    out.reserve(m_bones.size());
    // Freed bones keep their place as nullptr, because dropping them would shift the later indices
    // away from the mesh's bone order.
    for (const Handle<Transform>& bone : m_bones) out.push_back(bone.Get());
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) { m_bones.assign(bones.begin(), bones.end()); }

bool SkinnedMeshRenderer::ComputeBounds(Bounds& bounds) const {
    const Mesh* mesh = m_sharedMesh.Get();
    if (!mesh) return false;
    const Transform* root = m_rootBone.Get();
    bounds = TransformBounds((root ? root : GetTransform())->LocalToWorldMatrix(), mesh->bounds);
    return true;
}

} // namespace engine
