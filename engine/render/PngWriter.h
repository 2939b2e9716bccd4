#pragma once
// Writes RGBA images as PNG files (libpng).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PngWriter {
    /// Writes `rgba` (width x height pixels, 4 bytes each, rows from the top) to `path`,
    /// replacing the file. False with a reason in `error` for a size below 1, too few bytes,
    /// or a file that cannot be written.
    static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error);
};

} // namespace engine
