/*
 * Reflection learns the event's name here; the payload stays unregistered.
 */
#include "race/events/QvEvent.h"

void QvEvent::Describe(engine::ClassBuilder<QvEvent>& c) { c.Field("name", &QvEvent::name); }
