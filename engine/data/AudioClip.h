#pragma once
// A sound. Only its format and length are known: samples are not decoded (headless engine).
// Files: "*.wav" (RIFF WAVE), or "*.audio" placeholders {"length": seconds}.

#include "engine/data/Asset.h"

namespace engine {

class AudioClip final : public Asset {
    ENGINE_CLASS(AudioClip, Asset)
public:
    /// Duration in seconds.
    float Length() const { return m_length; }
    /// Sample frames per second (Hz).
    int Frequency() const { return m_frequency; }
    int Channels() const { return m_channels; }

    /// Placeholders get 44,100 Hz and two channels.
    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;

private:
    bool ReadWave(std::string_view bytes, const ErrorSink& error);
    bool ReadPlaceholder(std::string_view bytes, const ErrorSink& error);

    float m_length = 0.0f;
    int m_frequency = 44100;
    int m_channels = 2;
};

} // namespace engine
