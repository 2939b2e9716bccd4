/*
 * Chooses a layout family by shape first and size second, comparing long and short sides so that
 * orientation does not matter. One run over the table finds the smallest aspect difference; the
 * next keeps the families near it and relies on their ascending order to find the largest that
 * fits.
 */
#include "engine/ui/LayoutResolution.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

struct Family {
    std::string_view text;
    int longSide;
    int shortSide;
    float Aspect() const { return static_cast<float>(longSide) / static_cast<float>(shortSide); }
};

// Ordered from the smallest long side up.
constexpr Family kFamilies[] = {
    {"480", 480, 320}, {"827", 827, 480}, {"960", 960, 640}, {"1024", 1024, 768}, {"1136", 1136, 640}, {"1280", 1280, 760},
};

constexpr float kSameAspect = 0.01f;

} // namespace

std::string LayoutResolution::ForScreen(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning("LayoutResolution: screen size " + std::to_string(width) + " x " + std::to_string(height) +
                     " is not a size; the " + std::string(kFallback) + " layouts are used.");
        return std::string(kFallback);
    }
    const int longSide = std::max(width, height);
    const float aspect = static_cast<float>(longSide) / static_cast<float>(std::min(width, height));
    float closest = INFINITY;
    for (const Family& family : kFamilies) closest = std::min(closest, std::fabs(family.Aspect() - aspect));

    const Family* smallest = nullptr;
    const Family* largestFitting = nullptr;
    for (const Family& family : kFamilies) {
        if (std::fabs(family.Aspect() - aspect) > closest + kSameAspect) continue;
        if (!smallest) smallest = &family;
        if (family.longSide <= longSide) largestFitting = &family;
    }
    // An 800 x 480 screen (1.667) is closest to 1280 x 760 (1.684), which does not fit, so
    // `smallest` gives "1280". It is never null, since the family that set `closest` passes the
    // filter.
    return std::string((largestFitting ? largestFitting : smallest)->text);
}

} // namespace engine
