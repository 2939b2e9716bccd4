#pragma once
// The throttle bar with its reverse arrow, used when the control type is throttle.
// A component the heads-up display adds to the root of its layout; it reads the touches
// every frame and drives the race controller's player car. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ThrottleController : public engine::MonoBehaviour {
    ENGINE_CLASS(ThrottleController, engine::MonoBehaviour)
public:
    ThrottleController() = default;

    /// The live control (each new one takes it over).
    static inline engine::Handle<ThrottleController> INSTANCE;

    /// Decides whether the control is in use and shows or hides it.
    void InitThrottleBar();
    /// Rebuilds the hit rectangles from the current positions of the layout objects.
    void updateRect();
};
