#pragma once
// A push button: it shows the "over" state while pressed or hovered and calls its target's
// method by name when released over it (a tap, or a release after a drag); a release off the
// button calls nothing.

#include "engine/ui/SpriteControl.h"

namespace engine {

class Button : public SpriteControl {
    ENGINE_CLASS(Button, SpriteControl)
public:
    Button() = default;

protected:
    void OnPointer(const PointerEvent& event) override;
};

} // namespace engine
