#pragma once
// Text metrics from a real font, read with FreeType: advance widths, kerning, line height,
// measured widths and word wrap. The numbers come from the font's own design units scaled
// linearly to the size asked for (no hinting), so the same text, font and size always give
// the same widths, at any size and on any machine.
//
// Sizes and results share one unit: pass the font size in world units (or pixels) and read
// widths in the same unit. A font file that cannot be read logs one error; the face then
// measures every character with a fixed advance (kFallbackAdvance x size, no kerning).
// Main thread only (the advance cache is not locked).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontFace {
public:
    /// Debian's fonts-dejavu-core DejaVu Sans, the font the engine measures with by default.
    static constexpr std::string_view kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Advance of every character of the fallback metric, as a share of the font size.
    static constexpr float kFallbackAdvance = 0.6f;
    /// Line height of the fallback metric, as a share of the font size.
    static constexpr float kFallbackLineHeight = 1.2f;

    /// The font file that FontFace() loads; kDejaVuSansPath until changed.
    static const std::string& DefaultPath();
    static void SetDefaultPath(std::string path);

    /// Loads the font at DefaultPath().
    FontFace();
    /// Loads the font file at `path` (its first face).
    explicit FontFace(std::string path);
    ~FontFace();
    FontFace(FontFace&&) noexcept;
    FontFace& operator=(FontFace&&) noexcept;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// False when the file could not be read and the fixed-advance metric is in use.
    bool IsLoaded() const;
    const std::string& Path() const;
    /// Family name from the font ("DejaVu Sans"); empty for the fallback.
    std::string FamilyName() const;
    /// True when the face carries a kerning table.
    bool HasKerning() const;

    /// Horizontal advance of one code point at `size`; characters the font lacks measure
    /// as its missing-character glyph.
    float Advance(char32_t codePoint, float size) const;
    /// Adjustment between two adjacent code points at `size`, usually 0 or negative.
    float Kerning(char32_t left, char32_t right, float size) const;
    /// Distance between the baselines of two lines at `size`.
    float LineHeight(float size) const;

    /// Width of UTF-8 text at `size`: the advances plus kerning between neighbours; for text
    /// with line feeds, the width of its widest line. Invalid UTF-8 measures as U+FFFD.
    float MeasureWidth(std::string_view utf8, float size) const;

    struct WrappedText {
        std::vector<std::string> lines;
        /// Width of the widest line.
        float width = 0.0f;
    };
    /// Breaks UTF-8 text into lines no wider than `maxWidth` at `size`: line feeds always
    /// break; otherwise lines break at spaces (the space at a break is dropped), and a word
    /// wider than a whole line breaks between characters (at least one character a line).
    /// A `maxWidth` of 0 or less breaks at line feeds only. Empty text gives no lines.
    WrappedText Wrap(std::string_view utf8, float size, float maxWidth) const;

private:
    struct Face;
    float Scale(float size) const;
    float WidthOf(std::u32string_view text, float size) const;
    void WrapParagraph(std::u32string_view paragraph, float size, float maxWidth, WrappedText& out) const;
    void BreakWord(std::u32string_view word, float size, float maxWidth, std::u32string& line,
                   WrappedText& out) const;

    std::string m_path;
    std::unique_ptr<Face> m_face; // nullptr: the fallback metric
};

} // namespace engine
