#include "input/SteeringWheelController.h"

// Placeholder bodies; the touch driving controls are completed with the input hub.

void SteeringWheelController::InitSteering() {}
void SteeringWheelController::updateRect() {}
