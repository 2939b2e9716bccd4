/*
 * Delivers pointer events to a control and calls a method by name on its target. DispatchPointer
 * runs the control's own OnPointer before the listeners, TrackPress turns an event into a control
 * state and tells whether it completes a press, and InvokeTarget makes the call and logs one that
 * fails.
 */
#include "engine/ui/SpriteControl.h"

#include "engine/core/Log.h"
#include "engine/ui/UiManager.h"

#include <string>

namespace engine {

void SpriteControl::Describe(ClassBuilder<SpriteControl>& c) {
    c.Field("target", &SpriteControl::m_target);
    c.Field("methodToInvoke", &SpriteControl::m_methodToInvoke);
    c.Field("controlState", &SpriteControl::m_controlState);
    c.Method("SetHover", &SpriteControl::SetHover);
    c.Method("SetNormal", &SpriteControl::SetNormal);
}

void SpriteControl::Awake() {
    // Pointer input needs the manager; the first control of a process brings it up.
    UiManager::Instance();
}

void SpriteControl::DispatchPointer(const PointerEvent& event) {
    // The handle must be taken before OnPointer, since a freed object cannot be asked whether it
    // still exists; m_listeners would be gone with it.
    const Handle<SpriteControl> self(this);
    OnPointer(event);
    // The control's own handling may have freed it (a method that destroyed its screen at once).
    if (!self.Get()) return;
    m_listeners.Raise(event);
}

void SpriteControl::InvokeTarget(const Value& arg) {
    MonoBehaviour* target = m_target.Get();
    // A control with no target or no method name is a normal case and stays silent; errors are for
    // a name that cannot be called.
    if (!target || m_methodToInvoke.empty()) return;
    switch (target->GetClass().Invoke(*target, m_methodToInvoke, arg)) {
    case InvokeResult::Called:
        break;
    case InvokeResult::NotFound:
        Log::Error(GetName() + ": the target " + target->GetClass().Name() + " has no method \"" + m_methodToInvoke +
                       "\".",
                   this);
        break;
    case InvokeResult::ArgumentMismatch:
        Log::Error(GetName() + ": the method \"" + m_methodToInvoke + "\" of " + target->GetClass().Name() +
                       " does not take a " + std::string(ValueKindName(arg.Kind())) + " argument.",
                   this);
        break;
    }
}

// Only Release and Tap return true, as both end over the control. ReleaseOff also restores the
// normal state but returns false, so letting go elsewhere cancels the press.
bool SpriteControl::TrackPress(const PointerEvent& event) {
    switch (event.kind) {
    case PointerEventKind::Press:
    case PointerEventKind::MoveOver:
    case PointerEventKind::Drag:
        SetControlState(ControlState::Over);
        return false;
    case PointerEventKind::Release:
    case PointerEventKind::Tap:
        SetControlState(ControlState::Normal);
        return true;
    case PointerEventKind::MoveOff:
    case PointerEventKind::ReleaseOff:
        SetControlState(ControlState::Normal);
        return false;
    case PointerEventKind::None:
        break;
    }
    return false;
}

} // namespace engine
