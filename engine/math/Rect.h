#pragma once
// An axis-aligned 2D rectangle from (x, y) of size (width, height), as used for
// screen and UI areas. Edges: xMin = x, xMax = x + width (likewise for y).

#include "engine/math/Vector2.h"

#include <iosfwd>

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    /// The rectangle spanning [xMin, xMax] x [yMin, yMax].
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
    }

    constexpr float XMin() const { return x; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMin() const { return y; }
    constexpr float YMax() const { return y + height; }
    // The edge setters move one edge and keep the opposite one in place.
    constexpr void SetXMin(float value) { const float xMax = XMax(); x = value; width = xMax - x; }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMin(float value) { const float yMax = YMax(); y = value; height = yMax - y; }
    constexpr void SetYMax(float value) { height = value - y; }

    constexpr Vector2 Position() const { return Vector2(x, y); }
    /// Moves the rectangle, keeping its size.
    constexpr void SetPosition(const Vector2& position) { x = position.x; y = position.y; }
    constexpr Vector2 Size() const { return Vector2(width, height); }
    /// Resizes from (x, y), which stays put.
    constexpr void SetSize(const Vector2& size) { width = size.x; height = size.y; }
    constexpr Vector2 Center() const { return Vector2(x + width / 2.0f, y + height / 2.0f); }
    /// Moves the rectangle so its centre is at `center`, keeping its size.
    constexpr void SetCenter(const Vector2& center) { x = center.x - width / 2.0f; y = center.y - height / 2.0f; }

    /// True when xMin <= point.x < xMax and yMin <= point.y < yMax (half-open, so
    /// rectangles that tile an area never both contain a point on their shared edge).
    constexpr bool Contains(const Vector2& point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    /// True when the interiors intersect; rectangles that only touch do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
    }

    /// Exact comparison of the four fields.
    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
    /// Writes "(x:.., y:.., width:.., height:..)".
    friend std::ostream& operator<<(std::ostream& os, const Rect& r);
};

} // namespace engine
