#include "engine/render/LensFlare.h"

#include <algorithm>

namespace engine {

void LensFlare::Describe(ClassBuilder<LensFlare>& c) {
    c.Field("color", &LensFlare::m_color);
    c.Field("brightness", &LensFlare::m_brightness);
    c.Field("fadeSpeed", &LensFlare::m_fadeSpeed);
}

void LensFlare::SetBrightness(float brightness) { m_brightness = brightness >= 0.0f ? brightness : 0.0f; }

} // namespace engine
