#pragma once
// Switches its scene object off when it is created while the game runs on one of the
// listed engine run-time platforms. Only that moment counts: an object switched on again
// later stays on.

#include "engine/core/Component.h"
#include "engine/data/Application.h"

#include <vector>

namespace VxPlugin::VxUtilities {

class VxDisableOnPlatform : public engine::MonoBehaviour {
    ENGINE_CLASS(VxDisableOnPlatform, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<VxDisableOnPlatform>& c) {
        c.Field("m_disabledPlatforms", &VxDisableOnPlatform::m_disabledPlatforms);
    }

    /// Outside play nothing happens. Each entry equal to the current platform logs
    /// "Disabling game object for platform:<name>" (with the object as context) and
    /// deactivates the object; an entry listed twice logs twice.
    void Awake() override;

    /// Platforms on which the object is switched off; empty switches it off nowhere.
    std::vector<engine::RuntimePlatform> m_disabledPlatforms;
};

} // namespace VxPlugin::VxUtilities
