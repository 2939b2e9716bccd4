#pragma once
// One element that an immediate-mode GUI pass drew, as handed to the GUI back-end and kept
// by the recorder. Screen positions are pixels from the top-left corner, y downwards.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/GuiOptions.h"

#include <optional>
#include <string>

namespace engine {

enum class GuiElementKind {
    // Containers: followed by their content and closed by GuiBackend::End.
    Window,
    Area,
    ScrollView,
    Vertical,
    Horizontal,
    // Leaves.
    Label,
    Button,
    Toggle,
    TextField,
    Space,
    FlexibleSpace,
};

/// True for the kinds that hold other elements.
constexpr bool IsContainer(GuiElementKind kind) { return kind <= GuiElementKind::Horizontal; }

struct GuiElement {
    GuiElementKind kind = GuiElementKind::Label;
    /// Caption of a label, button or toggle, title of a window, text of a text field.
    std::string text;
    GuiOptions options;
    /// Position in the pass, in drawing order from 0.
    int index = 0;
    /// Index of the enclosing container in the pass; -1 at the top level (windows always).
    int parent = -1;
    /// Number of enclosing containers.
    int depth = 0;
    /// Window id given by the caller.
    int windowId = 0;
    /// Place given by the caller (windows, areas, Gui:: elements): pixels, relative to the
    /// enclosing window, area or scroll view content (the screen for windows and top-level
    /// areas). None: the layout places the element.
    std::optional<Rect> place;
    /// Where the element is on screen; the recorder fills it when it lays the pass out.
    Rect rect;
    /// Toggle: its state after this pass's input; button: pressed in this pass.
    bool value = false;
    /// Scroll view: its scroll position in pixels after this pass's input.
    Vector2 scroll;
    /// Space: its extent in pixels along the enclosing group.
    float space = 0.0f;
};

} // namespace engine
