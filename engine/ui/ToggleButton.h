#pragma once
// A button with an ordered list of named states ("ON", "OFF", ...); the last state is its
// disabled state, in which taps do nothing and which stepping never selects. A tap steps to
// the next state and calls the target's method with the new state number. The state number
// is also the sprite's frame index.

#include "engine/ui/SpriteControl.h"

#include <string>
#include <vector>

namespace engine {

class ToggleButton : public SpriteControl {
    ENGINE_CLASS(ToggleButton, SpriteControl)
public:
    ToggleButton() = default;
    static void Describe(ClassBuilder<ToggleButton>& c);

    /// The state names in order (the last one is the disabled state).
    const std::vector<std::string>& States() const { return m_states; }
    void SetStates(std::vector<std::string> states);
    int StateCount() const { return static_cast<int>(m_states.size()); }

    /// Number of the current state (0 when there are no states).
    int StateNum() const { return m_stateIndex; }
    /// Name of the current state; empty when there are no states.
    std::string StateName() const;
    /// True in the last state.
    bool IsDisabledState() const;

    /// Shows state `index`; out of range is a logged warning and changes nothing.
    void SetToggleState(int index);
    /// Shows the state of that name; an unknown name is a logged warning and changes nothing.
    void SetToggleState(const std::string& name);
    /// Steps to the next state, from the last usable one back to the first, never into the
    /// disabled state (from the disabled state to the first). Returns the new state number.
    int ToggleState();

protected:
    void OnPointer(const PointerEvent& event) override;

    std::vector<std::string> m_states;
    int m_stateIndex = 0;
};

} // namespace engine
