/*
 * Turns a PNG held in memory into tightly packed RGBA bytes in libpng's two steps: the header is
 * read and its size checked before the pixel buffer is allocated, and width, height and rgba are
 * written only once both steps succeed.
 */
#include "engine/desktop/PngDecoder.h"

#include <png.h>

#include <cstring>

namespace engine {

bool DecodePng(std::string_view bytes, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Images beyond 16384 pixels a side are more than any texture unit takes.
    if (image.width < 1 || image.height < 1 || image.width > 16384 || image.height > 16384) {
        error = "size " + std::to_string(image.width) + "x" + std::to_string(image.height) + " outside 1..16384";
        png_image_free(&image);
        return false;
    }
    // Four bytes a pixel, so 2x3 takes 24; the row stride of 0 passed below means rows without
    // padding, which matches this size.
    std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba = std::move(out);
    return true;
}

} // namespace engine
