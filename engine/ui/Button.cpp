/*
 * Passes each pointer event to TrackPress and invokes the target when it returns true.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointer(const PointerEvent& event) {
    if (TrackPress(event)) InvokeTarget();
}

} // namespace engine
