/*
 * Registers the checkpoint list as a described field of the class.
 */
#include "vehicle/ghost/AIPath.h"

#include "race/track/CheckPoint.h"

void AIPath::Describe(engine::ClassBuilder<AIPath>& c) { c.Field("checkPoints", &AIPath::checkPoints); }
