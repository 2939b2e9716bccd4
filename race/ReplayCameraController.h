#pragma once
// The camera director of the end-of-race replay; the race controller adds it to its own
// object when the replay begins. Switching between the replay cameras comes with them.

#include "engine/core/Component.h"

class ReplayCameraController : public engine::MonoBehaviour {
    ENGINE_CLASS(ReplayCameraController, engine::MonoBehaviour)
public:
    ReplayCameraController() = default;
};
