/*
 * Draws a small map image for each track outline in two sizes, synthesises two crowd clips, and
 * writes them all below the assets root. MapImage and Cheer only compute pixels and samples in
 * memory, while WritePng and the content writer put them on disk. OwnedFiles repeats the naming of
 * GenerateHudContent without writing anything, so a change to a folder, name or clip count must be
 * made in both.
 */
#include "devtools/HudContentGenerator.h"

#include "devtools/ContentWriter.h"
#include "devtools/TrackContentGenerator.h"

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

using drift::content::HudContent;
using drift::content::TrackMapOutline;

// The scene number is padded to two digits: 3 gives HUD_MINIMAP_TRACK03. The 17-character prefix
// and the longest int still fit in the 32 bytes.
std::string MapName(int scene) {
    char name[32];
    std::snprintf(name, sizeof name, "HUD_MINIMAP_TRACK%02d", scene);
    return name;
}

constexpr const char* kFullFolder = "Resources/_SHARED/Textures/MiniMaps/";
constexpr const char* kHalfFolder = "Resources/_SHARED/Textures/MiniMaps_halfsize/";
// Has neither the Resources/ prefix nor the extension: OwnedFiles adds both, while the WAV writer
// is handed the bare path.
constexpr const char* kCheerPath = "Audio/InGame/ingame_crowd0";

} // namespace

std::vector<std::uint8_t> drift::content::HudContent::MapImage(const TrackMapOutline& outline, int size) {
    constexpr std::array<std::uint8_t, 4> ground = {24, 28, 36, 200};
    constexpr std::array<std::uint8_t, 4> road = {235, 235, 225, 255};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::copy(ground.begin(), ground.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i));
    const float width = outline.maxX - outline.minX;
    const float height = outline.maxZ - outline.minZ;
    // An outline without area would divide by zero below, so it gives plain ground.
    if (width <= 0.0f || height <= 0.0f) return rgba;
    // About a 60th of the image, at least a pixel either side of the line.
    const int half = std::max(1, size / 64);
    // Each point is stamped as a square, 5 pixels wide at size 128 and 3 at size 64. Nothing joins
    // the stamps, so the course looks unbroken only where the points lie close enough together.
    for (const std::array<float, 2>& point : outline.centreLine) {
        const int px = static_cast<int>((point[0] - outline.minX) / width * static_cast<float>(size));
        // Rows count down from the north edge, hence maxZ minus the point: maxZ lands on row 0 and
        // minZ on row `size`, just outside the image.
        const int py = static_cast<int>((outline.maxZ - point[1]) / height * static_cast<float>(size));
        for (int y = py - half; y <= py + half; ++y) {
            for (int x = px - half; x <= px + half; ++x) {
                // Stamps at the border reach past it; without this test they would wrap into the
                // neighbouring row or write outside the buffer.
                if (x < 0 || y < 0 || x >= size || y >= size) continue;
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
                std::copy(road.begin(), road.end(), rgba.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
    }
    return rgba;
}

namespace {

void WritePng(const std::string& root, const std::string& relative, int size, const std::vector<std::uint8_t>& rgba) {
    const std::filesystem::path file = std::filesystem::path(root) / relative;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    // When the folder cannot be made the image is not tried, and the warning carries the folder's
    // error.
    if (ec || !engine::PngWriter::Write(file.string(), size, size, rgba, error)) {
        engine::Log::Warning("GenerateHudContent: cannot write \"" + file.string() + "\" (" +
                             (ec ? ec.message() : error) + "); the map image is left out.");
    }
}

/// A crowd's cheer: noise shaped by a low-pass filter that opens and closes, under a swell
/// and a fall, in integer and plain float arithmetic only. `seed` tells the clips apart.
std::vector<std::int16_t> Cheer(std::uint32_t seed) {
    std::vector<std::int16_t> samples(HudContent::kCheerSamples);
    std::uint32_t state = seed;
    float low = 0.0f;
    float lower = 0.0f;
    const int count = HudContent::kCheerSamples;
    const int rise = count / 6;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 16 bits of the generator's state, the better mixed ones, become noise from -1
        // to just under 1.
        const float noise = static_cast<float>(static_cast<std::int32_t>(state >> 16) - 32768) / 32768.0f;
        // Voices come and go: the filter's opening wanders with a slow triangle.
        const int period = 900 + static_cast<int>(seed % 7) * 60;
        // The triangle peaks at one half, so the filter factor k runs from 0.08 to about 0.205.
        const int phase = i % period;
        const float wander = static_cast<float>(phase < period / 2 ? phase : period - phase) / static_cast<float>(period);
        const float k = 0.08f + 0.25f * wander;
        low += k * (noise - low);
        lower += 0.5f * (low - lower);
        // Of the 8820 samples the first 1470 swell from silence and the rest fall back almost to
        // it, so the clip has no click at either end.
        const float envelope = i < rise ? static_cast<float>(i) / static_cast<float>(rise)
                                        : static_cast<float>(count - i) / static_cast<float>(count - rise);
        // The clamp keeps the scaled value within 16 bits.
        const float value = std::clamp((low - 0.6f * lower) * envelope * 2.2f, -1.0f, 1.0f);
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value * 32000.0f);
    }
    return samples;
}

} // namespace

std::vector<std::string> drift::content::HudContent::OwnedFiles() {
    std::vector<std::string> files;
    for (const TrackMapOutline& outline : TrackMapOutlines()) {
        files.push_back(std::string(kFullFolder) + MapName(outline.scene) + ".png");
        files.push_back(std::string(kHalfFolder) + MapName(outline.scene) + ".png");
    }
    for (int clip = 1; clip <= 2; ++clip) files.push_back("Resources/" + (kCheerPath + std::to_string(clip)) + ".wav");
    return files;
}

void drift::content::GenerateHudContent(const std::string& assetsRoot) {
    for (const TrackMapOutline& outline : TrackMapOutlines()) {
        const std::string name = MapName(outline.scene) + ".png";
        for (const bool full : {true, false}) {
            const int size = full ? HudContent::kMapSize : HudContent::kMapSize / 2;
            // The half-size image is drawn afresh from the outline, not scaled down, so its line
            // stays at least 3 pixels wide.
            WritePng(assetsRoot, (full ? kFullFolder : kHalfFolder) + name, size, HudContent::MapImage(outline, size));
        }
    }
    const ContentWriter writer(assetsRoot);
    for (std::uint32_t clip = 1; clip <= 2; ++clip) {
        // The clip number in the seed changes both the noise and the wander's period: 1020 samples
        // for clip 1, 1080 for clip 2.
        writer.WriteWav(kCheerPath + std::to_string(clip), HudContent::kSampleRate, Cheer(0x5EED0000u + clip));
    }
}
