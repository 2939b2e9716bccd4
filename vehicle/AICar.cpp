/*
 * Gives the engine's class builder the recorder handle by name.
 */
#include "vehicle/AICar.h"

void AICar::Describe(engine::ClassBuilder<AICar>& c) { c.Field("m_replayer", &AICar::m_replayer); }
