#pragma once
// The e-brake button, always present; with a game controller in use it follows the controller's e-brake key.
// A component the heads-up display adds to the root of its layout; it reads the touches
// every frame and drives the race controller's player car. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class HandbrakeController : public engine::MonoBehaviour {
    ENGINE_CLASS(HandbrakeController, engine::MonoBehaviour)
public:
    HandbrakeController() = default;

    /// The live control (each new one takes it over).
    static inline engine::Handle<HandbrakeController> INSTANCE;

    /// Rebuilds the hit rectangles from the current positions of the layout objects.
    void updateRect();
    /// The current press has lasted more than 5 real seconds (5 x the time scale, scaled).
    bool IsEbrakeHeld() const;
    /// The button was pressed at least once.
    bool HandbrakeEverPressed() const { return m_brakeEverPressed; }

private:
    bool m_brakeEverPressed = false;
};
