/*
 * Turns each static layout call into one GuiElement and hands it to the current back-end through
 * GuiSystem. A call first asks InPass, giving its public name for the error text; outside the pass
 * it draws nothing and returns its input unchanged, or false for a button. Single controls go
 * straight to the back-end, whose answer carries the player's input, while containers go through
 * GuiSystem::Open and Close so that later elements get them as parent.
 */
#include "engine/ui/GuiLayout.h"

#include "engine/ui/GuiSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Make uses up a number of the pass, so call this only after InPass has agreed, and hand the
// result to the back-end.
GuiElement Leaf(GuiSystem& gui, GuiElementKind kind, std::string_view text, const GuiOptions& options) {
    GuiElement e = gui.Make(kind);
    e.text = std::string(text);
    e.options = options;
    return e;
}

void Open(GuiElementKind kind, const char* call, const GuiOptions& options) {
    GuiSystem& gui = GuiSystem::Get();
    if (!gui.InPass(call)) return;
    GuiElement e = gui.Make(kind);
    e.options = options;
    gui.Open(e);
}

void Close(GuiElementKind kind, const char* call) {
    GuiSystem& gui = GuiSystem::Get();
    if (gui.InPass(call)) gui.Close(kind, call);
}

} // namespace

void GuiLayout::BeginArea(const Rect& rect, const GuiOptions& options) {
    GuiSystem& gui = GuiSystem::Get();
    if (!gui.InPass("GuiLayout.BeginArea")) return;
    GuiElement e = gui.Make(GuiElementKind::Area);
    // A place takes the area out of its parent's flow: the recorder's layout puts it at this
    // rectangle and reserves no room for it among its siblings.
    e.place = rect;
    e.options = options;
    gui.Open(e);
}

void GuiLayout::EndArea() { Close(GuiElementKind::Area, "GuiLayout.EndArea"); }

void GuiLayout::Label(std::string_view text, const GuiOptions& options) {
    GuiSystem& gui = GuiSystem::Get();
    if (gui.InPass("GuiLayout.Label")) gui.Backend().Draw(Leaf(gui, GuiElementKind::Label, text, options));
}

bool GuiLayout::Button(std::string_view text, const GuiOptions& options) {
    GuiSystem& gui = GuiSystem::Get();
    if (!gui.InPass("GuiLayout.Button")) return false;
    return gui.Backend().Button(Leaf(gui, GuiElementKind::Button, text, options));
}

bool GuiLayout::Toggle(bool value, std::string_view text, const GuiOptions& options) {
    GuiSystem& gui = GuiSystem::Get();
    // Handing the value back keeps the caller's state intact when it assigns the result to its own
    // variable.
    if (!gui.InPass("GuiLayout.Toggle")) return value;
    GuiElement e = Leaf(gui, GuiElementKind::Toggle, text, options);
    e.value = value;
    return gui.Backend().Toggle(e);
}

std::string GuiLayout::TextField(std::string_view text, const GuiOptions& options) {
    GuiSystem& gui = GuiSystem::Get();
    if (!gui.InPass("GuiLayout.TextField")) return std::string(text);
    return gui.Backend().TextField(Leaf(gui, GuiElementKind::TextField, text, options));
}

Vector2 GuiLayout::BeginScrollView(const Vector2& scrollPosition, const GuiOptions& options) {
    GuiSystem& gui = GuiSystem::Get();
    if (!gui.InPass("GuiLayout.BeginScrollView")) return scrollPosition;
    GuiElement e = gui.Make(GuiElementKind::ScrollView);
    e.scroll = scrollPosition;
    e.options = options;
    return gui.Open(e);
}

void GuiLayout::EndScrollView() { Close(GuiElementKind::ScrollView, "GuiLayout.EndScrollView"); }

void GuiLayout::BeginVertical(const GuiOptions& options) {
    Open(GuiElementKind::Vertical, "GuiLayout.BeginVertical", options);
}

void GuiLayout::EndVertical() { Close(GuiElementKind::Vertical, "GuiLayout.EndVertical"); }

void GuiLayout::BeginHorizontal(const GuiOptions& options) {
    Open(GuiElementKind::Horizontal, "GuiLayout.BeginHorizontal", options);
}

void GuiLayout::EndHorizontal() { Close(GuiElementKind::Horizontal, "GuiLayout.EndHorizontal"); }

void GuiLayout::Space(float pixels) {
    GuiSystem& gui = GuiSystem::Get();
    if (!gui.InPass("GuiLayout.Space")) return;
    GuiElement e = gui.Make(GuiElementKind::Space);
    // The finite check is there for infinity, which std::max would let through into every later
    // sum of the layout. 12 stays 12, while -5 and infinity both become 0.
    e.space = std::isfinite(pixels) ? std::max(0.0f, pixels) : 0.0f;
    gui.Backend().Draw(e);
}

void GuiLayout::FlexibleSpace() {
    GuiSystem& gui = GuiSystem::Get();
    if (gui.InPass("GuiLayout.FlexibleSpace")) gui.Backend().Draw(gui.Make(GuiElementKind::FlexibleSpace));
}

} // namespace engine
