/*
 * Stores the points of a line and computes the world-space box around them. Indexed access is
 * checked and logs an error rather than touching memory outside the list.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void LineRenderer::Describe(ClassBuilder<LineRenderer>& c) {
    c.Field("positions", &LineRenderer::m_positions);
    c.Field("useWorldSpace", &LineRenderer::m_useWorldSpace);
}

void LineRenderer::SetPositionCount(int count) { m_positions.resize(static_cast<std::size_t>(std::max(count, 0))); }

Vector3 LineRenderer::GetPosition(int index) const {
    // Checked while still signed: a negative index cast to size_t would become huge.
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer.GetPosition: index " + std::to_string(index) + " is out of bounds (" +
                       std::to_string(PositionCount()) + " positions).",
                   this);
        return Vector3::zero;
    }
    return m_positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of bounds (" +
                       std::to_string(PositionCount()) + " positions).",
                   this);
        return;
    }
    m_positions[static_cast<std::size_t>(index)] = position;
}

bool LineRenderer::ComputeBounds(Bounds& bounds) const {
    if (m_positions.empty()) return false;
    const Transform* t = GetTransform();
    auto world = [&](const Vector3& p) { return m_useWorldSpace ? p : t->TransformPoint(p); };
    // Starts at the first point, since a box started at the origin would always include the
    // origin.
    bounds = Bounds(world(m_positions.front()), Vector3::zero);
    for (const Vector3& p : m_positions) bounds.Encapsulate(world(p));
    // The width is added to the full size, so a width of 2 moves each side out by 1.
    bounds.Expand(MaxWidth());
    return true;
}

} // namespace engine
