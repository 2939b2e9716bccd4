#pragma once
// A text of the standard UI, laid out in its rectangle from the top down, with the font's real
// metrics (FontFace; the font size is in the element's local units). With wrapping on, lines
// break at spaces to fit the rectangle's width (line feeds always break).
//
// The layout gives every character of the text (code point i) a quad of four vertices in
// the object's local space, vertices 4i .. 4i + 3: top left, top right, bottom right, bottom
// left. Spaces dropped at a line break and line feeds get quads of no width at the end of their
// line. LineStarts() lists the index of each line's first character.

#include "engine/math/Vector3.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UiGraphic.h"

#include <string>
#include <vector>

namespace engine {

class UiText : public UiGraphic {
    ENGINE_CLASS(UiText, UiGraphic)
public:
    UiText() = default;
    static void Describe(ClassBuilder<UiText>& c);

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    /// Local units; values that are not finite and above 0 are a logged warning and change nothing.
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment) { m_alignment = alignment; }
    /// Break lines to the rectangle's width (default true).
    bool Wraps() const { return m_wrap; }
    void SetWraps(bool wrap) { m_wrap = wrap; }
    /// The font file; empty: FontFace::DefaultPath().
    const std::string& FontPath() const { return m_fontPath; }
    void SetFontPath(std::string path) { m_fontPath = std::move(path); }

    /// Characters (code points) laid out; one quad each.
    int CharacterCount() const;
    /// Four vertices per character (see above), local space.
    const std::vector<Vector3>& Vertices() const;
    /// Index of the first character of each line, top line first.
    const std::vector<int>& LineStarts() const;
    /// Distance between two baselines, local units.
    float LineHeight() const;

private:
    void Layout() const;

    std::string m_text;
    float m_fontSize = 14.0f;
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_wrap = true;
    std::string m_fontPath;

    // Cached layout and what it was made from (fields may be written directly by files).
    struct LayoutKey {
        std::string text;
        float size = -1.0f;
        Rect rect;
        TextAlignment alignment = TextAlignment::Left;
        bool wrap = true;
        std::string fontPath;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable LayoutKey m_laidOut;
    mutable std::vector<Vector3> m_vertices;
    mutable std::vector<int> m_lineStarts;
};

} // namespace engine
