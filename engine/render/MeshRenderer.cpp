#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/MeshFilter.h"
#include "engine/render/TextMesh.h"

#include <cmath>

namespace engine {

bool MeshRenderer::ComputeBounds(Bounds& bounds) const {
    // A text mesh is what this renderer draws on its object: its text block is the bounds.
    if (!m_textMesh.Get()) m_textMesh = GetComponent<TextMesh>();
    if (const TextMesh* text = m_textMesh.Get()) {
        if (!text->HasLines()) return false;
        // The flat box's world extents from the matrix's absolute columns: the same box as
        // moving its corners, at a fraction of the cost.
        const Rect r = text->LocalRect();
        const Matrix4x4 m = GetTransform()->LocalToWorldMatrix();
        const float hx = r.width / 2.0f, hy = r.height / 2.0f;
        const Vector3 center = m.MultiplyPoint3x4(Vector3(r.x + hx, r.y + hy, text->OffsetZ()));
        const Vector3 extents(std::fabs(m.m00) * hx + std::fabs(m.m01) * hy, std::fabs(m.m10) * hx + std::fabs(m.m11) * hy,
                              std::fabs(m.m20) * hx + std::fabs(m.m21) * hy);
        bounds = Bounds(center, extents * 2.0f);
        return true;
    }
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh) return false;
    bounds = TransformBounds(GetTransform()->LocalToWorldMatrix(), mesh->bounds);
    return true;
}

} // namespace engine
