/*
 * Keeps a light in the render system's list from construction to destruction, names its settings
 * as fields and limits numeric ones when they are set.
 */
#include "engine/render/Light.h"

#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

Light::Light() { RenderSystem::Get().Add(this); }
Light::~Light() { RenderSystem::Get().Remove(this); }

void Light::Describe(ClassBuilder<Light>& c) {
    c.Field("type", &Light::m_type);
    c.Field("color", &Light::m_color);
    c.Field("intensity", &Light::m_intensity);
    c.Field("range", &Light::m_range);
    c.Field("spotAngle", &Light::m_spotAngle);
}

// Testing for >= 0 rather than < 0 turns NaN into 0 as well.
void Light::SetIntensity(float intensity) { m_intensity = intensity >= 0.0f ? intensity : 0.0f; }
void Light::SetRange(float range) { m_range = range >= 0.0f ? range : 0.0f; }
void Light::SetSpotAngle(float degrees) { m_spotAngle = Mathf::Clamp(degrees, 1.0f, 179.0f); }

} // namespace engine
