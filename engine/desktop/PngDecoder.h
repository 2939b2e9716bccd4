#pragma once
// PNG pixels for textures: the decoder a graphics back-end installs with
// Texture::InstallPixelDecoder (libpng's simplified reader; every PNG colour type comes out
// as 8-bit RGBA).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Decodes a whole PNG file into RGBA bytes, rows from the top; false with libpng's reason.
bool DecodePng(std::string_view bytes, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error);

} // namespace engine
