#pragma once
// A sprite that takes pointer input from the UI manager: its control state, its pointer
// listeners (any number, called in the order added, after the control's own handling) and
// the target component and method name it calls by name. Controls answer the messages
// "SetHover" and "SetNormal" (the gamepad highlight) by changing their control state.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Value.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace engine {

/// The look a control shows.
enum class ControlState { Normal = 0, Over = 1 };

class SpriteControl : public Sprite {
    ENGINE_CLASS(SpriteControl, Sprite)
protected:
    SpriteControl() = default;

public:
    static void Describe(ClassBuilder<SpriteControl>& c);

    using PointerListeners = Event<const PointerEvent&>;

    // ---- Pointer listeners ----
    /// Adds `receiver->method(const PointerEvent&)`; the same pair may be added twice.
    template <class R, class M> void AddInputListener(R* receiver, M R::*method) { m_listeners.Bind(receiver, method); }
    /// Removes the last entry of that pair; one that was not added is ignored.
    template <class R, class M> void RemoveInputListener(R* receiver, M R::*method) {
        m_listeners.Unbind(receiver, method);
    }
    PointerListeners& InputListeners() { return m_listeners; }

    // ---- State ----
    ControlState GetControlState() const { return m_controlState; }
    void SetControlState(ControlState state) { m_controlState = state; }
    /// The "SetHover" and "SetNormal" messages.
    void SetHover() { SetControlState(ControlState::Over); }
    void SetNormal() { SetControlState(ControlState::Normal); }

    // ---- Target called by name ----
    MonoBehaviour* Target() const { return m_target.Get(); }
    void SetTarget(MonoBehaviour* target) { m_target = target; }
    /// Name of the target's method; empty calls nothing.
    const std::string& MethodToInvoke() const { return m_methodToInvoke; }
    void SetMethodToInvoke(std::string method) { m_methodToInvoke = std::move(method); }

    /// Every move of a held pointer counts as a drag, whatever the UI manager's drag threshold
    /// (slider knobs).
    bool DragsWithoutThreshold() const { return m_dragsWithoutThreshold; }
    void SetDragsWithoutThreshold(bool value) { m_dragsWithoutThreshold = value; }

    /// Takes pointer input now: shown (active, enabled, not hidden) and touch enabled.
    bool AcceptsPointer() const { return IsShown() && m_touchEnabled; }

    /// Delivers one pointer event: the control's own handling, then each listener. Called by
    /// the UI manager; tests may call it to simulate input.
    void DispatchPointer(const PointerEvent& event);

    void Awake() override;

protected:
    /// The control's own reaction, before the listeners.
    virtual void OnPointer(const PointerEvent& /*event*/) {}
    /// Calls MethodToInvoke() on Target() by name with `arg` (or without argument when the
    /// method takes none). Nothing without a target or a method name; a method the target
    /// lacks is a logged error.
    void InvokeTarget(const Value& arg = {});
    /// The press-and-release behaviour of buttons: Over while pressed, dragged or hovered,
    /// Normal otherwise. True for a release or tap over the control (the control then acts).
    bool TrackPress(const PointerEvent& event);

    Handle<MonoBehaviour> m_target;
    std::string m_methodToInvoke;
    ControlState m_controlState = ControlState::Normal;
    bool m_dragsWithoutThreshold = false;

private:
    PointerListeners m_listeners;
};

} // namespace engine
