#pragma once
// The car's sound component, on the car's "AudioSources" child. The builder adds it and sets
// nothing; the car model configures it when it starts.

#include "engine/core/Component.h"

class CarSoundController : public engine::MonoBehaviour {
    ENGINE_CLASS(CarSoundController, engine::MonoBehaviour)
public:
    CarSoundController() = default;
};
