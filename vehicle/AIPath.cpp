/*
 * Gives the engine's class builder the checkpoint list by name.
 */
#include "vehicle/AIPath.h"

#include "race/CheckPoint.h"

void AIPath::Describe(engine::ClassBuilder<AIPath>& c) { c.Field("checkPoints", &AIPath::checkPoints); }
