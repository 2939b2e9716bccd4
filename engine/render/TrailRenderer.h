#pragma once
// A strip behind a moving object: each frame (in the render step) the object's world position
// is added when it has moved at least the minimum vertex distance from the last point, and
// points older than `time` seconds of game time fall off the end.

#include "engine/math/Vector3.h"
#include "engine/render/StripRenderer.h"

#include <deque>

namespace engine {

class TrailRenderer final : public StripRenderer {
    ENGINE_CLASS(TrailRenderer, StripRenderer)
public:
    TrailRenderer() { AdvanceEachFrame(); }
    static void Describe(ClassBuilder<TrailRenderer>& c);

    /// Seconds of game time a point lasts (default 5); negative values become 0.
    float Time() const { return m_time; }
    void SetTime(float seconds);
    /// Smallest world distance between consecutive points (default 0.1).
    float MinVertexDistance() const { return m_minVertexDistance; }
    void SetMinVertexDistance(float distance) { m_minVertexDistance = distance; }
    /// While false no point is added; existing points still age and fall off.
    bool Emitting() const { return m_emitting; }
    void SetEmitting(bool emitting) { m_emitting = emitting; }
    /// Removes every point.
    void Clear() { m_points.clear(); }

    /// Points from the oldest to the newest, in world space.
    int PositionCount() const { return static_cast<int>(m_points.size()); }
    /// An index out of range is a logged error and gives zero.
    Vector3 GetPosition(int index) const;


protected:
    bool ComputeBounds(Bounds& bounds) const override;
    void Advance(float gameSeconds) override;

private:
    struct Point {
        Vector3 position;
        float age = 0.0f;
    };
    std::deque<Point> m_points;
    float m_time = 5.0f;
    float m_minVertexDistance = 0.1f;
    bool m_emitting = true;
};

} // namespace engine
