#pragma once
// Base of the renderers that draw a strip through points (lines and trails): a width and a
// colour that run from the strip's start to its end.

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class StripRenderer : public Renderer {
    ENGINE_CLASS(StripRenderer, Renderer)
public:
    static void Describe(ClassBuilder<StripRenderer>& c);

    /// World units across at the start and at the end of the strip.
    float StartWidth() const { return m_startWidth; }
    void SetStartWidth(float width) { m_startWidth = width; }
    float EndWidth() const { return m_endWidth; }
    void SetEndWidth(float width) { m_endWidth = width; }
    const Color& StartColor() const { return m_startColor; }
    void SetStartColor(const Color& color) { m_startColor = color; }
    const Color& EndColor() const { return m_endColor; }
    void SetEndColor(const Color& color) { m_endColor = color; }

protected:
    StripRenderer() = default;
    /// The wider of the two widths (growing bounds by it covers the strip around its points).
    float MaxWidth() const;

private:
    float m_startWidth = 1.0f;
    float m_endWidth = 1.0f;
    Color m_startColor = Color::white;
    Color m_endColor = Color::white;
};

} // namespace engine
