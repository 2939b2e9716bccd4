/*
 * Reads an image's size from its PNG header and, when a decoder is installed, its pixels as well.
 * Read checks the header before it calls the decoder; without a decoder the header alone decides
 * the result. SetPixels, a decoded image and the magenta image each store their bytes and then
 * raise the revision.
 */
#include "engine/data/Texture.h"

#include "engine/core/Log.h"

#include <cstdint>

namespace engine {

namespace {

Texture::PixelDecoder& Decoder() {
    static Texture::PixelDecoder decoder = nullptr;
    return decoder;
}

// The caller must have checked that four bytes follow. The cast to unsigned char comes first
// because char may be signed, and 0x89 would then widen to 0xffffff89. Bytes 00 00 05 00 give
// 1280.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// PNG: signature, then the IHDR chunk: length (13), type, width, height.
bool ReadSize(std::string_view bytes, int& width, int& height, std::string& problem) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // 8 bytes of signature, then 4 each for length, type, width and height make 24, so the reads
    // below stay inside the data.
    if (bytes.size() < 24 || !bytes.starts_with(kSignature)) {
        problem = "not a PNG image";
        return false;
    }
    if (bytes.substr(12, 4) != "IHDR" || BigEndian32(bytes, 8) < 8) {
        problem = "PNG image without an IHDR header";
        return false;
    }
    const std::uint32_t w = BigEndian32(bytes, 16);
    const std::uint32_t h = BigEndian32(bytes, 20);
    // The PNG format limits both to 1..2^31-1.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        problem = "PNG image of invalid size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

void Texture::InstallPixelDecoder(PixelDecoder decoder) { Decoder() = decoder; }
Texture::PixelDecoder Texture::InstalledPixelDecoder() { return Decoder(); }

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Sizes below 1 count as 0, since a negative int cast to size_t becomes huge. A 2x2 image
    // needs 16 bytes.
    const auto expected = static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0) * 4;
    if (width < 1 || height < 1 || rgba.size() != expected) {
        Log::Error("Texture.SetPixels: " + std::to_string(rgba.size()) + " bytes for a " + std::to_string(width) + "x" +
                       std::to_string(height) + " image (needs a size of at least 1x1 and 4 bytes a pixel); the image "
                       "is unchanged.",
                   this);
        return;
    }
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    ++m_pixelRevision;
}

bool Texture::Read(std::string_view bytes, std::string_view, const ErrorSink& error) {
    PixelDecoder decode = Decoder();
    std::string problem;
    if (!ReadSize(bytes, m_width, m_height, problem)) {
        // Without a decoder a bad header fails the load; with one, control goes on to the magenta
        // image and Read returns true.
        if (!decode) {
            error(problem);
            return false;
        }
    } else if (decode) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        if (decode(bytes, w, h, rgba, problem)) {
            m_width = w;
            m_height = h;
            m_pixels = std::move(rgba);
            ++m_pixelRevision;
            return true;
        }
    }
    if (!decode) return true;
    // With a graphics back-end an unreadable image still draws: magenta shows where it is.
    error("the image cannot be decoded (" + problem + "); a 2x2 magenta image stands in");
    m_width = m_height = 2;
    m_pixels.clear();
    for (int i = 0; i < 4; ++i) m_pixels.insert(m_pixels.end(), {255, 0, 255, 255});
    ++m_pixelRevision;
    return true;
}

} // namespace engine
