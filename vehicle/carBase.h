#pragma once
// Base of the three driving components: carController (the player), AICar (the ghost
// opponent) and carRemote (the online opponent). The car builders set the car the model
// uses and the recorder that records it; the force model itself comes with the car model.

#include "content/eCarType.h"
#include "race/Recorder.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class carBase : public engine::MonoBehaviour {
    ENGINE_CLASS(carBase, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<carBase>& c);

    /// The car whose catalogue entry the model uses.
    eCarType carType = eCarType::car_mizuchi_srz;
    /// The recorder that records this car; none until the builder sets it.
    engine::Handle<Recorder> recRef;

    /// The current steering, -1 (full left) .. 1 (full right); 0 until the car model steers.
    /// The driver figure turns its steering wheel with it.
    float GetSteer() const { return m_steer; }

protected:
    carBase() = default;

    float m_steer = 0.0f;
};
