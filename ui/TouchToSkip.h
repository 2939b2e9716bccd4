#pragma once
// Sends a message once on the first key, button or touch, then removes itself (the race
// intro's skip).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <string>

class TouchToSkip : public engine::MonoBehaviour {
    ENGINE_CLASS(TouchToSkip, engine::MonoBehaviour)
public:
    TouchToSkip() = default;
    static void Describe(engine::ClassBuilder<TouchToSkip>& c);

    void Update() override;

    engine::Handle<engine::GameObject> targetListener;
    std::string targetMessage;
};
