#pragma once
// Immediate-mode GUI with automatic layout, called from OnGUI only (see Gui.h). Elements
// stack top to bottom, or left to right inside a horizontal group; in a vertical stack
// they take the full width. Sizes are pixels; GuiOptions fixes a width or height.
//
//   GuiLayout::BeginArea(Rect(0, 0, 400, 300));
//   GuiLayout::BeginHorizontal();
//   GuiLayout::Label("Volume");
//   GuiLayout::FlexibleSpace();
//   if (GuiLayout::Button("Reset")) ResetVolume();
//   GuiLayout::EndHorizontal();
//   m_scroll = GuiLayout::BeginScrollView(m_scroll, {.height = 200.0f});
//   for (const std::string& line : m_lines) GuiLayout::Label(line);
//   GuiLayout::EndScrollView();
//   GuiLayout::EndArea();
//
// Each Begin needs its matching End in the same OnGUI call; a wrong End logs an error and is
// ignored, and groups left open are closed (with an error) when the next pass begins.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/GuiOptions.h"

#include <string>
#include <string_view>

namespace engine {

struct GuiLayout {
    /// A fixed area (pixels, relative to the enclosing window or area) for the calls up to EndArea.
    static void BeginArea(const Rect& rect, const GuiOptions& options = {});
    static void EndArea();

    static void Label(std::string_view text, const GuiOptions& options = {});
    /// True in the pass in which the button was pressed.
    static bool Button(std::string_view text, const GuiOptions& options = {});
    /// Returns the toggle's state after the player's input (`value` when untouched).
    static bool Toggle(bool value, std::string_view text, const GuiOptions& options = {});
    /// Returns the field's text after the player's input (`text` when untouched). Give the
    /// field a name in `options` so that tests can type into it.
    static std::string TextField(std::string_view text, const GuiOptions& options = {});

    /// A scrolling view of the calls up to EndScrollView; returns the new scroll position
    /// (pixels the content is moved up and left).
    static Vector2 BeginScrollView(const Vector2& scrollPosition, const GuiOptions& options = {});
    static void EndScrollView();
    static void BeginVertical(const GuiOptions& options = {});
    static void EndVertical();
    static void BeginHorizontal(const GuiOptions& options = {});
    static void EndHorizontal();

    /// Empty room of `pixels` along the enclosing group (negative counts as 0).
    static void Space(float pixels);
    /// Room that grows to push the elements after it to the far end of a group of fixed
    /// size (a window, an area, a horizontal group in a vertical stack).
    static void FlexibleSpace();
};

} // namespace engine
