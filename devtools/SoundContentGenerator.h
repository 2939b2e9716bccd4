#pragma once
// The car audio half of the content generator: placeholder clips for every sound the car audio
// loads, below both of its roots, as 16-bit PCM mono WAV files.
//
//   Resources/Audio/InGame/...      at kHighSampleRate
//   Resources/Audio/InGameLow/...   at kLowSampleRate (half)
//
// - engine band loops: a harmonic tone at the firing frequency of the band's pitch reference
//   RPM (cylinders / 2 x RPM / 60), a whole number of periods long so that it loops without a
//   click; the exhaust resonance likewise at 1800 RPM; the rumbles at a low RPM with a
//   throbbing noise;
// - turbo dumps, backfires, gear shifts, the tyre start and the off-road transitions: short
//   noise bursts; tyre skids, the wall scrape and the off-road loops: filtered noise that
//   wraps around; impacts: falling low thumps.
// The same bytes on every run: a small pseudo-random generator of its own seeded from each
// clip's name, its own sine, and nothing read from a clock.

#include <string>
#include <vector>

namespace drift::content {

struct SoundContent {
    static constexpr int kHighSampleRate = 22050;
    static constexpr int kLowSampleRate = 11025;
    /// Cylinders of each engine sound type, in eCarSoundType order.
    static constexpr int kCylinders[5] = {4, 8, 6, 6, 12};
    /// The RPM the rumble loops are recorded at.
    static constexpr float kRumbleRPM = 1200.0f;
    /// About this many seconds per engine loop (a whole number of periods).
    static constexpr float kEngineLoopSeconds = 0.7f;
};

/// One generated clip: its resource path below a root (no extension) and, for engine band and
/// resonance loops, the RPM its pitch reference stands for (0 for the other clips).
struct GeneratedSound {
    std::string path;
    float referenceRPM = 0.0f;
    /// Cylinders of its engine (0 for the other clips).
    int cylinders = 0;
};

/// Every clip below one root, in a fixed order: the engine clips type by type, then the
/// damage, backfire, gear, tyre and off-road clips.
std::vector<GeneratedSound> GeneratedSounds();

/// Writes every clip above under `assetsRoot` (an existing or new folder), replacing files
/// of the same names.
void GenerateSoundContent(const std::string& assetsRoot);

} // namespace drift::content
