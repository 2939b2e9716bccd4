#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/MeshFilter.h"
#include "engine/render/TextMesh.h"

#include <cmath>
#include <cstring>

namespace engine {

void MeshRenderer::ResolveSources() const {
    // Components are only ever appended, so an added one shows as a new last component; a
    // removed one is freed at once, which the handles notice.
    const GameObject* go = GetGameObject();
    const Component* last = go && !go->Components().empty() ? go->Components().back().get() : nullptr;
    if (m_resolved && m_lastComponent.Get() == last && !m_textMesh.IsStale() && !m_filter.IsStale()) return;
    m_textMesh = GetComponent<TextMesh>();
    m_filter = GetComponent<MeshFilter>();
    m_lastComponent = const_cast<Component*>(last);
    m_resolved = true;
}

bool MeshRenderer::ComputeBounds(Bounds& bounds) const {
    ResolveSources();
    // A text mesh is what this renderer draws on its object: its text block is the bounds.
    const TextMesh* text = m_textMesh.Get();
    LocalBox local{};
    if (text) {
        if (!text->HasLines()) return false;
        const Rect r = text->LocalRect();
        local = {r.x, r.y, r.width, r.height, text->OffsetZ(), 0.0f};
    } else {
        const MeshFilter* filter = m_filter.Get();
        const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
        if (!mesh) return false;
        const Bounds& b = mesh->bounds;
        local = {b.center.x, b.center.y, b.center.z, b.extents.x, b.extents.y, b.extents.z};
    }

    // The world box depends on nothing but the local box and the transform chain: compared bit
    // for bit, a kept box is exactly the one a new computation would give.
    const Transform* transform = GetTransform();
    const bool fromText = text != nullptr;
    if (m_hasCachedBounds && m_cachedFromText == fromText &&
        std::memcmp(m_cachedLocal.data(), local.data(), sizeof(LocalBox)) == 0 &&
        Transform::ChainUnchangedSince(transform, m_cachedStamp)) {
        bounds = m_cachedBounds;
        return true;
    }

    const Matrix4x4 m = transform->LocalToWorldMatrix();
    if (text) {
        // The flat box's world extents from the matrix's absolute columns: the same box as
        // moving its corners, at a fraction of the cost.
        const float hx = local[2] / 2.0f, hy = local[3] / 2.0f;
        const Vector3 center = m.MultiplyPoint3x4(Vector3(local[0] + hx, local[1] + hy, local[4]));
        const Vector3 extents(std::fabs(m.m00) * hx + std::fabs(m.m01) * hy, std::fabs(m.m10) * hx + std::fabs(m.m11) * hy,
                              std::fabs(m.m20) * hx + std::fabs(m.m21) * hy);
        bounds = Bounds(center, extents * 2.0f);
    } else {
        bounds = TransformBounds(m, m_filter.Get()->SharedMesh()->bounds);
    }
    m_hasCachedBounds = true;
    m_cachedFromText = fromText;
    m_cachedStamp = Transform::LatestChangeStamp();
    m_cachedLocal = local;
    m_cachedBounds = bounds;
    return true;
}

} // namespace engine
