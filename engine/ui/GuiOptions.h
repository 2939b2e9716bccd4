#pragma once
// Optional settings of one immediate-mode GUI element: fixed size, background, name.

#include "engine/math/Color.h"

#include <optional>
#include <string>

namespace engine {

struct GuiOptions {
    // Every member has an initializer, so designated initializers may leave any of them out.
    /// Fixed width and height in pixels; none: the layout decides.
    std::optional<float> width{};
    std::optional<float> height{};
    /// Fill behind a window, area or group; none: transparent.
    std::optional<Color> background{};
    /// Control name: lets a test (GuiRecorder::Type) find a text field, which has no caption.
    std::string name{};
};

} // namespace engine
