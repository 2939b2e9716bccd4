/*
 * Polls both input sources each frame and, on the first hit, messages the listener and destroys
 * this component, not its object.
 */
#include "ui/TouchToSkip.h"

#include "input/VxInput.h"

#include "engine/input/Input.h"

void TouchToSkip::Describe(engine::ClassBuilder<TouchToSkip>& c) {
    c.Field("targetListener", &TouchToSkip::targetListener);
    c.Field("targetMessage", &TouchToSkip::targetMessage);
}

void TouchToSkip::Update() {
    if (m_done || !(engine::Input::AnyKey() || VxInput::AnyKey())) return;
    // Set before sending, so another Update before the destruction takes effect sends nothing.
    m_done = true;
    if (engine::GameObject* listener = targetListener.Get(); listener && !targetMessage.empty())
        listener->SendMessage(targetMessage);
    engine::Object::Destroy(this);
}
