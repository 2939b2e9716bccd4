#include "devtools/SoundContentGenerator.h"

#include "devtools/ContentWriter.h"
#include "vehicle/audio/CarSoundController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

namespace drift::content {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// sin(2 pi turns) from a fixed polynomial after an exact range reduction, so that the bytes do
// not depend on the maths library. Its error (about 1e-7) is far below a 16-bit step.
double Sine(double turns) {
    const double t = turns - std::floor(turns);
    const double x = t < 0.25 ? kTwoPi * t : t < 0.75 ? kTwoPi * (0.5 - t) : kTwoPi * (t - 1.0);
    const double x2 = x * x;
    return x * (1.0 + x2 * (-1.0 / 6.0 +
                            x2 * (1.0 / 120.0 + x2 * (-1.0 / 5040.0 + x2 * (1.0 / 362880.0 + x2 * (-1.0 / 39916800.0))))));
}

// xorshift32: small, fast and the same on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed != 0 ? seed : 0x9E3779B9u) {}
    std::uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    /// -1 .. 1.
    double Value() { return static_cast<double>(Next() >> 8) / 8388608.0 - 1.0; }
    /// lo .. hi.
    double Range(double lo, double hi) { return lo + (hi - lo) * 0.5 * (Value() + 1.0); }

private:
    std::uint32_t m_state;
};

// FNV-1a of the clip's path: each clip has noise of its own, the same on every run.
std::uint32_t Seed(const std::string& path) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : path) hash = (hash ^ c) * 16777619u;
    return hash;
}

enum class Kind { EngineLoop, Rumble, Burst, NoiseLoop, Thump };

struct Recipe {
    GeneratedSound sound;
    Kind kind = Kind::Burst;
    /// Engine loops and rumbles: the RPM and cylinders of the tone.
    double rpm = 0.0;
    int cylinders = 0;
    /// Bursts, noise loops and thumps: length in seconds.
    double seconds = 0.3;
    /// Noise colour: one-pole low-pass coefficients at the high sample rate for the upper edge
    /// (near 1 lets everything through) and the lower edge (0 = no high-pass).
    double bright = 0.5;
    double dark = 0.0;
};

Recipe Tone(const std::string& path, Kind kind, float rpm, int cylinders) {
    Recipe r;
    // Only the band and resonance loops stand for a pitch reference.
    r.sound = {path, kind == Kind::EngineLoop ? rpm : 0.0f, kind == Kind::EngineLoop ? cylinders : 0};
    r.kind = kind;
    r.rpm = rpm;
    r.cylinders = cylinders;
    return r;
}

Recipe Sound(const std::string& path, Kind kind, double seconds, double bright, double dark) {
    Recipe r;
    r.sound = {path, 0.0f, 0};
    r.kind = kind;
    r.seconds = seconds;
    r.bright = bright;
    r.dark = dark;
    return r;
}

std::vector<Recipe> Recipes() {
    using C = CarSoundController;
    std::vector<Recipe> recipes;
    for (int t = 0; t < static_cast<int>(eCarSoundType::qty); ++t) {
        const auto type = static_cast<eCarSoundType>(t);
        const int cylinders = SoundContent::kCylinders[t];
        for (int s = 0; s < static_cast<int>(eCarSound::qty); ++s) {
            const auto slot = static_cast<eCarSound>(s);
            const std::string path = C::ClipPath(type, slot);
            if (path.empty()) continue;
            float reference = 0.0f;
            for (const auto bands : {C::OnBands(type), C::OffBands(type)})
                for (const C::sBand& band : bands)
                    if (band.slot == slot) reference = band.reference;
            if (reference > 0.0f) {
                recipes.push_back(Tone(path, Kind::EngineLoop, reference, cylinders));
            } else if (slot == eCarSound::ExhaustResonation) {
                recipes.push_back(Tone(path, Kind::EngineLoop, C::c_resonanceReferenceRPM, cylinders));
            } else if (slot >= eCarSound::Rumble1 && slot <= eCarSound::Rumble4) {
                recipes.push_back(Tone(path, Kind::Rumble, SoundContent::kRumbleRPM, cylinders));
            } else {
                // Turbo dumps: a hiss, longer and brighter for the bigger dumps.
                const double level = s - static_cast<int>(eCarSound::TurboDumpLow);
                recipes.push_back(Sound(path, Kind::Burst, 0.35 + 0.1 * level, 0.55 + 0.15 * level, 0.08));
            }
        }
    }
    for (std::size_t k = 0; k + 1 < C::c_arCarDamageSounds.size(); ++k)
        recipes.push_back(Sound(C::c_arCarDamageSounds[k], Kind::Thump, 0.3 + 0.05 * static_cast<double>(k), 0.3, 0.0));
    recipes.push_back(Sound(C::c_arCarDamageSounds.back(), Kind::NoiseLoop, 0.5, 0.7, 0.15));
    for (int n = 1; n <= C::c_nbBackFires; ++n)
        recipes.push_back(Sound(C::FormatClipName(C::c_szBackfireFormat, n), Kind::Burst, 0.2 + 0.03 * n, 0.35, 0.01));
    for (int n = 1; n <= C::c_nbGearClips; ++n)
        recipes.push_back(Sound(C::FormatClipName(C::c_szGearClipFormat, n), Kind::Burst, 0.12 + 0.02 * n, 0.6, 0.05));
    for (int n = 1; n <= C::c_nbTireSkidClips; ++n)
        recipes.push_back(Sound(C::FormatClipName(C::c_szTireSkidClipFormat, n), Kind::NoiseLoop, 0.5, 0.8, 0.35));
    recipes.push_back(Sound(C::c_szTireStartClip, Kind::Burst, 0.4, 0.75, 0.3));
    recipes.push_back(Sound(C::c_szGravelToRoad, Kind::Burst, 0.5, 0.45, 0.02));
    recipes.push_back(Sound(C::c_szRoadToGravel, Kind::Burst, 0.5, 0.5, 0.02));
    for (const auto* pair : {&C::c_arGravelPair, &C::c_arSnowPair, &C::c_arSandPair}) {
        recipes.push_back(Sound((*pair)[0], Kind::NoiseLoop, 0.5, 0.3, 0.01));
        recipes.push_back(Sound((*pair)[1], Kind::NoiseLoop, 0.5, 0.5, 0.03));
    }
    return recipes;
}

// A low-pass coefficient given at the high sample rate, for `rate`: the same cut-off frequency.
double AtRate(double coefficient, int rate) {
    if (rate == SoundContent::kHighSampleRate) return coefficient;
    // y += a (x - y) cuts near a x rate / 2 pi; halving the rate doubles a (capped at 1).
    return std::min(1.0, coefficient * static_cast<double>(SoundContent::kHighSampleRate) / rate);
}

// One-pole low-pass run twice round the buffer, keeping the second pass: the filter's state
// at the end meets its start, so a loop of it has no seam.
std::vector<double> LowPassRound(const std::vector<double>& in, double a) {
    std::vector<double> out(in.size());
    double y = 0.0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t n = 0; n < in.size(); ++n) {
            y += a * (in[n] - y);
            if (pass == 1) out[n] = y;
        }
    return out;
}

// Noise between the two edges (dark = 0: no lower edge).
std::vector<double> ColouredNoise(Noise& noise, std::size_t count, double bright, double dark) {
    std::vector<double> white(count);
    for (double& v : white) v = noise.Value();
    std::vector<double> out = LowPassRound(white, bright);
    if (dark > 0.0) {
        const std::vector<double> low = LowPassRound(out, dark);
        for (std::size_t n = 0; n < count; ++n) out[n] -= low[n];
    }
    return out;
}

// k periods of the firing frequency in a whole number of samples: the frequency moves by at
// most half a sample per loop, far inside any tolerance.
struct Periods {
    std::int64_t periods;
    std::int64_t samples;
};
Periods LoopOf(double frequency, int rate, double seconds) {
    const auto periods = std::max<std::int64_t>(1, std::llround(frequency * seconds));
    const auto samples = std::max<std::int64_t>(1, std::llround(static_cast<double>(periods) * rate / frequency));
    return {periods, samples};
}

// A harmonic tone of `periods` periods in `samples` samples, the fundamental the strongest.
std::vector<double> HarmonicTone(Noise& noise, const Periods& loop, int rate) {
    std::vector<double> out(static_cast<std::size_t>(loop.samples), 0.0);
    const double fundamental = static_cast<double>(loop.periods) * rate / static_cast<double>(loop.samples);
    for (std::int64_t h = 1; h <= 8; ++h) {
        if (static_cast<double>(h) * fundamental > 0.45 * rate) break;
        const double amplitude = h == 1 ? 1.0 : noise.Range(0.3, 0.7) / static_cast<double>(h);
        // The phase as a whole fraction of the loop: exactly periodic, no drift.
        const std::int64_t step = h * loop.periods;
        for (std::int64_t n = 0; n < loop.samples; ++n) {
            const std::int64_t at = (step * n) % loop.samples;
            out[static_cast<std::size_t>(n)] +=
                amplitude * Sine(static_cast<double>(at) / static_cast<double>(loop.samples));
        }
    }
    return out;
}

// A rising then falling envelope: `attack` seconds up, then (1 - u)^power down to the end.
double Envelope(double t, double seconds, double attack, int power) {
    if (t < attack) return t / attack;
    const double u = std::min(1.0, (t - attack) / std::max(1e-9, seconds - attack));
    double e = 1.0;
    for (int i = 0; i < power; ++i) e *= 1.0 - u;
    return e;
}

std::vector<double> Synthesise(const Recipe& r, int rate) {
    Noise noise(Seed(r.sound.path));
    const double sr = static_cast<double>(rate);
    switch (r.kind) {
    case Kind::EngineLoop:
    case Kind::Rumble: {
        const double frequency = r.cylinders / 2.0 * r.rpm / 60.0;
        const Periods loop = LoopOf(frequency, rate, SoundContent::kEngineLoopSeconds);
        std::vector<double> out = HarmonicTone(noise, loop, rate);
        // A little breath of noise; the rumble throbs with a slow noise of its own.
        const std::vector<double> grit = ColouredNoise(noise, out.size(), AtRate(0.4, rate), 0.0);
        const std::vector<double> throb =
            r.kind == Kind::Rumble ? LowPassRound(ColouredNoise(noise, out.size(), 1.0, 0.0), AtRate(0.002, rate))
                                   : std::vector<double>(out.size(), 0.0);
        for (std::size_t n = 0; n < out.size(); ++n) {
            const double swell = r.kind == Kind::Rumble ? 0.6 + 8.0 * throb[n] : 1.0;
            out[n] = out[n] * swell + 0.15 * grit[n];
        }
        return out;
    }
    case Kind::NoiseLoop: {
        const auto count = static_cast<std::size_t>(std::llround(r.seconds * sr));
        return ColouredNoise(noise, count, AtRate(r.bright, rate), AtRate(r.dark, rate));
    }
    case Kind::Burst: {
        const auto count = static_cast<std::size_t>(std::llround(r.seconds * sr));
        std::vector<double> out = ColouredNoise(noise, count, AtRate(r.bright, rate), AtRate(r.dark, rate));
        for (std::size_t n = 0; n < count; ++n) out[n] *= Envelope(static_cast<double>(n) / sr, r.seconds, 0.004, 3);
        return out;
    }
    case Kind::Thump: {
        const auto count = static_cast<std::size_t>(std::llround(r.seconds * sr));
        std::vector<double> out(count);
        const double from = noise.Range(110.0, 160.0);
        const double to = noise.Range(40.0, 60.0);
        double phase = 0.0;
        for (std::size_t n = 0; n < count; ++n) {
            const double t = static_cast<double>(n) / sr;
            const double u = t / r.seconds;
            const double frequency = to + (from - to) * (1.0 - u) * (1.0 - u);
            phase += frequency / sr;
            // The knock of the contact over the first 15 ms.
            const double click = t < 0.015 ? noise.Value() * (1.0 - t / 0.015) * 0.5 : 0.0;
            out[n] = (Sine(phase) + click) * Envelope(t, r.seconds, 0.002, 4);
        }
        return out;
    }
    }
    return {};
}

std::vector<std::int16_t> ToPcm(const std::vector<double>& samples, double peak) {
    double loudest = 0.0;
    for (const double v : samples) loudest = std::max(loudest, std::fabs(v));
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t n = 0; n < samples.size(); ++n)
        pcm[n] = static_cast<std::int16_t>(std::clamp<long long>(std::llround(samples[n] * scale), -32767, 32767));
    return pcm;
}

} // namespace

std::vector<GeneratedSound> GeneratedSounds() {
    std::vector<GeneratedSound> sounds;
    for (const Recipe& r : Recipes()) sounds.push_back(r.sound);
    return sounds;
}

void GenerateSoundContent(const std::string& assetsRoot) {
    const ContentWriter writer(assetsRoot);
    const std::vector<Recipe> recipes = Recipes();
    const struct {
        const char* root;
        int rate;
    } sets[] = {{CarSoundController::c_carSoundRoot, SoundContent::kHighSampleRate},
                {CarSoundController::c_carSoundRootLow, SoundContent::kLowSampleRate}};
    for (const auto& set : sets)
        for (const Recipe& r : recipes)
            writer.WriteWav(std::string(set.root) + r.sound.path, set.rate, ToPcm(Synthesise(r, set.rate), 0.7));
}

} // namespace drift::content
