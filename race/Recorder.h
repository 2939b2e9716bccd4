#pragma once
// Records a car's states for replays and ghost runs. The car builders add one to every race
// car (two to the ghost opponent's car: the second one is played back) and set nothing on it;
// recording itself comes with the replay system.

#include "engine/core/Component.h"

class Recorder : public engine::MonoBehaviour {
    ENGINE_CLASS(Recorder, engine::MonoBehaviour)
public:
    Recorder() = default;
};
