#pragma once
// What the immediate-mode GUI draws with. The headless build records (GuiRecorder); the
// windowed build can hand the same calls to Dear ImGui (Begin/End for windows and groups,
// Button, Checkbox, InputText, TextUnformatted, Dummy for spaces). Every call arrives inside
// the GUI pass, containers opened and closed in nesting order.

#include "engine/math/Vector2.h"
#include "engine/ui/GuiElement.h"

#include <string>

namespace engine {

class GuiBackend {
public:
    virtual ~GuiBackend() = default;

    /// A new pass begins, once a frame, before the first OnGUI call.
    virtual void BeginPass() = 0;
    /// Opens a window, area, scroll view or group; returns the scroll position to use
    /// (element.scroll when nothing scrolled, and for every other container).
    virtual Vector2 Begin(const GuiElement& element) = 0;
    /// Closes the container opened last (the same element as given to Begin).
    virtual void End(const GuiElement& element) = 0;
    /// Labels, spaces and flexible spaces.
    virtual void Draw(const GuiElement& element) = 0;
    /// True when the player pressed the button (it then runs its branch in this pass).
    virtual bool Button(const GuiElement& element) = 0;
    /// The toggle's state after the player's input; element.value holds the state passed in.
    virtual bool Toggle(const GuiElement& element) = 0;
    /// The field's text after the player's input; element.text holds the text passed in.
    virtual std::string TextField(const GuiElement& element) = 0;
};

} // namespace engine
