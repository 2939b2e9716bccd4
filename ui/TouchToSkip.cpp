#include "ui/TouchToSkip.h"

// Placeholder bodies until the skip watcher lands.
void TouchToSkip::Describe(engine::ClassBuilder<TouchToSkip>& /*c*/) {}
void TouchToSkip::Update() {}
