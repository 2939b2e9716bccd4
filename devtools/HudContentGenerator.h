#pragma once
// Generates the race display's content below an assets root: per track scene the map images
// of the track maps (the course drawn from above between the scene's map corners, north up)
// in full and half size, and the two crowd-cheer clips. Deterministic: the same output on
// every run (no clock, no random generator; the clips use plain integer and float arithmetic).
//
// Output below the assets root:
//   Resources/_SHARED/Textures/MiniMaps/HUD_MINIMAP_TRACKNN.png            (128 x 128)
//   Resources/_SHARED/Textures/MiniMaps_halfsize/HUD_MINIMAP_TRACKNN.png   (64 x 64)
//   Resources/Audio/InGame/ingame_crowd01.wav, ingame_crowd02.wav          (16-bit mono)

#include <cstdint>
#include <string>
#include <vector>

namespace drift::content {

struct TrackMapOutline;

/// Writes the files listed above below `assetsRoot` (made when missing), replacing files of
/// the same names. A file that cannot be written is a logged warning.
void GenerateHudContent(const std::string& assetsRoot);

struct HudContent {
    /// Side of the full-size map images, pixels; the half-size ones have half of it.
    static constexpr int kMapSize = 128;
    /// The crowd clips' sample rate and length.
    static constexpr int kSampleRate = 11025;
    static constexpr int kCheerSamples = kSampleRate * 4 / 5;
    /// Every file the generator writes, as paths below the assets root.
    static std::vector<std::string> OwnedFiles();
    /// The map image of `outline`, `size` x `size` RGBA pixels, rows from the top (north): the
    /// area between the map corners, the course lit on a dark ground.
    static std::vector<std::uint8_t> MapImage(const TrackMapOutline& outline, int size);
};

} // namespace drift::content
