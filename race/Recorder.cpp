#include "race/Recorder.h"

// Placeholder bodies until the recorder lands.
void Recorder::Describe(engine::ClassBuilder<Recorder>& /*c*/) {}
void Recorder::Start() {}
void Recorder::FixedUpdate() {}
void Recorder::Update() {}
