#include "services/device/VxActivityViewAndroid.h"

#include "services/device/VxEtcetera.h"

#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"

#include <cmath>
#include <limits>

namespace VxPlugin {

namespace {

// Out-of-range values are clamped and NaN gives 0, so bad input never reaches an undefined cast.
int DelayToMilliseconds(float aAutoCloseDelay) {
    // The product stays a float, so a delay such as 0.0025 s lands on the tie 2.5 ms and
    // rounds to 2; the default rounding mode of nearbyint is to nearest, ties to even.
    const float milliseconds = aAutoCloseDelay * 1000.0f;
    if (std::isnan(milliseconds)) return 0;
    const double rounded = std::nearbyint(static_cast<double>(milliseconds));
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

} // namespace

void VxActivityViewAndroid::SetActivityViewEnabledImpl(bool aIsEnabled, float aAutoCloseDelay) {
    engine::Log::Info("VxActivityViewAndroid::SetActivityViewEnabledImpl::aIsEnabled:" +
                      engine::FormatBool(aIsEnabled));
    m_autoCloseDelay = 0.0f;
    VxEtcetera::SetActivitySpinnerVisible(aIsEnabled, "Loading...", DelayToMilliseconds(aAutoCloseDelay));
}

} // namespace VxPlugin
