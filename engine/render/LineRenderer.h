#pragma once
// A strip through a list of points, with a width and a colour that run from the first point
// to the last.

#include "engine/math/Vector3.h"
#include "engine/render/StripRenderer.h"

#include <vector>

namespace engine {

class LineRenderer final : public StripRenderer {
    ENGINE_CLASS(LineRenderer, StripRenderer)
public:
    LineRenderer() = default;
    static void Describe(ClassBuilder<LineRenderer>& c);

    /// True (default): points are in world space; false: in this object's local space.
    bool UseWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }

    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    /// Grows with points at the origin or drops points from the end; negative counts become 0.
    void SetPositionCount(int count);
    /// An index outside 0..PositionCount()-1 is a logged error (the getter then gives zero).
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    const std::vector<Vector3>& Positions() const { return m_positions; }
    void SetPositions(const std::vector<Vector3>& positions) { m_positions = positions; }


protected:
    /// The points (in world space) grown by half the wider width; false without points.
    bool ComputeBounds(Bounds& bounds) const override;

private:
    std::vector<Vector3> m_positions;
    bool m_useWorldSpace = true;
};

} // namespace engine
