#pragma once
// The on-screen steering wheel, used when the steering type is the virtual wheel.
// A component the heads-up display adds to the root of its layout; it reads the touches
// every frame and drives the race controller's player car. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class SteeringWheelController : public engine::MonoBehaviour {
    ENGINE_CLASS(SteeringWheelController, engine::MonoBehaviour)
public:
    SteeringWheelController() = default;

    /// The live control (each new one takes it over).
    static inline engine::Handle<SteeringWheelController> INSTANCE;

    /// Decides whether the control is in use and shows or hides it.
    void InitSteering();
    /// Rebuilds the hit rectangles from the current positions of the layout objects.
    void updateRect();
};
