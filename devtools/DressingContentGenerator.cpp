/*
 * Draws a row of spectators pixel by pixel and writes it as two sets of PNG frames, one on a plain
 * stand and one on snow. CrowdFramePaths fixes the order of the files, and GenerateDressingContent
 * works out background and wave position from the index in that list, so the two have to change
 * together. CrowdFrame itself depends only on its arguments and the constants.
 */
#include "devtools/DressingContentGenerator.h"

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace drift::content {

namespace {

// Has to stay twice kFigures, since the figures fill the row without gaps.
constexpr int kWidth = 16;
constexpr int kHeight = 8;
constexpr int kFigures = 8; // two pixels wide each
// Both the number of files in a set and the period of the wave. With eight figures two jump at a
// time: 0 and 4 in frame 0, 3 and 7 in frame 1.
constexpr int kFrames = 4;

using Rgb = std::array<std::uint8_t, 3>;

// Shirts of the figures, left to right.
constexpr std::array<Rgb, kFigures> kShirts = {{{200, 40, 40},
                                               {40, 90, 200},
                                               {230, 200, 40},
                                               {40, 160, 70},
                                               {220, 120, 30},
                                               {150, 60, 170},
                                               {240, 240, 240},
                                               {30, 30, 30}}};
constexpr Rgb kSkin = {225, 180, 140};
constexpr Rgb kStand = {90, 90, 100};
constexpr Rgb kSnowStand = {235, 240, 250};

// Figure f jumps in the frames where (f + frame) is a multiple of 4: a wave along the row.
bool Jumps(int figure, int frame) { return (figure + frame) % kFrames == 0; }

// Returns RGBA bytes, top row first and fully opaque.
std::vector<std::uint8_t> CrowdFrame(int frame, bool snow) {
    std::vector<Rgb> pixels(static_cast<std::size_t>(kWidth * kHeight), snow ? kSnowStand : kStand);
    const auto put = [&](int x, int yFromBottom, const Rgb& colour) {
        // Only the height is checked; x must lie within the row, which the loops below ensure with
        // 0..15.
        if (yFromBottom < 0 || yFromBottom >= kHeight) return;
        // Flips the height, as row 0 is the top one: yFromBottom 0 lands in row 7, at index 112 +
        // x.
        pixels[static_cast<std::size_t>((kHeight - 1 - yFromBottom) * kWidth + x)] = colour;
    };
    for (int f = 0; f < kFigures; ++f) {
        // A standing figure has its shirt in rows 0 to 2 and its head in row 3. A jump moves them
        // to 2 to 4 and 5, and the stand shows below.
        const int lift = Jumps(f, frame) ? 2 : 0;
        for (int dx = 0; dx < 2; ++dx) {
            const int x = 2 * f + dx;
            for (int y = 0; y < 3; ++y) put(x, y + lift, kShirts[static_cast<std::size_t>(f)]);
            put(x, 3 + lift, kSkin);
        }
    }
    std::vector<std::uint8_t> rgba;
    rgba.reserve(pixels.size() * 4);
    for (const Rgb& p : pixels) rgba.insert(rgba.end(), {p[0], p[1], p[2], 255});
    return rgba;
}

} // namespace

std::vector<std::string> DressingContent::CrowdFramePaths() {
    std::vector<std::string> paths;
    // The suffix is the outer loop, so a whole plain set precedes the snow set. The single "0" in
    // the name suits frame numbers up to 9.
    for (const char* suffix : {"", "_snow"})
        for (int frame = 1; frame <= kFrames; ++frame)
            paths.push_back("Textures/Tracks/Large/animatedcrowd_0" + std::to_string(frame) + suffix);
    return paths;
}

void GenerateDressingContent(const std::string& assetsRoot) {
    const std::vector<std::string> paths = DressingContent::CrowdFramePaths();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Index 5, for example, is on snow with wave position 1, and its path ends in "_02_snow".
        const bool snow = i >= static_cast<std::size_t>(kFrames);
        // Frame files are numbered from 1; the wave starts in frame 01.
        const int frame = static_cast<int>(i % kFrames);
        const std::filesystem::path file = std::filesystem::path(assetsRoot) / "Resources" / (paths[i] + ".png");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::string error;
        // A failed frame is logged and the loop goes on to the next.
        if (ec || !engine::PngWriter::Write(file.string(), kWidth, kHeight, CrowdFrame(frame, snow), error))
            engine::Log::Warning("GenerateDressingContent: cannot write \"" + file.string() + "\" (" +
                                 (ec ? ec.message() : error) + "); the crowd frame is left out.");
    }
}

} // namespace drift::content
