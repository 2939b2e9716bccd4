#pragma once
// The letterbox bars of the race display: a wide-in shrinks the object's vertical scale from 2
// to 1 over actionTime seconds of game time, a wide-out grows it back; a wide-out during a
// wide-in reverses from where the bars are. The race controller sends "DoWideOut" at the start
// of the intro fade.

#include "engine/core/Component.h"

class Cinematic : public engine::MonoBehaviour {
    ENGINE_CLASS(Cinematic, engine::MonoBehaviour)
public:
    Cinematic() = default;
    static void Describe(engine::ClassBuilder<Cinematic>& c);

    /// Seconds of game time one move takes.
    float actionTime = 3.0f;
    /// A move is running.
    bool doAction = false;
    /// Seconds of game time into the move.
    float timeSum = 0.0f;
    /// The running move is a wide-in (else a wide-out).
    bool wideIn = true;
    /// How far the move changes the vertical scale.
    float targetValue = 0.0f;

    /// Sends itself "DoWideIn".
    void Start() override;
    /// Advances the running move on game time.
    void Update() override;

    /// Starts a wide-in: vertical scale 2 at once, then down to 1.
    void DoWideIn();
    /// Starts a wide-out: from where a running move is, else from vertical scale 1, up to 2.
    void DoWideOut();
};
