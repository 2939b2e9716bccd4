#pragma once
// What the platform's sound output plugs into. The engine calls the back-end; game code never
// does: it uses AudioSource, AudioListener and AudioReverbZone. HeadlessAudio is the back-end
// of tests and headless runs; a driver with sound installs its own with AudioSystem::SetBackend.

namespace engine {

struct AudioVoice;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Once per frame, at the audio update, before any voice advances: the listener, the
    /// reverb zones and the device's own state. `realSeconds` is the frame's real time, the
    /// same the voices then advance by.
    virtual void BeginUpdate(double realSeconds) { (void)realSeconds; }
    /// A voice starts, or starts again from its `time` (the game restarted or moved it).
    virtual void Start(AudioVoice& voice) = 0;
    /// The voice stopped before its end (Stop, a new clip, the source disabled or destroyed):
    /// forget it. Voices the back-end finished itself are not stopped again.
    virtual void Stop(const AudioVoice& voice) = 0;
    /// Once per frame, at the audio update, for every started voice: apply its current
    /// settings, count down `delay`, then advance `time` by what was played in `realSeconds`
    /// of real time (nothing while `paused`), and set `finished` once a voice that does not
    /// loop has reached the end of its clip.
    virtual void Advance(AudioVoice& voice, double realSeconds) = 0;
    /// The runtime was reset (tests): forget every voice.
    virtual void Reset() {}
};

} // namespace engine
