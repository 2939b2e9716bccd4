#pragma once
// A text label of a screen layout, measured with a real font (FontFace): the character size
// is the font size in world units, so widths are world units too. A maximum width above 0
// wraps the text at spaces (line feeds always break). The anchor places the text block
// around its object's origin; the alignment lines up the lines inside the block. Colour is
// a vertical gradient from the top colour to the bottom colour (one colour: both the same).
// Like sprites it has a hidden flag set by the "Hide" message; the text is set by "SetText".
// Where its object also carries a TextMesh, the text mesh draws and the sprite text only holds
// the text and the box; the hidden flag then hides the text mesh's drawing.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/SpriteAnchor.h"
#include "engine/ui/TextAlignment.h"

#include <string>
#include <vector>

namespace engine {

class FontFace;

class SpriteText : public MonoBehaviour {
    ENGINE_CLASS(SpriteText, MonoBehaviour)
public:
    SpriteText();
    ~SpriteText() override;
    static void Describe(ClassBuilder<SpriteText>& c);
    /// Every live sprite text, in creation order: what a graphics back-end draws through the
    /// UI camera (else the main camera).
    static const std::vector<SpriteText*>& All();

    // ---- Text ----
    const std::string& Text() const { return m_text; }
    /// Raises TextChanged() when the text differs from the current one.
    void SetText(std::string text);
    /// Raised after the text changed (handlers re-read widths and positions).
    Event<>& TextChanged() { return m_textChanged; }

    // ---- Metrics (world units) ----
    /// Font size in world units; values that are not finite and above 0 are a logged warning
    /// and change nothing.
    float CharacterSize() const { return m_characterSize; }
    void SetCharacterSize(float size);
    /// Line distance as a share of the font's line height (default 1).
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }
    /// Wrap width; 0 or less: no wrapping.
    float MaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(float width) { m_maxWidth = width; }
    /// Height of the text's box for whatever fits the text into it (the sprite text itself
    /// does not cut or shrink); 0 or less: no height limit.
    float MaxHeight() const { return m_maxHeight; }
    void SetMaxHeight(float height) { m_maxHeight = height; }
    /// The font file measured with; empty: FontFace::DefaultPath().
    const std::string& FontPath() const { return m_fontPath; }
    void SetFontPath(std::string path) { m_fontPath = std::move(path); }

    /// The laid-out lines (after wrapping); empty text gives none.
    const std::vector<std::string>& Lines() const;
    /// Width of the widest line; 0 for empty text.
    float TotalWidth() const;
    /// Height of the text block: the number of lines times the line distance.
    float TotalHeight() const;
    /// Distance between two baselines.
    float LineDistance() const;
    /// The text block in the object's local space, placed by the anchor.
    Rect LocalRect() const;
    /// Left edge of line `index` in the object's local space, by the alignment; 0 for an
    /// index out of range.
    float LineStartX(int index) const;

    // ---- Placement and look ----
    SpriteAnchor Anchor() const { return m_anchor; }
    void SetAnchor(SpriteAnchor anchor) { m_anchor = anchor; }
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment) { m_alignment = alignment; }
    /// Colour of the top of the text (the only colour without a gradient).
    const Color& GetColor() const { return m_topColor; }
    /// One colour, top and bottom.
    void SetColor(const Color& color) { m_topColor = color; m_bottomColor = color; }
    const Color& TopColor() const { return m_topColor; }
    const Color& BottomColor() const { return m_bottomColor; }
    void SetGradient(const Color& top, const Color& bottom) { m_topColor = top; m_bottomColor = bottom; }

    bool IsHidden() const { return m_hidden; }
    /// Hides (true) or shows (false) the text; also the "Hide" message.
    void Hide(bool hidden) { m_hidden = hidden; }

private:
    const FontFace& Face() const;
    void Layout() const;

    std::string m_text;
    float m_characterSize = 1.0f;
    float m_lineSpacing = 1.0f;
    float m_maxWidth = 0.0f;
    float m_maxHeight = 0.0f;
    std::string m_fontPath;
    SpriteAnchor m_anchor = SpriteAnchor::MiddleCenter;
    TextAlignment m_alignment = TextAlignment::Left;
    Color m_topColor = Color::white;
    Color m_bottomColor = Color::white;
    bool m_hidden = false;
    Event<> m_textChanged;

    // Cached layout and the inputs it was made from (fields may also be written directly by
    // layout files, so the inputs are compared rather than flagged).
    struct LayoutKey {
        std::string text;
        float size = -1.0f;
        float maxWidth = 0.0f;
        std::string fontPath;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable LayoutKey m_laidOut;
    mutable std::vector<std::string> m_lines;
    mutable std::vector<float> m_lineWidths;
    mutable float m_totalWidth = 0.0f;
};

} // namespace engine
