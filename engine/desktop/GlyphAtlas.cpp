/*
 * Renders characters to coverage images on demand, packs them into one square byte buffer and
 * hands that buffer to OpenGL as a single-channel texture. Get does the rendering and packing on
 * the CPU and only marks the buffer dirty; Texture uploads the whole buffer when it is dirty. A
 * draw should therefore request its glyphs before it calls Texture, or new ones stay blank until
 * the next call.
 */
#include "engine/desktop/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace engine {

// The face goes first because FT_Done_FreeType also destroys the faces opened from its library.
struct GlyphAtlas::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

GlyphAtlas::GlyphAtlas(const std::string& fontPath)
    : m_ft(std::make_unique<Library>()), m_pixels(new std::uint8_t[kAtlasSize * kAtlasSize]()), m_path(fontPath) {
    // kCoveredU and kCoveredV address the centre of this texel (0.5 / 1024), where linear
    // filtering reads it alone. The pen starts at x = 2, so an empty column separates it from the
    // first glyph.
    m_pixels[0] = 255;
    if (FT_Init_FreeType(&m_ft->library) != 0 || FT_New_Face(m_ft->library, fontPath.c_str(), 0, &m_ft->face) != 0 ||
        FT_Set_Pixel_Sizes(m_ft->face, 0, kPixelSize) != 0) {
        Log::Error("GlyphAtlas: font file \"" + fontPath + "\" cannot be read by FreeType; its texts draw nothing.");
        // A null face is what IsLoaded and Get test for. If only the size call failed,
        // FT_Done_FreeType still frees the opened face.
        m_ft->face = nullptr;
        return;
    }
    // Fonts without scalable outlines can report 0 units here; the default of 0.8 then stays.
    if (m_ft->face->units_per_EM > 0)
        m_ascender = static_cast<float>(m_ft->face->ascender) / static_cast<float>(m_ft->face->units_per_EM);
}

GlyphAtlas::~GlyphAtlas() {
    if (m_texture) glDeleteTextures(1, &m_texture);
}

bool GlyphAtlas::IsLoaded() const { return m_ft->face != nullptr; }

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codePoint) {
    auto it = m_glyphs.find(codePoint);
    if (it != m_glyphs.end()) return it->second;
    // The entry is stored before rendering, so a failure is remembered as an empty glyph and not
    // tried again. References into an unordered_map survive later insertions.
    Glyph& glyph = m_glyphs[codePoint];
    FT_Face face = m_ft->face;
    // Index 0 is the font's missing-glyph box, drawn for code points it lacks.
    if (!face || FT_Load_Glyph(face, FT_Get_Char_Index(face, codePoint), FT_LOAD_RENDER) != 0) return glyph;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w == 0 || h == 0) return glyph;
    // Each glyph keeps one free texel after it, so filtering does not mix neighbours. With the pen
    // at 1000, a 30 wide glyph needs 1031 > 1024 and starts a new row.
    if (m_penX + w + 1 > kAtlasSize) {
        m_penX = 1;
        m_penY += m_rowHeight + 1;
        m_rowHeight = 0;
    }
    if (m_penY + h + 1 > kAtlasSize) {
        if (!m_reportedFull)
            Log::Warning("GlyphAtlas: the " + std::to_string(kAtlasSize) + "x" + std::to_string(kAtlasSize) +
                         " atlas of \"" + m_path + "\" is full; further new characters draw nothing.");
        m_reportedFull = true;
        return glyph;
    }
    // Atlas rows run bottom-up like GL's, so a glyph's top row goes highest.
    for (int row = 0; row < h; ++row) {
        // The pitch is the byte step between bitmap rows and can exceed the width, so just w bytes
        // are copied.
        const std::uint8_t* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::uint8_t* dst = &m_pixels[static_cast<std::size_t>((m_penY + h - 1 - row) * kAtlasSize + m_penX)];
        std::memcpy(dst, src, static_cast<std::size_t>(w));
    }
    const float em = static_cast<float>(kPixelSize);
    const float size = static_cast<float>(kAtlasSize);
    // Dividing by the pixel size gives ems: 24 pixels at size 48 are 0.5.
    glyph.left = static_cast<float>(face->glyph->bitmap_left) / em;
    glyph.top = static_cast<float>(face->glyph->bitmap_top) / em;
    glyph.width = static_cast<float>(w) / em;
    glyph.height = static_cast<float>(h) / em;
    glyph.u0 = static_cast<float>(m_penX) / size;
    glyph.v0 = static_cast<float>(m_penY) / size;
    glyph.u1 = static_cast<float>(m_penX + w) / size;
    glyph.v1 = static_cast<float>(m_penY + h) / size;
    glyph.empty = false;
    m_penX += w + 1;
    m_rowHeight = std::max(m_rowHeight, h);
    m_dirty = true;
    return glyph;
}

// m_dirty starts true, so the first call uploads the covered texel even before any glyph exists.
GLuint GlyphAtlas::Texture() {
    if (!m_texture) {
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (m_dirty) {
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, m_pixels.get());
        m_dirty = false;
    }
    return m_texture;
}

} // namespace engine
