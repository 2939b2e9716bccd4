/*
 * Checks the size and the pixel buffer, then has libpng's simplified API write the file in one
 * call.
 */
#include "engine/render/PngWriter.h"

#include <png.h>

#include <cstring>

namespace engine {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error) {
    if (width < 1 || height < 1) {
        error = "an image needs a size of at least 1x1, not " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // Widened before multiplying: 30000x30000 pixels need 3,600,000,000 bytes, more than a 32-bit
    // int holds.
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() < needed) {
        error = "expected " + std::to_string(needed) + " bytes of pixels, got " + std::to_string(rgba.size());
        return false;
    }
    png_image image;
    // libpng expects a zeroed struct with its version set before the call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The zero stride means tightly packed rows, and no colour map is needed for RGBA.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        error = image.message[0] ? image.message : "libpng could not write the file";
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    return true;
}

} // namespace engine
