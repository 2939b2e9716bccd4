/*
 * Answers whether the game runs by asking the engine's application flag.
 */
#include "services/plugins/VxApplication.h"

#include "engine/data/Application.h"

namespace VxPlugin {

bool VxApplication::isPlaying() { return engine::Application::IsPlaying(); }

} // namespace VxPlugin
