/*
 * Turns a click into two notifications, first the Clicked() event and then the by-name call on the
 * target, both skipped while the button is not interactable.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/Log.h"

namespace engine {

void UiButton::Describe(ClassBuilder<UiButton>& c) {
    c.Field("interactable", &UiButton::m_interactable);
    c.Field("target", &UiButton::m_target);
    c.Field("methodName", &UiButton::m_methodName);
}

void UiButton::OnPointerClick(UiPointerEvent& /*event*/) {
    if (!m_interactable) return;
    // A Clicked() handler may destroy this button, so the handle is checked before m_target and
    // m_methodName are read.
    const Handle<UiButton> self(this);
    m_clicked.Raise();
    if (!self.Get()) return;
    MonoBehaviour* target = m_target.Get();
    if (!target || m_methodName.empty()) return;
    if (target->GetClass().Invoke(*target, m_methodName) != InvokeResult::Called)
        Log::Error(GetName() + ": the target " + target->GetClass().Name() + " has no method \"" + m_methodName +
                       "\" without arguments.",
                   this);
}

} // namespace engine
