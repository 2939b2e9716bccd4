#include "race/GameIntro.h"

// Placeholder bodies until the intro lands.
void GameIntro::Describe(engine::ClassBuilder<GameIntro>& /*c*/) {}
void GameIntro::Start() {}
void GameIntro::LateUpdate() {}
