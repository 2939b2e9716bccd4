/*
 * Keeps a toggle button's state number in step with the sprite's frame and turns taps into steps.
 * OnPointer() feeds each event to the inherited press tracking; a completed tap outside the
 * disabled state goes through ToggleState(), and the new number is passed to the target's method.
 * Setting a state by name or by stepping ends in the range-checked setter by number.
 */
#include "engine/ui/ToggleButton.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace engine {

void ToggleButton::Describe(ClassBuilder<ToggleButton>& c) {
    c.Field("states", &ToggleButton::m_states);
    c.Field("stateIndex", &ToggleButton::m_stateIndex);
    // The name is overloaded, so each cast picks the function whose address is registered.
    c.Method("SetToggleState", static_cast<void (ToggleButton::*)(int)>(&ToggleButton::SetToggleState));
    c.Method("SetToggleState", static_cast<void (ToggleButton::*)(const std::string&)>(&ToggleButton::SetToggleState));
    c.Method("ToggleState", &ToggleButton::ToggleState);
}

void ToggleButton::SetStates(std::vector<std::string> states) {
    m_states = std::move(states);
    // An empty list also ends up here, since 0 >= 0, and leaves the index at 0.
    if (m_stateIndex >= StateCount()) m_stateIndex = 0;
    m_frameIndex = m_stateIndex;
}

std::string ToggleButton::StateName() const {
    if (m_stateIndex < 0 || m_stateIndex >= StateCount()) return {};
    return m_states[static_cast<std::size_t>(m_stateIndex)];
}

bool ToggleButton::IsDisabledState() const { return !m_states.empty() && m_stateIndex == StateCount() - 1; }

void ToggleButton::SetToggleState(int index) {
    if (index < 0 || index >= StateCount()) {
        Log::Warning(GetName() + ": toggle state " + std::to_string(index) + " is out of range (" +
                         std::to_string(StateCount()) + " states).",
                     this);
        return;
    }
    m_stateIndex = index;
    m_frameIndex = index;
}

void ToggleButton::SetToggleState(const std::string& name) {
    const auto it = std::find(m_states.begin(), m_states.end(), name);
    if (it == m_states.end()) {
        Log::Warning(GetName() + ": no toggle state \"" + name + "\".", this);
        return;
    }
    SetToggleState(static_cast<int>(it - m_states.begin()));
}

int ToggleButton::ToggleState() {
    // The last state is the disabled one; the usable states are all before it.
    const int usable = StateCount() - 1;
    // A single state is itself the disabled one, so there is nothing to step to.
    if (usable <= 0) return m_stateIndex;
    // With three states, 0 goes to 1, 1 goes back to 0, and the disabled 2 also goes to 0.
    SetToggleState(m_stateIndex >= usable - 1 ? 0 : m_stateIndex + 1);
    return m_stateIndex;
}

void ToggleButton::OnPointer(const PointerEvent& event) {
    // TrackPress() is called first so that the pressed look follows the pointer even in the
    // disabled state.
    if (TrackPress(event) && !IsDisabledState()) InvokeTarget(ToggleState());
}

} // namespace engine
