#pragma once
// What the standard UI's event system tells an element about a press or a click.

#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class UiGraphic;

struct UiPointerEvent {
    /// Current position, screen pixels from the bottom left.
    Vector2 position;
    /// Where the pointer went down, screen pixels.
    Vector2 pressPosition;
    /// Finger id, or -1 for the mouse.
    int pointerId = -1;
    /// The camera of the element's canvas, which the press was seen through; nullptr for a
    /// screen-overlay canvas (or an element without canvas).
    Camera* pressEventCamera = nullptr;
    /// The element pressed.
    UiGraphic* target = nullptr;
    /// Set by a handler that consumed the event.
    bool used = false;

    void Use() { used = true; }
};

} // namespace engine
