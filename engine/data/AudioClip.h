#pragma once
// A sound: its format, its length and, for sound files, its samples.
// Files: "*.wav" (RIFF WAVE), "*.ogg" (Ogg Vorbis), or "*.audio" placeholders
// {"length": seconds}, which have a length but no samples. WAV files in other encodings than
// PCM (8, 16, 24 or 32 bits) or floating point (32 or 64 bits) have a length but no samples.
// Samples are decoded on the first GetData and kept from then on. Float samples outside -1..1
// read as -1 or 1, ones that are not finite numbers as 0 (with one logged warning per clip).
// An Ogg file claiming a length its data cannot hold is refused.

#include "engine/data/Asset.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip final : public Asset {
    ENGINE_CLASS(AudioClip, Asset)
public:
    /// Duration in seconds.
    float Length() const { return m_length; }
    /// Sample frames per second (Hz).
    int Frequency() const { return m_frequency; }
    int Channels() const { return m_channels; }
    /// Length in sample frames (one sample per channel each).
    std::int64_t Samples() const { return m_samples; }
    /// True when GetData can give the clip's samples.
    bool HasSampleData() const { return m_encoding != Encoding::None; }
    /// Fills `data` with samples from sample frame `offsetSamples` on, channels interleaved,
    /// each -1..1; past the end it wraps around to the start. False, with `data` untouched,
    /// for a clip without samples or of no length, and (logged) for an offset outside the clip
    /// or a file that cannot be decoded.
    bool GetData(std::span<float> data, std::int64_t offsetSamples) const;

    /// Placeholders get 44,100 Hz and two channels.
    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;

private:
    enum class Encoding { None, Pcm, Float, Vorbis };

    bool ReadWave(std::string_view bytes, const ErrorSink& error);
    bool ReadVorbis(std::string_view bytes, const ErrorSink& error);
    bool ReadPlaceholder(std::string_view bytes, const ErrorSink& error);
    /// Decodes m_encoded into m_decoded once; false when that failed.
    bool Decode() const;

    float m_length = 0.0f;
    int m_frequency = 44100;
    int m_channels = 2;
    std::int64_t m_samples = 0;
    Encoding m_encoding = Encoding::None;
    int m_bitsPerSample = 0; // WAV only
    // The file's sample data (the WAV data chunk, or the whole Ogg file) until decoded.
    mutable std::string m_encoded;
    mutable std::vector<float> m_decoded;
    mutable bool m_decodeTried = false;
    mutable bool m_decodeFailed = false;
};

} // namespace engine
