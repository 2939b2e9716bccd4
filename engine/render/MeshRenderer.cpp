#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/MeshFilter.h"

namespace engine {

bool MeshRenderer::ComputeBounds(Bounds& bounds) const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh) return false;
    bounds = TransformBounds(GetTransform()->LocalToWorldMatrix(), mesh->bounds);
    return true;
}

} // namespace engine
