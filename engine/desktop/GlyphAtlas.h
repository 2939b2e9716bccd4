#pragma once
// Glyph images of one font file in one texture, rendered by FreeType at a fixed pixel size on
// first use and packed in rows. Sprite texts scale them to their character size; code points
// the font lacks draw its missing-glyph box. Needs a current OpenGL 3.3 core context.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class GlyphAtlas {
public:
    /// Pixels per em the glyphs are rendered at.
    static constexpr int kPixelSize = 48;
    static constexpr int kAtlasSize = 1024;

    /// Where one glyph is, in units of the font size (1 = one em) and in atlas coordinates.
    struct Glyph {
        float left = 0, top = 0, width = 0, height = 0; // box from the pen on the baseline, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool empty = true; // spaces and glyphs that did not fit
    };

    /// Opens the font file; a file FreeType cannot read is one logged error, and the atlas
    /// then draws nothing.
    explicit GlyphAtlas(const std::string& fontPath);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool IsLoaded() const;
    /// The glyph of a code point, rendered into the atlas the first time.
    const Glyph& Get(char32_t codePoint);
    /// Height of the font's ascender above the baseline, in ems.
    float Ascender() const { return m_ascender; }
    /// The texture (red channel: coverage). Glyphs added since the last call are uploaded first.
    GLuint Texture();
    /// Atlas coordinates of a fully covered texel: plain quads (sprites without an image) draw
    /// from it, so that they batch with the texts of the same atlas.
    static constexpr float kCoveredU = 0.5f / static_cast<float>(kAtlasSize);
    static constexpr float kCoveredV = 0.5f / static_cast<float>(kAtlasSize);

private:
    struct Library;
    std::unique_ptr<Library> m_ft;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    std::unique_ptr<std::uint8_t[]> m_pixels;
    GLuint m_texture = 0;
    bool m_dirty = true;
    int m_penX = 2, m_penY = 0, m_rowHeight = 1; // texel (0, 0) is the covered one
    float m_ascender = 0.8f;
    bool m_reportedFull = false;
    std::string m_path;
};

} // namespace engine
