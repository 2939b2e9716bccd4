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

    /// On a held key, mouse button or touch, or a key of a controller of the input hub.
    void Update() override;

    engine::Handle<engine::GameObject> targetListener;
    /// The method name sent to the listener; empty sends nothing.
    std::string targetMessage;

private:
    bool m_done = false;
};
