#include "engine/data/Texture.h"

#include <cstdint>

namespace engine {

namespace {

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

} // namespace

bool Texture::Read(std::string_view bytes, std::string_view, const ErrorSink& error) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // Signature, then the IHDR chunk: length (13), type, width, height.
    if (bytes.size() < 24 || !bytes.starts_with(kSignature)) {
        error("not a PNG image");
        return false;
    }
    if (bytes.substr(12, 4) != "IHDR" || BigEndian32(bytes, 8) < 8) {
        error("PNG image without an IHDR header");
        return false;
    }
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    // The PNG format limits both to 1..2^31-1.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
        error("PNG image of invalid size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    return true;
}

} // namespace engine
