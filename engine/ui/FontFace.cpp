/*
 * Measures and wraps text in the font's own design units and converts to the caller's unit with
 * one factor, size / units_per_EM. MeasureWidth and Wrap decode UTF-8 and split it at line feeds;
 * WidthOf then sums the advances and kerning that Face caches. If loading fails, m_face stays null
 * and the measuring methods use fixed shares of the size instead. A size that is zero, negative or
 * not finite measures as 0.
 */
#include "engine/ui/FontFace.h"

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

// Each face has a FreeType library of its own, so faces share no FreeType state and can be
// destroyed in any order.
struct FontFace::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Design units per code point and per pair, filled as text is measured.
    mutable std::unordered_map<char32_t, FT_Fixed> advances;
    mutable std::unordered_map<std::uint64_t, FT_Pos> kerning;

    // The face must go first: FT_Done_FreeType also destroys faces still open in its library, and
    // releasing one afterwards would touch freed memory. The null checks cover a load that stopped
    // part-way.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // A failed lookup is cached as 0 as well, so it is not tried again. A character missing from
    // the font gets glyph index 0, whose advance is used.
    FT_Fixed AdvanceUnits(char32_t codePoint) const {
        const auto it = advances.find(codePoint);
        if (it != advances.end()) return it->second;
        FT_Fixed units = 0;
        // Unscaled design units: the same integers whatever the size, no hinting involved.
        if (FT_Get_Advance(face, FT_Get_Char_Index(face, codePoint), FT_LOAD_NO_SCALE, &units) != 0) units = 0;
        advances.emplace(codePoint, units);
        return units;
    }

    FT_Pos KerningUnits(char32_t left, char32_t right) const {
        if (!FT_HAS_KERNING(face)) return 0;
        // The left character fills the upper 32 bits and the right one the lower, so order counts:
        // "AV" gives 0x0000004100000056 and "VA" a different key.
        const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
        const auto it = kerning.find(key);
        if (it != kerning.end()) return it->second;
        FT_Vector delta{0, 0};
        // Unscaled kerning is in design units, like the advances, so WidthOf can add the two
        // directly.
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNSCALED,
                           &delta) != 0)
            delta.x = 0;
        kerning.emplace(key, delta.x);
        return delta.x;
    }
};

namespace {

// A local static is created on first use, so a face built during another file's static
// initialisation still finds the path set.
std::string& DefaultPathSetting() {
    static std::string path(FontFace::kDejaVuSansPath);
    return path;
}

// The finite check is there for infinity, which would pass the comparison with zero.
bool IsUsableSize(float size) { return std::isfinite(size) && size > 0.0f; }

} // namespace

const std::string& FontFace::DefaultPath() { return DefaultPathSetting(); }

// Only faces created afterwards are affected; existing ones keep the file they loaded.
void FontFace::SetDefaultPath(std::string path) { DefaultPathSetting() = std::move(path); }

FontFace::FontFace() : FontFace(DefaultPath()) {}

// The face is built in a local and moved into m_face only when every step succeeded. On failure
// the local's destructor releases whatever was opened, and the object remains usable with the
// fallback metric.
FontFace::FontFace(std::string path) : m_path(std::move(path)) {
    auto face = std::make_unique<Face>();
    FT_Error error = FT_Init_FreeType(&face->library);
    if (error == 0) error = FT_New_Face(face->library, m_path.c_str(), 0, &face->face);
    // Scale divides by units_per_EM, so a face with zero there must count as a failure.
    if (error == 0 && face->face->units_per_EM == 0) error = FT_Err_Invalid_File_Format; // bitmap-only faces
    if (error != 0) {
        Log::Error("FontFace: cannot read the font file \"" + m_path + "\" (FreeType error " +
                   std::to_string(error) + "); measuring with a fixed advance instead.");
        return;
    }
    m_face = std::move(face);
}

// These are defaulted here and not in the header because unique_ptr needs the complete Face type
// to delete it.
FontFace::~FontFace() = default;
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;

bool FontFace::IsLoaded() const { return m_face != nullptr; }

const std::string& FontFace::Path() const { return m_path; }

std::string FontFace::FamilyName() const {
    return m_face && m_face->face->family_name ? std::string(m_face->face->family_name) : std::string();
}

bool FontFace::HasKerning() const { return m_face && FT_HAS_KERNING(m_face->face); }

// With 2048 units per EM and size 16 the factor is 1/128, so an advance of 1024 units measures 8.
float FontFace::Scale(float size) const {
    if (!IsUsableSize(size) || !m_face) return 0.0f;
    return size / static_cast<float>(m_face->face->units_per_EM);
}

float FontFace::Advance(char32_t codePoint, float size) const {
    if (!IsUsableSize(size)) return 0.0f;
    if (!m_face) return kFallbackAdvance * size;
    return static_cast<float>(m_face->AdvanceUnits(codePoint)) * Scale(size);
}

float FontFace::Kerning(char32_t left, char32_t right, float size) const {
    if (!IsUsableSize(size) || !m_face) return 0.0f;
    return static_cast<float>(m_face->KerningUnits(left, right)) * Scale(size);
}

float FontFace::LineHeight(float size) const {
    if (!IsUsableSize(size)) return 0.0f;
    if (!m_face) return kFallbackLineHeight * size;
    return static_cast<float>(m_face->face->height) * Scale(size);
}

// Kerning starts at the second character, as n characters have n - 1 pairs. A line feed would be
// measured like any other character, so callers split the text first.
float FontFace::WidthOf(std::u32string_view text, float size) const {
    if (!IsUsableSize(size) || text.empty()) return 0.0f;
    if (!m_face) return kFallbackAdvance * size * static_cast<float>(text.size());
    // Sum in design units and scale once, so a width does not depend on how it was summed.
    std::int64_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        units += m_face->AdvanceUnits(text[i]);
        if (i > 0) units += m_face->KerningUnits(text[i - 1], text[i]);
    }
    return static_cast<float>(units) * Scale(size);
}

float FontFace::MeasureWidth(std::string_view utf8, float size) const {
    const std::u32string text = Utf8ToUtf32(utf8);
    float widest = 0.0f;
    std::size_t start = 0;
    // The <= lets a final empty piece through, after a trailing line feed or for empty text. When
    // no line feed is left, min turns npos into the text's end, and end + 1 then ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        widest = std::max(widest, WidthOf(std::u32string_view(text).substr(start, end - start), size));
        start = end + 1;
    }
    return widest;
}

FontFace::WrappedText FontFace::Wrap(std::string_view utf8, float size, float maxWidth) const {
    WrappedText out;
    if (utf8.empty()) return out;
    const std::u32string text = Utf8ToUtf32(utf8);
    std::size_t start = 0;
    // The same splitting as in MeasureWidth, so "a\n" gives two lines, "a" and an empty one.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        WrapParagraph(std::u32string_view(text).substr(start, end - start), size, maxWidth, out);
        start = end + 1;
    }
    for (const std::string& line : out.lines) out.width = std::max(out.width, MeasureWidth(line, size));
    return out;
}

// Fills lines greedily, word by word. With the fallback metric at size 10 a character is 6 wide,
// so at maxWidth 32 "ab cd ef" becomes "ab cd" (30) and "ef", because all eight characters would
// need 48. An unusable size makes every width 0, so the paragraph stays on one line.
void FontFace::WrapParagraph(std::u32string_view paragraph, float size, float maxWidth, WrappedText& out) const {
    const bool wraps = std::isfinite(maxWidth) && maxWidth > 0.0f;
    if (!wraps) {
        out.lines.push_back(Utf32ToUtf8(paragraph));
        return;
    }
    std::u32string line;
    bool lineStarted = false; // a line may hold nothing but an empty word (from doubled spaces)
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        const std::size_t end = std::min(paragraph.find(U' ', start), paragraph.size());
        const std::u32string_view word = paragraph.substr(start, end - start);
        start = end + 1;

        if (lineStarted) {
            // The joined text is measured as a whole so that kerning around the space counts.
            std::u32string candidate = line + U' ';
            candidate += word;
            if (WidthOf(candidate, size) <= maxWidth) {
                line = std::move(candidate);
                continue;
            }
            if (word.empty()) continue; // a space at the break is dropped
            out.lines.push_back(Utf32ToUtf8(line));
            line.clear();
            lineStarted = false;
        }
        if (WidthOf(word, size) <= maxWidth) {
            line = word;
            lineStarted = true;
            continue;
        }
        // The word alone is wider than a line: it fills lines character by character.
        BreakWord(word, size, maxWidth, line, out);
        lineStarted = true;
    }
    // The last line is pushed even when empty, which is how a blank paragraph keeps its place in
    // the output.
    out.lines.push_back(Utf32ToUtf8(line));
}

void FontFace::BreakWord(std::u32string_view word, float size, float maxWidth, std::u32string& line,
                         WrappedText& out) const {
    // Called with an empty line; leaves the word's last stretch in `line` for what follows.
    for (const char32_t c : word) {
        std::u32string candidate = line + c;
        // The check for an empty line puts at least one character on each line, even when a single
        // one is wider than maxWidth, and avoids pushing empty lines. With characters 6 wide and
        // maxWidth 15, "abcde" pushes "ab" and "cd" and leaves "e" in the line.
        if (!line.empty() && WidthOf(candidate, size) > maxWidth) {
            out.lines.push_back(Utf32ToUtf8(line));
            candidate = std::u32string(1, c);
        }
        line = std::move(candidate);
    }
}

} // namespace engine
