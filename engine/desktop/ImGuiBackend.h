#pragma once
// The immediate-mode GUI drawn by Dear ImGui in the window: windows at their rectangles
// (placed once; the player may move them), areas and scroll views as child regions, groups,
// labels, buttons, toggles (check boxes), text fields and spaces. Elements outside any window
// go on a transparent layer over the whole screen. The pass opens with BeginPass; the driver
// draws it with Render after the frame, over the rendered image.

#include "engine/ui/GuiBackend.h"

#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

class ImGuiBackend final : public GuiBackend {
public:
    /// Needs the window's OpenGL context current; one at a time in a process.
    ImGuiBackend(SDL_Window* window, void* glContext);
    ~ImGuiBackend() override;
    ImGuiBackend(const ImGuiBackend&) = delete;
    ImGuiBackend& operator=(const ImGuiBackend&) = delete;

    /// The window's input, for ImGui's widgets; true when ImGui takes this event: a mouse
    /// event while it wants the mouse (over one of its windows), a key or text while it wants
    /// the keyboard (a text field has the focus).
    bool ProcessEvent(const SDL_Event& event);
    /// Draws the pass that ran into the current framebuffer; nothing when no pass began.
    void Render();

    void BeginPass() override;
    Vector2 Begin(const GuiElement& element) override;
    void End(const GuiElement& element) override;
    void Draw(const GuiElement& element) override;
    bool Button(const GuiElement& element) override;
    bool Toggle(const GuiElement& element) override;
    std::string TextField(const GuiElement& element) override;

private:
    /// Before a leaf: the screen layer at the top level, the same line inside a horizontal group.
    void Place(const GuiElement& element);
    void CloseScreenLayer();

    bool m_inPass = false;
    bool m_screenLayer = false;
    // Per open container: whether it lines its children up horizontally, and whether any came yet.
    struct Open {
        GuiElementKind kind;
        bool hadChild = false;
    };
    std::vector<Open> m_open;
};

} // namespace engine
