#pragma once
// A text drawn in the scene as glyph quads, measured with a real font (FontFace). The mesh
// renderer on the same object draws it; that renderer's bounds are the laid-out text block,
// so a caller measures a text by setting it and reading the renderer's bounds.
//
// Units: one em in the object's local space is CharacterSize() x FontSize() / 10 (a font size
// of 0 counts as 10, so by default an em is the character size). Widths are FreeType's advances
// with kerning between neighbours; characters the font lacks measure as its missing glyph. A
// tab advances TabSize() spaces. With rich text on, the markup tags b, i, size, color, material
// and quad (with their closing forms) take no width and are not drawn; they carry no style.
//
// The block: its width is the widest line, its height one line height plus LineSpacing() line
// heights for every further line (0 for an empty text). The anchor point of the block sits at
// the object's origin; the alignment lines up the lines inside the block; the quads lie at
// local z = OffsetZ() (0.5 draws behind a text at 0 seen from the front).
//
// The layout is recomputed on the first read after a property changed. Headless, the quads
// stay as data (Quads()); the window's back-end draws them from its glyph atlas, sampled with
// FilterMode(). Main thread only.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/SpriteAnchor.h"
#include "engine/ui/TextAlignment.h"

#include <string>
#include <vector>

namespace engine {

class FontFace;

/// How a font's glyph texture is sampled: nearest texel or bilinear.
enum class FontFilterMode { Point = 0, Bilinear = 1 };

class TextMesh final : public Component {
    ENGINE_CLASS(TextMesh, Component)
public:
    /// The font size that a font size of 0 stands for.
    static constexpr int kDefaultFontSize = 10;
    static void Describe(ClassBuilder<TextMesh>& c);

    // ---- Properties (each change re-lays the text on the next read) ----
    const std::string& Text() const { return m_text; }
    void SetText(std::string text);
    /// The font file; empty: FontFace::DefaultPath().
    const std::string& FontPath() const { return m_fontPath; }
    void SetFontPath(std::string path);
    /// Points; 0 stands for kDefaultFontSize; a negative size is a warning and changes nothing.
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    /// Local units per em at kDefaultFontSize; values that are not finite and above 0 are a
    /// warning and change nothing.
    float CharacterSize() const { return m_characterSize; }
    void SetCharacterSize(float size);
    SpriteAnchor Anchor() const { return m_anchor; }
    void SetAnchor(SpriteAnchor anchor);
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment);
    /// Distance between baselines as a share of the font's line height (default 1).
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    /// Spaces a tab advances (default 4; below 0 counts as 0).
    int TabSize() const { return m_tabSize; }
    void SetTabSize(int spaces);
    bool RichText() const { return m_richText; }
    void SetRichText(bool on);
    /// Local z of the quads.
    float OffsetZ() const { return m_offsetZ; }
    void SetOffsetZ(float z);
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    FontFilterMode FilterMode() const { return m_filterMode; }
    void SetFilterMode(FontFilterMode mode) { m_filterMode = mode; }

    // ---- Layout (local space) ----
    /// One drawn character; its baseline is the font's ascender below the line's top.
    struct Quad {
        char32_t codePoint = 0;
        /// Left end of its advance, the top of its line, and the advance, in local units.
        float penX = 0.0f, lineTop = 0.0f, advance = 0.0f;
    };
    /// The characters to draw (no spaces, tabs or markup), in text order.
    const std::vector<Quad>& Quads() const;
    /// The text block around the object's origin, placed by the anchor; empty text: a rect of
    /// size 0 at the origin.
    Rect LocalRect() const;
    /// False for a text without lines (empty).
    bool HasLines() const;
    /// Local units per em at the current font size and character size.
    float EmSize() const;
    /// The face measured with.
    const FontFace& Face() const;

private:
    void Layout() const;
    void Touch() { m_dirty = true; }

    std::string m_text;
    std::string m_fontPath;
    int m_fontSize = 0;
    float m_characterSize = 1.0f;
    SpriteAnchor m_anchor = SpriteAnchor::UpperLeft;
    TextAlignment m_alignment = TextAlignment::Left;
    float m_lineSpacing = 1.0f;
    int m_tabSize = 4;
    bool m_richText = true;
    float m_offsetZ = 0.0f;
    Color m_color = Color::white;
    FontFilterMode m_filterMode = FontFilterMode::Bilinear;

    // Setters flag the change; a new component (or a copy) starts flagged, so fields written
    // by a layout file before the first read are laid out too.
    mutable bool m_dirty = true;
    mutable std::vector<Quad> m_quads;
    mutable Rect m_rect;
    mutable int m_lineCount = 0;
    // Kept between layouts: a text is re-laid once per measured character.
    mutable const FontFace* m_face = nullptr;
    mutable std::vector<float> m_lineWidths;
    mutable std::vector<std::size_t> m_lineStarts;
};

} // namespace engine
