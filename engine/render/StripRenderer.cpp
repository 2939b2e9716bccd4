/*
 * Exposes the strip's widths and colours to reflection and measures its widest end by magnitude,
 * so widths of -3 and 2 give 3.
 */
#include "engine/render/StripRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void StripRenderer::Describe(ClassBuilder<StripRenderer>& c) {
    c.Field("startWidth", &StripRenderer::m_startWidth);
    c.Field("endWidth", &StripRenderer::m_endWidth);
    c.Field("startColor", &StripRenderer::m_startColor);
    c.Field("endColor", &StripRenderer::m_endColor);
}

float StripRenderer::MaxWidth() const { return std::max(std::fabs(m_startWidth), std::fabs(m_endWidth)); }

} // namespace engine
