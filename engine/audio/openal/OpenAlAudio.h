#pragma once
// The audio back-end of the desktop: OpenAL Soft on the system's sound device.
//
// Each started voice gets one OpenAL source. Short clips play from one whole buffer per clip,
// long ones (music; above ten seconds by default) stream through a queue of small buffers; WAV and Ogg
// Vorbis clips play their samples, clips without samples (".audio" placeholders, encodings
// the engine does not decode) play silently with their time running, and a clip that fails to
// decode is logged once by the clip and its voices stay silent.
//
// How the engine's sound maps onto OpenAL:
// - The engine is left-handed with +z forward, OpenAL right-handed: positions and the
//   listener's orientation have their z mirrored.
// - Spatial blend 0 plays a 2D voice (not placed, not attenuated; stereo clips keep their
//   channels), 1 a 3D voice placed at its object with the source's roll-off (logarithmic and
//   custom as OpenAL's clamped inverse distance, linear as its clamped linear distance, per
//   source). In between the voice is placed like a 3D one and its level blends by gain:
//   volume x ((1 - blend) + blend x roll-off at its distance). Stereo clips on 3D voices are
//   spatialised too.
// - OpenAL refuses negative pitches: a voice going backwards plays a reversed copy of its
//   clip at |pitch| (a streamed clip streams backwards).
// - The Doppler level is not applied: sources carry no velocity.
// - Reverb zones use the effects extension: the zone that holds the listener most (full inside
//   its minimum distance, none beyond its maximum) sets one reverb for every source that does
//   not bypass reverb zones. A device without the extension has none, noted once in the log.
// The voices' clocks (time, delay, the end of a clip) run on the engine's real frame time as
// on the headless back-end; the device follows them and plays the tail of a finished clip out.
//
// Without a sound device, and once the device is lost while playing, the game goes on silent
// after one warning: voices keep their time as on the headless back-end. A lost device is
// looked for again every kReopenSeconds of real time (the frames' real time, as the voices'
// clocks run); once one opens, one info line says so and the voices still playing go on there
// from where their clocks are, their clips loaded anew. Main thread only.

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

struct OpenAlOptions {
    /// The device to open, as OpenAL names it; empty for the system's default.
    std::string device;
    /// Clips longer than this (seconds) stream; shorter ones play from one buffer.
    double streamAboveSeconds = 10.0;
    /// Seconds of a clip in each streamed chunk; a stream keeps four queued.
    double streamChunkSeconds = 0.25;
};

class OpenAlAudio final : public AudioBackend {
public:
    /// Real seconds between two attempts to open a device again after it was lost.
    static constexpr double kReopenSeconds = 3.0;

    /// Opens the device (a missing one is a warning, and the back-end plays silently) and
    /// installs the back-end in the audio system.
    static std::unique_ptr<OpenAlAudio> Install(const OpenAlOptions& options = {});

    explicit OpenAlAudio(const OpenAlOptions& options = {});
    /// Puts the headless back-end back if this one is installed, then closes the device.
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    /// True while sound reaches a device (false without one, and after it was lost until one
    /// opens again).
    bool HasDevice() const;
    /// True when reverb zones are heard (the device has the effects extension).
    bool HasReverb() const;
    /// True while any OpenAL source still plays, finished voices' tails included.
    bool Sounding() const;

    void BeginUpdate(double realSeconds) override;
    void Start(AudioVoice& voice) override;
    void Stop(const AudioVoice& voice) override;
    void Advance(AudioVoice& voice, double realSeconds) override;
    void Reset() override;

private:
    struct Device;
    OpenAlOptions m_options;
    std::unique_ptr<Device> m_device; // nullptr without a device
    /// The device was lost: BeginUpdate tries to open one again.
    bool m_lost = false;
    double m_sinceLastTry = 0.0; // real seconds
};

} // namespace engine
