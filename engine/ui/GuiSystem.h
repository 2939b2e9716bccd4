#pragma once
// The state behind Gui and GuiLayout: the back-end, the GUI pass and the open containers.
// It registers with the runtime at start-up; its rendering step opens the frame's GUI pass,
// which lasts until the frame ends (the OnGUI calls run at its end). Main thread only.

#include "engine/core/Runtime.h"
#include "engine/math/Vector2.h"
#include "engine/ui/GuiBackend.h"
#include "engine/ui/GuiElement.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GuiSystem final : public EngineSystem {
public:
    static GuiSystem& Get();

    /// Not owned; nullptr goes back to GuiRecorder::Instance().
    void SetBackend(GuiBackend* backend);
    GuiBackend& Backend() const { return *m_backend; }

    /// True inside the GUI pass. Otherwise false, and the first such call since start (or
    /// the last runtime reset) logs an error naming `call`.
    bool InPass(std::string_view call);
    /// A new element at the current nesting, numbered in the pass.
    GuiElement Make(GuiElementKind kind);
    /// Opens a container: hands it to the back-end and nests what follows in it. Returns
    /// the scroll position the back-end answers.
    Vector2 Open(const GuiElement& container);
    /// Closes the innermost container, which must be of `kind`; otherwise logs an error
    /// naming `call` and closes nothing.
    void Close(GuiElementKind kind, std::string_view call);

    /// Runs `draw` as the content of `window`: the containers open around the call are set
    /// aside meanwhile, and containers that `draw` leaves open are closed with an error.
    template <class F> void InWindow(const GuiElement& window, F&& draw);

    void BeginGuiPass() override;
    void EndGuiPass() override;
    void OnRuntimeReset() override;

private:
    GuiSystem();
    std::vector<GuiElement> SetAside();
    void Restore(std::vector<GuiElement> outer, std::string_view title);
    /// Closes open containers, innermost first, until `keep` remain.
    void CloseDownTo(std::size_t keep);

    GuiBackend* m_backend;
    bool m_inPass = false; // between the runtime's GUI-pass hooks
    int m_nextIndex = 0;
    std::vector<GuiElement> m_open;
    bool m_reportedOutside = false;
};

template <class F>
void GuiSystem::InWindow(const GuiElement& window, F&& draw) {
    std::vector<GuiElement> outer = SetAside();
    Open(window);
    // Restores the outer nesting even when `draw` throws (the runtime logs it and goes on).
    struct Guard {
        GuiSystem& self;
        std::vector<GuiElement>& outer;
        const GuiElement& window;
        ~Guard() { self.Restore(std::move(outer), window.text); }
    } guard{*this, outer, window};
    draw();
}

} // namespace engine
