/*
 * Keeps a fill share and cuts the sprite's rectangle to it, so a width of 4 at 0.25 gives a filled
 * width of 1.
 */
#include "engine/ui/ProgressBar.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

void ProgressBar::Describe(ClassBuilder<ProgressBar>& c) {
    c.Field("value", &ProgressBar::m_value);
    c.Method("SetValue", &ProgressBar::SetValue);
}

void ProgressBar::SetValue(float value) {
    if (std::isnan(value)) {
        Log::Warning(GetName() + ": progress value NaN is ignored.", this);
        return;
    }
    m_value = Mathf::Clamp01(value);
}

Rect ProgressBar::FilledRect() const {
    Rect rect = LocalRect();
    // The reflected field can be set without SetValue, so the range is enforced again here; NaN
    // counts as empty.
    const float fill = std::isnan(m_value) ? 0.0f : Mathf::Clamp01(m_value);
    rect.width *= fill;
    return rect;
}

} // namespace engine
