/*
 * Checks the store platform the game was built for against the authored list as the object awakes,
 * and deactivates the object on a match.
 */
#include "foundation/plugin/VxDisableOnVxPlatform.h"

#include "engine/core/Log.h"

#include <string>

namespace VxPlugin::VxUtilities {

namespace {

// The enumerator's name ("GooglePlay"); the number for a value that has none.
std::string PlatformName(VxApplication::ePlatform platform) {
    using P = VxApplication::ePlatform;
    // Without a default label, compilers can warn when a new enumerator has no case here.
    switch (platform) {
    case P::iOS: return "iOS";
    case P::TVOS: return "TVOS";
    case P::GooglePlay: return "GooglePlay";
    case P::AmazonStore: return "AmazonStore";
    case P::WindowsStore: return "WindowsStore";
    case P::Standalone: return "Standalone";
    case P::LeiaLoft: return "LeiaLoft";
    }
    // Reached by a value that matches no case, so the log line still identifies the entry by its
    // number.
    return std::to_string(static_cast<int>(platform));
}

} // namespace

void VxDisableOnVxPlatform::Awake() {
    if (!VxApplication::isPlaying()) return;
    const VxApplication::ePlatform current = VxApplication::Platform();
    for (const VxApplication::ePlatform platform : m_disabledPlatforms) {
        if (platform != current) continue;
        engine::Log::Info("Disabling game object for platform:" + PlatformName(platform), GetGameObject());
        GetGameObject()->SetActive(false);
    }
}

} // namespace VxPlugin::VxUtilities
