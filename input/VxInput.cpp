#include "input/VxInput.h"

bool VxInput::AnyActiveController() {
    // The hub has no controller back-end yet, so the touch screen is always the active input.
    return false;
}
