#include "input/ThrottleController.h"

// Placeholder bodies; the touch driving controls are completed with the input hub.

void ThrottleController::InitThrottleBar() {}
void ThrottleController::updateRect() {}
