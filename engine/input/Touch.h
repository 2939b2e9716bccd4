#pragma once
// One finger on a touch surface as seen in the current frame. Positions are pixels with the
// origin at the bottom left of the surface.

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase {
    /// The finger touched the surface in this frame.
    Began,
    /// The finger moved in this frame.
    Moved,
    /// The finger rests on the surface and did not move in this frame.
    Stationary,
    /// The finger left the surface in this frame; the touch is gone in the next one.
    Ended,
    /// The system took the touch away (a call, too many fingers); gone in the next frame.
    Canceled,
};

/// The screen, or the secondary touch pad some devices have (see Input::SecondaryTouchEnabled).
enum class TouchSurface { Primary, Secondary };

struct Touch {
    /// Stays the same for the life of the touch; -1 for the empty touch.
    int fingerId = -1;
    /// Pixels, origin at the bottom left.
    Vector2 position;
    /// Pixels moved since the previous frame.
    Vector2 deltaPosition;
    /// Quick taps at about the same place in a row (1 for a single tap).
    int tapCount = 0;
    /// The empty touch (an index out of range) reads as Canceled.
    TouchPhase phase = TouchPhase::Canceled;
};

} // namespace engine
