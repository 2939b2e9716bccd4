#pragma once
// The crowd animator of a race scene (scene dressing). The race controller adds it to its own
// object; the crowd's animation comes with the scene dressing, so for now it does nothing.

#include "engine/core/Component.h"

class AnimateCrowd : public engine::MonoBehaviour {
    ENGINE_CLASS(AnimateCrowd, engine::MonoBehaviour)
public:
    AnimateCrowd() = default;
};
