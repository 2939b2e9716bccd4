/*
 * Keeps one lazily made core object in a function-local slot, through which callers reach the
 * shared events and the input hub. Instance only makes this object; the scene object appears when
 * Create is called.
 */
#include "foundation/plugin/VxCore.h"

#include "foundation/plugin/VxCoreComponent.h"
#include "input/VxInput.h"

#include "engine/core/GameObject.h"

#include <memory>
#include <string>

namespace {

std::unique_ptr<VxCore>& Slot() {
    static std::unique_ptr<VxCore> instance;
    return instance;
}

} // namespace

VxCore& VxCore::Instance() {
    std::unique_ptr<VxCore>& slot = Slot();
    // The constructor is private, so std::make_unique could not call it.
    if (!slot) slot.reset(new VxCore());
    return *slot;
}

VxCore::~VxCore() = default;

void VxCore::Create() {
    // Found by name, so the start-up's second call (and one after a reset of this object)
    // never makes a second core object or a second input hub.
    if (engine::GameObject::Find(Vx_CORE_NAME)) return;
    engine::GameObject* core = engine::GameObject::Create(std::string(Vx_CORE_NAME));
    m_vxCore = core->AddComponent<VxCoreComponent>();
    m_vxInput = core->AddComponent<VxInput>();
    engine::Object::DontDestroyOnLoad(core);
}

VxInput* VxCore::Input() const { return m_vxInput.Get(); }

// Leaves the size remembered by VxCoreComponent alone, so a real size change is still raised by
// its LateUpdate.
void VxCore::ForceResize() {
    if (!onScreenResize.IsEmpty()) onScreenResize.Raise();
}

void VxCore::OnVolumeChange() {
    if (!onVolumeChanged.IsEmpty()) onVolumeChanged.Raise();
}

void VxCore::OnIngameSettingsChange() {
    if (!onIngameSettingsChanged.IsEmpty()) onIngameSettingsChanged.Raise();
}

void VxCore::OnLanguageChange() {
    if (!onLanguageChange.IsEmpty()) onLanguageChange.Raise();
}

void VxCore::SetScreenNeverSleep(bool isNeverSleep) {
    if (!onScreenNeverSleep.IsEmpty()) onScreenNeverSleep.Raise(isNeverSleep);
}

// References obtained earlier from Instance() dangle after this and must be fetched again.
void VxCore::ResetForTesting() { Slot().reset(); }
