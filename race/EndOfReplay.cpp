/*
 * Ends a replay once: the first Skip sends the configured message to the listener, if both exist,
 * then destroys this component.
 */
#include "race/EndOfReplay.h"

#include "engine/core/GameObject.h"

void EndOfReplay::Describe(engine::ClassBuilder<EndOfReplay>& c) {
    c.Method("Skip", &EndOfReplay::Skip);
    c.Field("targetListener", &EndOfReplay::targetListener);
    c.Field("targetMessage", &EndOfReplay::targetMessage);
    c.Field("m_hasSkipped", &EndOfReplay::m_hasSkipped);
}

void EndOfReplay::Skip() {
    if (m_hasSkipped) return;
    // Set before the message goes out, so a listener that calls Skip again returns at once.
    m_hasSkipped = true;
    if (engine::GameObject* listener = targetListener.Get(); listener && !targetMessage.empty())
        listener->SendMessage(targetMessage);
    engine::Object::Destroy(this);
}
