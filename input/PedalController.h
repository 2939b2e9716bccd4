#pragma once
// The gas and reverse pedals of the touch screen, used when the control type is pedal.
// A component the heads-up display adds to the root of its layout; it reads the touches
// every frame and drives the race controller's player car. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class PedalController : public engine::MonoBehaviour {
    ENGINE_CLASS(PedalController, engine::MonoBehaviour)
public:
    PedalController() = default;

    /// The live control (each new one takes it over).
    static inline engine::Handle<PedalController> INSTANCE;

    /// Decides whether the control is in use and shows or hides it.
    void InitPedal();
    /// Rebuilds the hit rectangles from the current positions of the layout objects.
    void updateRect();
};
