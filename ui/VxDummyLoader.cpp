#include "ui/VxDummyLoader.h"

// Placeholder bodies until the intermediate loader lands.
void VxDummyLoader::Describe(engine::ClassBuilder<VxDummyLoader>& /*c*/) {}
void VxDummyLoader::Start() {}
