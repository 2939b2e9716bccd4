#pragma once
// Immediate-mode GUI for debug windows and developer screens, called from OnGUI only:
//
//   void OnGUI() override {
//       Gui::Window(1, Rect(10, 60, 160, 400), [this](int) {
//           if (GuiLayout::Button("Close")) m_open = false;
//       }, "Debug");
//   }
//
// Gui places elements at given rectangles; GuiLayout (GuiLayout.h) stacks them in groups.
// Positions are pixels from the top-left corner of the screen, y downwards; inside a window,
// an area or a scroll view they are relative to its (content's) top-left corner.
//
// The GUI pass runs from the frame's rendering step to its end, so OnGUI is where these
// calls belong. A call outside it does nothing (the first one logs an error) and returns
// its neutral answer: false, the value or text passed in, the rectangle passed in.
// Drawing goes to the installed back-end: the GuiRecorder unless the windowed build
// installs another. Main thread only.

#include "engine/math/Rect.h"
#include "engine/ui/GuiBackend.h"
#include "engine/ui/GuiOptions.h"

#include <functional>
#include <string_view>

namespace engine {

struct Gui {
    /// Draws the window's content; receives the window id.
    using WindowFunction = std::function<void(int id)>;

    /// A window at `rect` (screen pixels) titled `title`, filled by `draw` during the call.
    /// Returns where the window is now (windows do not move headless: `rect`).
    static Rect Window(int id, const Rect& rect, const WindowFunction& draw, std::string_view title,
                       const GuiOptions& options = {});
    /// A label at `rect`.
    static void Label(const Rect& rect, std::string_view text);
    /// A button at `rect`; true in the pass in which it was pressed.
    static bool Button(const Rect& rect, std::string_view text);

    /// Not owned; nullptr goes back to the recorder.
    static void SetBackend(GuiBackend* backend);
    static GuiBackend& Backend();
};

} // namespace engine
