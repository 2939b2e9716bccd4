#pragma once
// Switches its scene object off when it is created while the game runs as a build for one
// of the listed store platforms (VxApplication::Platform). Only that moment counts: an
// object switched on again later stays on.

#include "services/plugins/VxApplication.h"

#include "engine/core/Component.h"

#include <vector>

namespace VxPlugin::VxUtilities {

class VxDisableOnVxPlatform : public engine::MonoBehaviour {
    ENGINE_CLASS(VxDisableOnVxPlatform, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<VxDisableOnVxPlatform>& c) {
        c.Field("m_disabledPlatforms", &VxDisableOnVxPlatform::m_disabledPlatforms);
    }

    /// Unless VxApplication::isPlaying() is false, each entry equal to VxApplication::Platform()
    /// logs "Disabling game object for platform:<name>" (with the object as context) and
    /// deactivates the object; an entry listed twice logs twice.
    void Awake() override;

    /// Store platforms on which the object is switched off; empty switches it off nowhere.
    std::vector<VxApplication::ePlatform> m_disabledPlatforms;
};

} // namespace VxPlugin::VxUtilities
