#pragma once
// The audio back-end without sound: voices advance by real time x pitch, so a clip ends when
// its length has passed (music keeps playing at time scale 0) and "is playing" turns false.

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource;

class HeadlessAudio final : public AudioBackend {
public:
    /// The back-end the engine starts with.
    static HeadlessAudio& Instance();

    /// Test hook: every voice of `source` ends at once, as if its clip had played to the end
    /// (a looping clip too); IsPlaying() is false on return.
    static void EndClip(AudioSource& source);

    /// The voice's clock as every back-end keeps it: counts down `delay`, then moves `time` by
    /// `realSeconds` x pitch (nothing while paused), wraps a loop and sets `finished` at the
    /// clip's end (at its start going backwards).
    static void AdvanceClock(AudioVoice& voice, double realSeconds);

    void Start(AudioVoice& voice) override;
    void Stop(const AudioVoice& voice) override;
    void Advance(AudioVoice& voice, double realSeconds) override;
};

} // namespace engine
