/*
 * Turns a string into one quad per code point, with lines stacked down from the top of the
 * element's rectangle. The vertices, line starts and character count are read through Layout(),
 * which compares its inputs with those of the last layout and rebuilds on a difference, so the
 * setters need not invalidate anything. The font wraps each paragraph, then Layout() walks the
 * original code points alongside the wrapped lines so that dropped spaces and line feeds keep
 * their index.
 */
#include "engine/ui/UiText.h"

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/FontFace.h"

#include <cmath>
#include <string>

namespace engine {

void UiText::Describe(ClassBuilder<UiText>& c) {
    c.Field("text", &UiText::m_text);
    c.Field("fontSize", &UiText::m_fontSize);
    c.Field("alignment", &UiText::m_alignment);
    c.Field("wrap", &UiText::m_wrap);
    c.Field("fontPath", &UiText::m_fontPath);
}

void UiText::SetFontSize(float size) {
    if (!(std::isfinite(size) && size > 0.0f)) {
        Log::Warning(GetName() + ": font size " + std::to_string(size) + " is ignored; it must be above 0.", this);
        return;
    }
    m_fontSize = size;
}

float UiText::LineHeight() const {
    // Checked again here because m_fontSize is also exposed as a field and can be written without
    // SetFontSize().
    if (!(std::isfinite(m_fontSize) && m_fontSize > 0.0f)) return 0.0f;
    return FontCache::Get(m_fontPath).LineHeight(m_fontSize);
}

int UiText::CharacterCount() const { return static_cast<int>(Vertices().size() / 4); }

const std::vector<Vector3>& UiText::Vertices() const {
    Layout();
    return m_vertices;
}

const std::vector<int>& UiText::LineStarts() const {
    Layout();
    return m_lineStarts;
}

void UiText::Layout() const {
    const float size = std::isfinite(m_fontSize) && m_fontSize > 0.0f ? m_fontSize : 0.0f;
    LayoutKey key{m_text, size, LocalRect(), m_alignment, m_wrap, m_fontPath};
    // A fresh m_laidOut has size -1, which the sanitised size can't equal, so the first call gets
    // past this test.
    if (key == m_laidOut) return;
    m_laidOut = key;

    const std::u32string text = Utf8ToUtf32(m_text);
    // Filled before the early return: with size 0 the quads collapse to zero but CharacterCount()
    // still matches the text, while LineStarts() stays empty.
    m_vertices.assign(text.size() * 4, Vector3::zero);
    m_lineStarts.clear();
    if (text.empty() || size == 0.0f) return;

    const FontFace& face = FontCache::Get(m_fontPath);
    const Rect rect = key.rect;
    const float lineHeight = face.LineHeight(size);
    const float maxWidth = m_wrap ? rect.width : 0.0f;
    int line = 0;

    auto place = [&](std::size_t index, float left, float right) {
        const float top = rect.YMax() - static_cast<float>(line) * lineHeight;
        const float bottom = top - lineHeight;
        m_vertices[index * 4 + 0] = Vector3(left, top, 0.0f);
        m_vertices[index * 4 + 1] = Vector3(right, top, 0.0f);
        m_vertices[index * 4 + 2] = Vector3(right, bottom, 0.0f);
        m_vertices[index * 4 + 3] = Vector3(left, bottom, 0.0f);
    };

    std::size_t k = 0; // next character of the text to place
    // The <= gives a trailing line feed its empty last line: for "a\n" k reaches 2, the text's
    // size, and a second line start of 2 is added.
    while (k <= text.size()) {
        const std::size_t end = std::min(text.find(U'\n', k), text.size());
        const std::u32string_view paragraph = std::u32string_view(text).substr(k, end - k);
        // Wrapping joins the words of a line with single spaces and drops the spaces at a break,
        // so each wrapped line is found again in the paragraph by skipping those spaces.
        const FontFace::WrappedText wrapped = face.Wrap(Utf32ToUtf8(paragraph), size, maxWidth);
        // An empty paragraph wraps to no lines; counting it as one still gives a blank line its
        // start.
        const std::size_t lines = std::max<std::size_t>(wrapped.lines.size(), 1);
        float lineEnd = rect.x;
        for (std::size_t l = 0; l < lines; ++l) {
            const std::u32string content = l < wrapped.lines.size() ? Utf8ToUtf32(wrapped.lines[l]) : U"";
            if (l > 0) {
                while (k < end && text[k] == U' ') {
                    place(k, lineEnd, lineEnd); // dropped at the break: stays on the line above
                    ++k;
                }
                ++line;
            }
            m_lineStarts.push_back(static_cast<int>(k));
            // Needed before placing: a width of 40 in a rectangle of 100 starts 30 in when
            // centred, 60 when right-aligned.
            const float width = face.MeasureWidth(Utf32ToUtf8(content), size);
            float x = rect.x;
            if (m_alignment == TextAlignment::Center) x += (rect.width - width) / 2.0f;
            else if (m_alignment == TextAlignment::Right) x += rect.width - width;
            char32_t previous = 0;
            for (std::size_t i = 0; i < content.size() && k < end; ++i, ++k) {
                if (previous) x += face.Kerning(previous, text[k], size);
                const float advance = face.Advance(text[k], size);
                place(k, x, x + advance);
                x += advance;
                previous = text[k];
            }
            lineEnd = x;
        }
        // Whatever the wrap left out at the paragraph's end, and its line feed.
        for (; k < end; ++k) place(k, lineEnd, lineEnd);
        // The last paragraph has no line feed, and index text.size() has no quad to write.
        if (end == text.size()) break;
        place(k, lineEnd, lineEnd);
        ++k;
        ++line;
    }
}

} // namespace engine
