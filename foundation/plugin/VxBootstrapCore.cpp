/*
 * Drives a timed start-up through a state machine: Awake registers the stages, InitCoreObjects
 * leaves the idle one, and Update lets each waiting stage check its own clock. Awake has to run
 * before InitCoreObjects, since a stage without a registered state is refused.
 */
#include "foundation/plugin/VxBootstrapCore.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace VxPlugin::VxUtilities {

using VxPattern::VxState;

void VxBootstrapCore::Awake() {
    engine::Object::DontDestroyOnLoad(GetGameObject());

    // An empty state still has to be registered, or SetState would refuse this key.
    m_stateMachine.AddState(eState::none, std::make_shared<VxState>());
    m_stateMachine.AddState(eState::initVxPlugins,
                            std::make_shared<VxState>([this] { Activate(m_vxpluginsObject, "plug-ins"); },
                                                      [this] {
                                                          // Strictly greater: entered at 10.0, an update at
                                                          // 11.0 stays and one at 11.02 moves on. SetState
                                                          // restamps the clock, so the next wait counts from
                                                          // 11.02.
                                                          if (m_stateMachine.StateActiveTime() > 1.0f)
                                                              m_stateMachine.SetState(eState::initCoreObjects);
                                                      }));
    m_stateMachine.AddState(eState::initCoreObjects,
                            std::make_shared<VxState>([this] { Activate(m_coreObjects, "core-objects"); },
                                                      [this] {
                                                          if (m_stateMachine.StateActiveTime() > 1.0f)
                                                              m_stateMachine.SetState(eState::done);
                                                      }));
    m_stateMachine.AddState(eState::done, std::make_shared<VxState>());
    // Comes after every AddState because the first SetState logs each stage still missing.
    m_stateMachine.SetState(eState::none);
}

void VxBootstrapCore::Update() { m_stateMachine.UpdateState(); }

void VxBootstrapCore::InitCoreObjects() { m_stateMachine.SetState(eState::initVxPlugins); }

// A missing object costs only a warning; the stage's update action still runs, so the sequence
// goes on.
void VxBootstrapCore::Activate(engine::GameObject* object, const char* role) {
    if (object == nullptr) {
        engine::Log::Warning(std::string("VxBootstrapCore has no ") + role + " object to activate", this);
        return;
    }
    object->SetActive(true);
}

} // namespace VxPlugin::VxUtilities
