#pragma once
// A strip through a list of points, with a width and a colour that run from the first point
// to the last.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class LineRenderer final : public Renderer {
    ENGINE_CLASS(LineRenderer, Renderer)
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

    /// World units across, at the first and at the last point.
    float StartWidth() const { return m_startWidth; }
    void SetStartWidth(float width) { m_startWidth = width; }
    float EndWidth() const { return m_endWidth; }
    void SetEndWidth(float width) { m_endWidth = width; }
    const Color& StartColor() const { return m_startColor; }
    void SetStartColor(const Color& color) { m_startColor = color; }
    const Color& EndColor() const { return m_endColor; }
    void SetEndColor(const Color& color) { m_endColor = color; }

protected:
    /// The points (in world space) grown by half the wider width; false without points.
    bool ComputeBounds(Bounds& bounds) const override;

private:
    std::vector<Vector3> m_positions;
    bool m_useWorldSpace = true;
    float m_startWidth = 1.0f;
    float m_endWidth = 1.0f;
    Color m_startColor = Color::white;
    Color m_endColor = Color::white;
};

} // namespace engine
