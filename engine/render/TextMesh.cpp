/*
 * Lays out a text block into positioned character quads in local space. Setters store a value and
 * call Touch; the work waits until Quads, LocalRect or HasLines calls Layout, which returns at
 * once unless m_dirty is set. Layout first walks the text to collect pen positions and line
 * widths, then uses the widest line to place the block by its anchor and shift each line by its
 * alignment.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/FontFace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

// The markup a text mesh hides; anything else in angle brackets is shown as it is.
bool IsMarkupTag(std::u32string_view inside) {
    // Closing tags share the name list, so "/b" is tested as "b".
    if (!inside.empty() && inside.front() == U'/') inside.remove_prefix(1);
    const std::size_t eq = inside.find(U'=');
    // The value after "=" is ignored: "color=red" gives "color". Without "=", find returns npos
    // and substr takes the whole text. Names must match exactly, so "B" is shown as text.
    const std::u32string_view name = inside.substr(0, eq);
    static constexpr std::array<std::u32string_view, 6> kNames = {U"b", U"i", U"size", U"color", U"material", U"quad"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

} // namespace

void TextMesh::Describe(ClassBuilder<TextMesh>& c) {
    c.Field("text", &TextMesh::m_text);
    c.Field("fontPath", &TextMesh::m_fontPath);
    c.Field("fontSize", &TextMesh::m_fontSize);
    c.Field("characterSize", &TextMesh::m_characterSize);
    c.Field("anchor", &TextMesh::m_anchor);
    c.Field("alignment", &TextMesh::m_alignment);
    c.Field("lineSpacing", &TextMesh::m_lineSpacing);
    c.Field("tabSize", &TextMesh::m_tabSize);
    c.Field("richText", &TextMesh::m_richText);
    c.Field("offsetZ", &TextMesh::m_offsetZ);
    c.Field("color", &TextMesh::m_color);
    c.Field("filterMode", &TextMesh::m_filterMode);
}

void TextMesh::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    Touch();
}

void TextMesh::SetFontPath(std::string path) {
    if (path == m_fontPath) return;
    m_fontPath = std::move(path);
    // Face() looks a font up only while this is null, so keeping the old pointer would go on
    // measuring with the previous font.
    m_face = nullptr;
    Touch();
}

void TextMesh::SetFontSize(int size) {
    // Zero is allowed and makes EmSize use kDefaultFontSize.
    if (size < 0) {
        Log::Warning("TextMesh.SetFontSize: " + GetName() + ": font size " + std::to_string(size) +
                         " is out of range 0 and above; the size stays " + std::to_string(m_fontSize) + ".",
                     this);
        return;
    }
    m_fontSize = size;
    Touch();
}

void TextMesh::SetCharacterSize(float size) {
    if (!(std::isfinite(size) && size > 0.0f)) {
        Log::Warning("TextMesh.SetCharacterSize: " + GetName() + ": character size " + std::to_string(size) +
                         " is not above 0; the size stays " + std::to_string(m_characterSize) + ".",
                     this);
        return;
    }
    m_characterSize = size;
    Touch();
}

void TextMesh::SetAnchor(SpriteAnchor anchor) {
    m_anchor = anchor;
    Touch();
}

void TextMesh::SetAlignment(TextAlignment alignment) {
    m_alignment = alignment;
    Touch();
}

void TextMesh::SetLineSpacing(float spacing) {
    m_lineSpacing = spacing;
    Touch();
}

void TextMesh::SetTabSize(int spaces) {
    m_tabSize = spaces;
    Touch();
}

void TextMesh::SetRichText(bool on) {
    m_richText = on;
    Touch();
}

void TextMesh::SetOffsetZ(float z) {
    m_offsetZ = z;
    Touch();
}

const FontFace& TextMesh::Face() const {
    // The cache keeps its faces for the whole process.
    if (!m_face) m_face = &FontCache::Get(m_fontPath);
    return *m_face;
}

// The font size acts as a scale relative to the default: a character size of 0.5 at twice the
// default font size gives an em of 1.0.
float TextMesh::EmSize() const {
    // A size from a file that is not usable measures as nothing rather than as garbage.
    const float characterSize = std::isfinite(m_characterSize) && m_characterSize > 0.0f ? m_characterSize : 0.0f;
    const int fontSize = m_fontSize > 0 ? m_fontSize : kDefaultFontSize;
    return characterSize * static_cast<float>(fontSize) / static_cast<float>(kDefaultFontSize);
}

void TextMesh::Layout() const {
    if (!m_dirty) return;
    // Cleared before the early return below, so an empty text also counts as laid out, with no
    // quads, no lines and an empty rectangle.
    m_dirty = false;
    m_quads.clear();
    m_rect = Rect(0.0f, 0.0f, 0.0f, 0.0f);
    m_lineCount = 0;
    if (m_text.empty()) return;

    const FontFace& face = Face();
    const float em = EmSize();
    const std::u32string text = Utf8ToUtf32(m_text);
    // A tab is a fixed step of tabSize space widths from the current pen, not a jump to the next
    // column. A negative tabSize counts as 0.
    const float tab = static_cast<float>(std::max(m_tabSize, 0)) * face.Advance(U' ', em);

    // Pen positions from each line's start first; the block is placed once every width is known.
    std::vector<float>& lineWidths = m_lineWidths;
    std::vector<std::size_t>& lineFirstQuad = m_lineStarts;
    lineWidths.clear();
    lineFirstQuad.clear();
    float pen = 0.0f;
    // The character to kern against; 0 means none, as at a line start or after a tab. Skipped
    // markup leaves it alone, so kerning works across a tag.
    char32_t previous = 0;
    lineFirstQuad.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t ch = text[i];
        if (ch == U'\n') {
            lineWidths.push_back(pen);
            lineFirstQuad.push_back(m_quads.size());
            pen = 0.0f;
            previous = 0;
            continue;
        }
        if (ch == U'<' && m_richText) {
            const std::size_t close = text.find(U'>', i + 1);
            // Without a closing bracket, or with an unknown name, control falls through and "<"
            // becomes an ordinary quad.
            if (close != std::u32string::npos && IsMarkupTag(std::u32string_view(text).substr(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        if (ch == U'\t') {
            pen += tab;
            previous = 0;
            continue;
        }
        if (previous) pen += face.Kerning(previous, ch, em);
        const float advance = face.Advance(ch, em);
        // A space moves the pen and takes part in kerning but makes no quad, so quad indices do
        // not match text indices.
        if (ch != U' ') m_quads.push_back(Quad{ch, pen, 0.0f, advance});
        pen += advance;
        previous = ch;
    }
    lineWidths.push_back(pen);
    // The extra entry marks the end of the last line, letting the placement loop read line + 1.
    // For "ab\nc" the starts are 0, 2, 3. The last line is stored even when empty, so "a\n" has
    // two lines.
    lineFirstQuad.push_back(m_quads.size());

    m_lineCount = static_cast<int>(lineWidths.size());
    const float lineHeight = face.LineHeight(em);
    const float lineDistance = lineHeight * m_lineSpacing;
    const float width = *std::max_element(lineWidths.begin(), lineWidths.end());
    // Line spacing stretches only the steps between lines: three lines of height 1 at spacing 1.5
    // give 1 + 2 * 1.5 = 4.
    const float height = lineHeight + static_cast<float>(m_lineCount - 1) * lineDistance;
    const Vector2 pivot = AnchorPivot(m_anchor);
    // The pivot fraction of the block lands on the local origin: a pivot of 0.5, 0.5 on a 4 by 2
    // block puts the corner at -2, -1.
    m_rect = Rect(-pivot.x * width, -pivot.y * height, width, height);

    for (std::size_t line = 0; line < lineWidths.size(); ++line) {
        // The room this line leaves beside the widest one. With widths 4 and 2, the short line
        // moves by 1 when centred and by 2 when right-aligned.
        const float slack = width - lineWidths[line];
        float start = m_rect.x;
        if (m_alignment == TextAlignment::Center) start += slack / 2.0f;
        if (m_alignment == TextAlignment::Right) start += slack;
        // Y grows upwards, so the first line starts at the rectangle's top edge and later ones
        // step down.
        const float top = m_rect.y + height - static_cast<float>(line) * lineDistance;
        for (std::size_t q = lineFirstQuad[line]; q < lineFirstQuad[line + 1]; ++q) {
            m_quads[q].penX += start;
            m_quads[q].lineTop = top;
        }
    }
}

const std::vector<TextMesh::Quad>& TextMesh::Quads() const {
    Layout();
    return m_quads;
}

Rect TextMesh::LocalRect() const {
    Layout();
    return m_rect;
}

// Can be true with nothing to draw: a text of only spaces, line breaks or hidden tags still has
// lines but no quads.
bool TextMesh::HasLines() const {
    Layout();
    return m_lineCount > 0;
}

} // namespace engine
