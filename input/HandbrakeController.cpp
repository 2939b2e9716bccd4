#include "input/HandbrakeController.h"

// Placeholder bodies; the touch driving controls are completed with the input hub.

void HandbrakeController::updateRect() {}
bool HandbrakeController::IsEbrakeHeld() const { return false; }
