/*
 * Keeps a flare in the render system's list from construction to destruction and names its
 * settings as fields.
 */
#include "engine/render/LensFlare.h"

#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

LensFlare::LensFlare() { RenderSystem::Get().Add(this); }
LensFlare::~LensFlare() { RenderSystem::Get().Remove(this); }

void LensFlare::Describe(ClassBuilder<LensFlare>& c) {
    c.Field("color", &LensFlare::m_color);
    c.Field("brightness", &LensFlare::m_brightness);
    c.Field("fadeSpeed", &LensFlare::m_fadeSpeed);
}

// NaN fails the comparison too and becomes 0.
void LensFlare::SetBrightness(float brightness) { m_brightness = brightness >= 0.0f ? brightness : 0.0f; }

} // namespace engine
