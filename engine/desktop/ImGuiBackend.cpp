/*
 * Translates a pass of GUI elements into Dear ImGui calls and feeds ImGui the window's SDL events.
 * A pass runs from BeginPass through nested Begin and End calls, with widgets between them, to
 * Render, which draws it. The stack m_open mirrors the open containers, so that Place can give
 * loose elements a full-screen window and line up the children of horizontal groups. ImGui finds a
 * widget's state by its id, so an element should keep its index from pass to pass.
 */
#include "engine/desktop/ImGuiBackend.h"

#include <imgui.h>
#include <imgui_stdlib.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <SDL.h>

#include <string>

namespace engine {

namespace {

// Each axis is chosen on its own: a width option of 120 with a 200x30 rectangle gives 120x30. A 0
// leaves the size to ImGui, which fits a button to its caption and lets a child region fill the
// space left.
ImVec2 SizeOf(const GuiElement& e) {
    return ImVec2(e.options.width.value_or(e.place ? e.place->width : 0.0f),
                  e.options.height.value_or(e.place ? e.place->height : 0.0f));
}

// ImGui tells widgets apart by label; the element's number in the pass keeps equal captions apart.
std::string Label(const GuiElement& e) { return e.text + "##" + std::to_string(e.index); }

} // namespace

ImGuiBackend::ImGuiBackend(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini in whatever folder the game was started from.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// The back-ends keep their data in the ImGui context, so they shut down before it is destroyed.
ImGuiBackend::~ImGuiBackend() {
    if (m_inPass) ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// ImGui sees the event whatever is returned. Its capture flags are updated in NewFrame, so the
// answer reflects the last pass begun.
bool ImGuiBackend::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
    }
}

void ImGuiBackend::BeginPass() {
    if (m_inPass) ImGui::EndFrame(); // a pass that was never drawn
    // The back-ends go first because they supply the display size, time and input that
    // ImGui::NewFrame reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    m_inPass = true;
    m_screenLayer = false;
    m_open.clear();
}

void ImGuiBackend::Render() {
    if (!m_inPass) return;
    // An open window must be ended before ImGui::Render.
    CloseScreenLayer();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    m_inPass = false;
}

void ImGuiBackend::CloseScreenLayer() {
    if (!m_screenLayer) return;
    ImGui::End();
    m_screenLayer = false;
}

void ImGuiBackend::Place(const GuiElement& e) {
    // The layer stays open across neighbouring loose elements. After a window has closed it, the
    // next Begin with the same name appends to the same layer.
    if (m_open.empty() && !m_screenLayer) {
        const ImGuiIO& io = ImGui::GetIO();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##screen", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoMove);
        m_screenLayer = true;
    }
    if (!m_open.empty()) {
        Open& parent = m_open.back();
        // SameLine joins an item to the one before it, so the first child skips it: three children
        // make two calls.
        if (parent.kind == GuiElementKind::Horizontal && parent.hadChild) ImGui::SameLine();
        parent.hadChild = true;
    }
    // The position counts from the corner of the current ImGui window or child region, not of the
    // screen.
    if (e.place) ImGui::SetCursorPos(ImVec2(e.place->x, e.place->y));
}

Vector2 ImGuiBackend::Begin(const GuiElement& e) {
    Vector2 scroll = e.scroll;
    if (e.kind == GuiElementKind::Window) {
        CloseScreenLayer();
        if (e.place) {
            // ImGuiCond_Once applies the rectangle the first time only, so later passes keep where
            // the player moved the window.
            ImGui::SetNextWindowPos(ImVec2(e.place->x, e.place->y), ImGuiCond_Once);
            ImGui::SetNextWindowSize(ImVec2(e.place->width, e.place->height), ImGuiCond_Once);
        }
        ImGui::Begin((e.text + "##window" + std::to_string(e.windowId)).c_str(), nullptr, ImGuiWindowFlags_NoSavedSettings);
    } else {
        Place(e);
        if (e.kind == GuiElementKind::Area || e.kind == GuiElementKind::ScrollView) {
            ImGui::BeginChild(Label(e).c_str(), SizeOf(e), false,
                              e.kind == GuiElementKind::ScrollView ? ImGuiWindowFlags_HorizontalScrollbar
                                                                   : ImGuiWindowFlags_NoScrollbar);
            if (e.kind == GuiElementKind::ScrollView) {
                ImGui::SetScrollX(e.scroll.x);
                ImGui::SetScrollY(e.scroll.y);
            }
        } else {
            // A group counts as one item afterwards, so a horizontal parent can set it beside its
            // other children.
            ImGui::BeginGroup();
        }
    }
    // Pushed after Place, which must see the parent on top of the stack and not this container.
    m_open.push_back(Open{e.kind});
    return scroll;
}

// An End without an open container is ignored. The closing call is chosen from this element's
// kind, so it must match the kind given to Begin.
void ImGuiBackend::End(const GuiElement& e) {
    if (m_open.empty()) return;
    m_open.pop_back();
    switch (e.kind) {
    case GuiElementKind::Window: ImGui::End(); break;
    case GuiElementKind::Area:
    case GuiElementKind::ScrollView: ImGui::EndChild(); break;
    default: ImGui::EndGroup(); break;
    }
}

void ImGuiBackend::Draw(const GuiElement& e) {
    Place(e);
    switch (e.kind) {
    case GuiElementKind::Label: ImGui::TextUnformatted(e.text.c_str()); break;
    case GuiElementKind::Space: {
        // Space runs along the parent's direction: 10 is 10 wide in a horizontal group and 10 high
        // elsewhere.
        const bool across = !m_open.empty() && m_open.back().kind == GuiElementKind::Horizontal;
        ImGui::Dummy(across ? ImVec2(e.space, 0.0f) : ImVec2(0.0f, e.space));
        break;
    }
    default: ImGui::Dummy(ImVec2(0.0f, 0.0f)); break;
    }
}

bool ImGuiBackend::Button(const GuiElement& e) {
    Place(e);
    return ImGui::Button(Label(e).c_str(), SizeOf(e));
}

bool ImGuiBackend::Toggle(const GuiElement& e) {
    Place(e);
    // ImGui flips this local copy, so the caller has to store the result and pass it in next time.
    bool value = e.value;
    ImGui::Checkbox(Label(e).c_str(), &value);
    return value;
}

std::string ImGuiBackend::TextField(const GuiElement& e) {
    Place(e);
    std::string text = e.text;
    // The id leaves out the text, because an id that changed with each typed letter would lose the
    // focus.
    ImGui::InputText(("##field" + std::to_string(e.index)).c_str(), &text);
    return text;
}

} // namespace engine
