#pragma once
// Staged start-up: once InitCoreObjects() is called, switches on the plug-ins object at
// once and the core-objects object a second later. The object carrying it survives scene
// loads. The waits run on the unscaled clock, so each lasts just over 1 real second
// whatever the time scale, also while the game is paused, and ends on the first frame after
// that second.

#include "foundation/patterns/VxStateMachine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace VxPlugin::VxUtilities {

class VxBootstrapCore : public engine::MonoBehaviour {
    ENGINE_CLASS(VxBootstrapCore, engine::MonoBehaviour)
public:
    enum class eState : int { none = 0, initVxPlugins = 1, initCoreObjects = 2, done = 3 };

    static void Describe(engine::ClassBuilder<VxBootstrapCore>& c) {
        c.Field("m_vxpluginsObject", &VxBootstrapCore::m_vxpluginsObject);
        c.Field("m_coreObjects", &VxBootstrapCore::m_coreObjects);
    }

    /// Keeps the object across scene loads, registers the four stages and enters `none`.
    void Awake() override;
    /// Advances the stages.
    void Update() override;

    /// Starts (or restarts) the sequence: enters `initVxPlugins`.
    void InitCoreObjects();
    /// The current stage; `none` until InitCoreObjects().
    eState State() const { return m_stateMachine.State(); }

    /// Activated on entering `initVxPlugins`.
    engine::Handle<engine::GameObject> m_vxpluginsObject;
    /// Activated on entering `initCoreObjects`, just over 1 real second later.
    engine::Handle<engine::GameObject> m_coreObjects;

private:
    void Activate(engine::GameObject* object, const char* role);

    VxPattern::VxStateMachine<eState> m_stateMachine;
};

} // namespace VxPlugin::VxUtilities
