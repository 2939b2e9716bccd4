/*
 * Compares the engine's run-time platform with the authored list once, as the object awakes, and
 * deactivates the object on a match.
 */
#include "foundation/plugin/VxDisableOnPlatform.h"

#include "engine/core/Log.h"

#include <string>

namespace VxPlugin::VxUtilities {

void VxDisableOnPlatform::Awake() {
    // Returning here leaves the object's authored active state untouched outside play.
    if (!engine::Application::IsPlaying()) return;
    const engine::RuntimePlatform current = engine::Application::Platform();
    for (const engine::RuntimePlatform platform : m_disabledPlatforms) {
        if (platform != current) continue;
        engine::Log::Info("Disabling game object for platform:" + std::string(engine::PlatformName(platform)),
                          GetGameObject());
        GetGameObject()->SetActive(false);
    }
}

} // namespace VxPlugin::VxUtilities
