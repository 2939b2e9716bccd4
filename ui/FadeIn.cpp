#include "ui/FadeIn.h"

// Placeholder bodies until the fade lands.
void FadeIn::Describe(engine::ClassBuilder<FadeIn>& /*c*/) {}
void FadeIn::Start() {}
void FadeIn::Update() {}
float FadeIn::CurrentAlpha() const { return color.a; }
