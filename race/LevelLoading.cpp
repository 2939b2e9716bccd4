#include "race/LevelLoading.h"

// Placeholder bodies until the loader lands.
void LevelLoading::Describe(engine::ClassBuilder<LevelLoading>& /*c*/) {}
void LevelLoading::Awake() {}
void LevelLoading::OnApplicationPause(bool /*paused*/) {}
