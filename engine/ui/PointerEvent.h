#pragma once
// What the UI manager tells a sprite control about one pointer (a finger or the mouse).

#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class SpriteControl;

/// Kinds of pointer events, in the kit's numbering (stored and compared as numbers).
enum class PointerEventKind {
    /// Nothing changed.
    None = 0,
    /// The pointer went down on the control.
    Press = 1,
    /// Released over the control after a drag.
    Release = 2,
    /// Released over the control without a drag.
    Tap = 3,
    /// Moved onto the control (mouse hover, or a held pointer coming back).
    MoveOver = 4,
    /// Moved off the control.
    MoveOff = 5,
    /// Released somewhere else than over the control it pressed.
    ReleaseOff = 6,
    /// Moved while held, past the drag threshold.
    Drag = 7,
};

/// Identifier of the mouse among pointers (fingers use their own ids, 0 and up).
inline constexpr int kMousePointerId = -1;

struct PointerEvent {
    PointerEventKind kind = PointerEventKind::None;
    /// Current position, screen pixels from the bottom left.
    Vector2 position;
    /// Where the pointer went down, screen pixels; the current position for hover events.
    Vector2 pressPosition;
    /// Finger id, or kMousePointerId.
    int pointerId = kMousePointerId;
    /// The control the event is about (the one it is delivered to).
    SpriteControl* target = nullptr;
    /// The front-most control under the pointer now; nullptr when none.
    SpriteControl* hit = nullptr;
    /// The camera the control was hit through; nullptr when unknown.
    Camera* camera = nullptr;
};

} // namespace engine
