#pragma once
// The online opponent's car, driven by the opponent's network states (they come with multiplayer).

#include "vehicle/driving/carBase.h"

class carRemote : public carBase {
    ENGINE_CLASS(carRemote, carBase)
public:
    carRemote() = default;
    eCarDriver GetDriver() const override { return eCarDriver::remote; }
};
