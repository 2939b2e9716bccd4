#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/MeshFilter.h"
#include "engine/render/TextMesh.h"

namespace engine {

bool MeshRenderer::ComputeBounds(Bounds& bounds) const {
    // A text mesh is what this renderer draws on its object: its text block is the bounds.
    if (const TextMesh* text = GetComponent<TextMesh>()) {
        if (!text->HasLines()) return false;
        const Rect r = text->LocalRect();
        const Bounds local(Vector3(r.x + r.width / 2.0f, r.y + r.height / 2.0f, text->OffsetZ()),
                           Vector3(r.width, r.height, 0.0f));
        bounds = TransformBounds(GetTransform()->LocalToWorldMatrix(), local);
        return true;
    }
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh) return false;
    bounds = TransformBounds(GetTransform()->LocalToWorldMatrix(), mesh->bounds);
    return true;
}

} // namespace engine
