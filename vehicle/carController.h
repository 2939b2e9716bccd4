#pragma once
// The player's car. Its start-up (upgrades, race constants, tuning sliders) comes with the car model.

#include "vehicle/carBase.h"

class carController : public carBase {
    ENGINE_CLASS(carController, carBase)
public:
    carController() = default;
};
