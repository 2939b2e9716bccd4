#include "engine/ui/TweenEase.h"

#include <cmath>
#include <numbers>

namespace engine {

float EaseProgress(Ease ease, float t) {
    // NaN falls through both comparisons, so it is caught explicitly.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
    case Ease::Linear:
        break;
    }
    return t;
}

} // namespace engine
