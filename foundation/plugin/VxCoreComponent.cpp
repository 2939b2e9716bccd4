#include "foundation/plugin/VxCoreComponent.h"

#include "foundation/plugin/VxCore.h"

#include "engine/data/Screen.h"

VxCoreComponent::VxCoreComponent()
    : m_oldScreenWidth(engine::Screen::Width()), m_oldScreenHeight(engine::Screen::Height()) {}

void VxCoreComponent::LateUpdate() {
    VxCore& core = VxCore::Instance();
    // The stored size moves only when the event is raised, so a listener that binds later
    // still hears of a change it missed. Width and height report separately: a rotation
    // raises the event twice.
    if (engine::Screen::Width() != m_oldScreenWidth && !core.onScreenResize.IsEmpty()) {
        core.onScreenResize.Raise();
        m_oldScreenWidth = engine::Screen::Width();
    }
    if (engine::Screen::Height() != m_oldScreenHeight && !core.onScreenResize.IsEmpty()) {
        core.onScreenResize.Raise();
        m_oldScreenHeight = engine::Screen::Height();
    }
}
