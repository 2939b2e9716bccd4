/*
 * Turns each immediate-mode call into a GuiElement and passes it on during the same call. InPass
 * is asked first; if it refuses, the call returns its neutral answer and no element is made.
 * Otherwise Make supplies the element, the call adds text and place, and it goes to the back-end,
 * or to InWindow for a window.
 */
#include "engine/ui/Gui.h"

#include "engine/ui/GuiSystem.h"

#include <string>

namespace engine {

Rect Gui::Window(int id, const Rect& rect, const WindowFunction& draw, std::string_view title,
                 const GuiOptions& options) {
    GuiSystem& gui = GuiSystem::Get();
    if (!gui.InPass("Gui.Window")) return rect;
    GuiElement window = gui.Make(GuiElementKind::Window);
    // Windows float above everything, whatever was open when they were drawn.
    window.parent = -1;
    window.depth = 0;
    window.windowId = id;
    window.text = std::string(title);
    window.place = rect;
    window.options = options;
    // An empty draw function is skipped, since calling it would throw std::bad_function_call.
    gui.InWindow(window, [&] {
        if (draw) draw(id);
    });
    return rect;
}

void Gui::Label(const Rect& rect, std::string_view text) {
    GuiSystem& gui = GuiSystem::Get();
    if (!gui.InPass("Gui.Label")) return;
    GuiElement e = gui.Make(GuiElementKind::Label);
    e.text = std::string(text);
    e.place = rect;
    gui.Backend().Draw(e);
}

bool Gui::Button(const Rect& rect, std::string_view text) {
    GuiSystem& gui = GuiSystem::Get();
    if (!gui.InPass("Gui.Button")) return false;
    GuiElement e = gui.Make(GuiElementKind::Button);
    e.text = std::string(text);
    e.place = rect;
    return gui.Backend().Button(e);
}

void Gui::SetBackend(GuiBackend* backend) { GuiSystem::Get().SetBackend(backend); }

GuiBackend& Gui::Backend() { return GuiSystem::Get().Backend(); }

} // namespace engine
