#include "input/VxInput.h"

// The hub has no controller back-end yet, so the touch screen is always the active input
// and no axis or key of a controller reads as used.

bool VxInput::AnyActiveController() { return false; }

float VxInput::GetAxis(eAxis) { return 0.0f; }

bool VxInput::GetKey(eKey) { return false; }
