#pragma once
// A light source. Headless it only keeps its settings; a graphics back-end lights with the
// enabled lights of the render system's list.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };

class Light final : public Behaviour {
    ENGINE_CLASS(Light, Behaviour)
public:
    Light();
    ~Light() override;
    static void Describe(ClassBuilder<Light>& c);

    LightType Type() const { return m_type; }
    void SetType(LightType type) { m_type = type; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    /// Brightness multiplier (default 1); negative values become 0.
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity);
    /// Reach of point and spot lights in world units (default 10); negative values become 0.
    float Range() const { return m_range; }
    void SetRange(float range);
    /// Full cone angle of a spot light in degrees (default 30), clamped to 1..179.
    float SpotAngle() const { return m_spotAngle; }
    void SetSpotAngle(float degrees);

private:
    LightType m_type = LightType::Point;
    Color m_color = Color::white;
    float m_intensity = 1.0f;
    float m_range = 10.0f;
    float m_spotAngle = 30.0f;
};

} // namespace engine
