/*
 * Keeps a queue of world-space points, oldest at the front. Advance ages the points, drops the
 * expired ones and then appends the object's position if it has moved far enough, while
 * ComputeBounds and GetPosition read that same queue.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void TrailRenderer::Describe(ClassBuilder<TrailRenderer>& c) {
    c.Field("time", &TrailRenderer::m_time);
    c.Field("minVertexDistance", &TrailRenderer::m_minVertexDistance);
    c.Field("emitting", &TrailRenderer::m_emitting);
}

// NaN fails the comparison and so becomes 0 as well.
void TrailRenderer::SetTime(float seconds) { m_time = seconds >= 0.0f ? seconds : 0.0f; }

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("TrailRenderer.GetPosition: index " + std::to_string(index) + " is out of bounds (" +
                       std::to_string(PositionCount()) + " positions).",
                   this);
        return Vector3::zero;
    }
    return m_points[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::Advance(float gameSeconds) {
    for (Point& p : m_points) p.age += gameSeconds;
    while (!m_points.empty() && m_points.front().age > m_time) m_points.pop_front();
    // Ageing and dropping come first, so a trail that no longer emits still shrinks away.
    if (!m_emitting) return;
    const Vector3 here = GetTransform()->Position();
    // The empty test must come first: back() on an empty deque is undefined.
    if (m_points.empty() || Vector3::Distance(m_points.back().position, here) >= m_minVertexDistance)
        m_points.push_back(Point{here, 0.0f});
}

bool TrailRenderer::ComputeBounds(Bounds& bounds) const {
    if (m_points.empty()) return false;
    bounds = Bounds(m_points.front().position, Vector3::zero);
    for (const Point& p : m_points) bounds.Encapsulate(p.position);
    // The points are centre positions without thickness; a single one would otherwise give a box
    // of size 0.
    bounds.Expand(MaxWidth());
    return true;
}

} // namespace engine
