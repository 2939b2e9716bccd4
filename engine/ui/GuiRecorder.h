#pragma once
// The headless GUI back-end: keeps what each GUI pass drew and acts for the player.
//
//   GuiRecorder& gui = GuiRecorder::Instance();
//   Frame();                                   // the debug window draws its "Close" button
//   gui.Press("Close");
//   Frame();                                   // Button("Close") returns true in this pass
//   const GuiElement* label = gui.Find(GuiElementKind::Label, "Closed");
//
// Input given between passes (or during one) acts in the next pass, once: Press makes the
// first button with that caption return true, SetToggle and Type set the first toggle with
// that caption or text field with that name. Input that found no element is reported with
// a warning when the next pass begins.
//
// The recorded elements are laid out with fixed metrics (7 pixels a character, lines of
// 20 pixels, 4 pixels between elements): vertical content stretches to its container's
// width, horizontal content keeps its own width, and flexible spaces share what is left of
// a container of fixed size (window, area, sized group). Main thread only.

#include "engine/math/Vector2.h"
#include "engine/ui/GuiBackend.h"
#include "engine/ui/GuiElement.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GuiRecorder final : public GuiBackend {
public:
    /// The back-end the GUI starts with.
    static GuiRecorder& Instance();

    // ---- The player's input for the next pass ----
    void Press(std::string caption);
    void SetToggle(std::string caption, bool value);
    /// Replaces the text of the text field named `name` (GuiOptions::name).
    void Type(std::string name, std::string text);

    // ---- What the last pass drew (the current one while it runs) ----
    /// Every element in drawing order, laid out.
    const std::vector<GuiElement>& Elements() const;
    /// The first element of that kind with that caption, title or text; nullptr when none.
    const GuiElement* Find(GuiElementKind kind, std::string_view text) const;
    /// The elements directly inside `container`, in drawing order.
    std::vector<const GuiElement*> Children(const GuiElement& container) const;

    /// Forgets the recorded pass and all pending input (the runtime's reset does this).
    void Reset();

    // ---- GuiBackend ----
    void BeginPass() override;
    Vector2 Begin(const GuiElement& element) override;
    void End(const GuiElement& element) override;
    void Draw(const GuiElement& element) override;
    bool Button(const GuiElement& element) override;
    bool Toggle(const GuiElement& element) override;
    std::string TextField(const GuiElement& element) override;

private:
    GuiRecorder() = default;
    struct Input {
        std::vector<std::string> presses;
        std::multimap<std::string, bool, std::less<>> toggles;
        std::multimap<std::string, std::string, std::less<>> texts;
    };
    void Record(const GuiElement& element);
    void ReportUnused() const;

    Input m_next;     // given since the last pass began
    Input m_current;  // being consumed by the running pass
    // Laid out on demand: the rectangles are only known once the pass has drawn everything.
    mutable std::vector<GuiElement> m_elements;
    mutable bool m_laidOut = true;
};

} // namespace engine
