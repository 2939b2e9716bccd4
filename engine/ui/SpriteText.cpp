/*
 * Holds the label's settings and derives its measurements on demand. Line and width queries go
 * through Layout(), which wraps the text with the font face and keeps the result until an input
 * that shapes the lines changes. Block height, local rectangle and line starts are worked out from
 * that cached result on each call. The constructor and destructor keep a shared list of live texts
 * up to date, and All() hands it out.
 */
#include "engine/ui/SpriteText.h"

#include "engine/core/Log.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/FontFace.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

std::vector<SpriteText*>& LiveTexts() {
    static std::vector<SpriteText*> texts;
    return texts;
}

} // namespace

SpriteText::SpriteText() { LiveTexts().push_back(this); }
SpriteText::~SpriteText() { std::erase(LiveTexts(), this); }
const std::vector<SpriteText*>& SpriteText::All() { return LiveTexts(); }

void SpriteText::Describe(ClassBuilder<SpriteText>& c) {
    c.Field("text", &SpriteText::m_text);
    c.Field("characterSize", &SpriteText::m_characterSize);
    c.Field("lineSpacing", &SpriteText::m_lineSpacing);
    c.Field("maxWidth", &SpriteText::m_maxWidth);
    c.Field("maxHeight", &SpriteText::m_maxHeight);
    c.Field("fontPath", &SpriteText::m_fontPath);
    c.Field("anchor", &SpriteText::m_anchor);
    c.Field("alignment", &SpriteText::m_alignment);
    c.Field("topColor", &SpriteText::m_topColor);
    c.Field("bottomColor", &SpriteText::m_bottomColor);
    c.Field("hidden", &SpriteText::m_hidden);
    c.Method("SetText", &SpriteText::SetText);
    c.Method("Hide", &SpriteText::Hide);
}

// The new text is stored before the event is raised, so handlers read the new widths. An equal
// text returns early, so a handler that sets the same text again does not raise the event once
// more.
void SpriteText::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    m_textChanged.Raise();
}

void SpriteText::SetCharacterSize(float size) {
    if (!(std::isfinite(size) && size > 0.0f)) {
        Log::Warning(GetName() + ": character size " + std::to_string(size) + " is ignored; it must be above 0.", this);
        return;
    }
    m_characterSize = size;
}

const FontFace& SpriteText::Face() const { return FontCache::Get(m_fontPath); }

void SpriteText::Layout() const {
    // A size from a file that is not usable measures as nothing rather than as garbage.
    const float size = std::isfinite(m_characterSize) && m_characterSize > 0.0f ? m_characterSize : 0.0f;
    // NaN never equals itself, so a raw NaN width would make the key differ on every call and the
    // text would be wrapped each time.
    const float maxWidth = std::isfinite(m_maxWidth) ? m_maxWidth : 0.0f;
    LayoutKey key{m_text, size, maxWidth, m_fontPath};
    // A fresh object's key has size -1, which no cleaned size equals, so the first call always
    // lays out. Line spacing is not in the key because it only scales LineDistance().
    if (key == m_laidOut) return;
    m_lines.clear();
    m_lineWidths.clear();
    m_totalWidth = 0.0f;
    if (size > 0.0f) {
        const FontFace& face = Face();
        FontFace::WrappedText wrapped = face.Wrap(m_text, size, maxWidth);
        m_lines = std::move(wrapped.lines);
        m_totalWidth = wrapped.width;
        for (const std::string& line : m_lines) m_lineWidths.push_back(face.MeasureWidth(line, size));
    }
    m_laidOut = std::move(key);
}

const std::vector<std::string>& SpriteText::Lines() const {
    Layout();
    return m_lines;
}

float SpriteText::TotalWidth() const {
    Layout();
    return m_totalWidth;
}

float SpriteText::LineDistance() const {
    if (!(std::isfinite(m_characterSize) && m_characterSize > 0.0f)) return 0.0f;
    return Face().LineHeight(m_characterSize) * m_lineSpacing;
}

float SpriteText::TotalHeight() const { return static_cast<float>(Lines().size()) * LineDistance(); }

Rect SpriteText::LocalRect() const {
    const float width = TotalWidth();
    const float height = TotalHeight();
    const Vector2 pivot = AnchorPivot(m_anchor);
    // With a pivot of (0.5, 0.5), a block 10 wide and 4 high gives Rect(-5, -2, 10, 4).
    return Rect(-pivot.x * width, -pivot.y * height, width, height);
}

float SpriteText::LineStartX(int index) const {
    Layout();
    if (index < 0 || index >= static_cast<int>(m_lineWidths.size())) return 0.0f;
    const Rect block = LocalRect();
    const float slack = block.width - m_lineWidths[static_cast<std::size_t>(index)];
    switch (m_alignment) {
    case TextAlignment::Center:
        return block.x + slack / 2.0f;
    case TextAlignment::Right:
        return block.x + slack;
    case TextAlignment::Left:
    default:
        return block.x;
    }
}

} // namespace engine
