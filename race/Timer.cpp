#include "race/Timer.h"

// Placeholder bodies until the race clock lands.
void Timer::Describe(engine::ClassBuilder<Timer>& /*c*/) {}
void Timer::Start() {}
void Timer::doUpdate() {}
