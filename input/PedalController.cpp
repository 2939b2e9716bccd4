#include "input/PedalController.h"

// Placeholder bodies; the touch driving controls are completed with the input hub.

void PedalController::InitPedal() {}
void PedalController::updateRect() {}
