#pragma once
// The engine system behind the audio components: it keeps the live sources, advances their
// voices at each frame's audio update through the installed back-end, and holds the
// listener-wide volume and pause and the application pause. Created and registered with the
// runtime on first use. Main thread only.

#include "engine/core/Runtime.h"

#include <cstdint>
#include <vector>

namespace engine {

class AudioBackend;
class AudioListener;
class AudioReverbZone;
class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    static AudioSystem& Get();

    /// Not owned; nullptr goes back to HeadlessAudio::Instance(). Install before any sound plays.
    static void SetBackend(AudioBackend* backend);
    AudioBackend& Backend() const { return *m_backend; }

    /// 0..1, multiplies every source (AudioListener::Volume).
    float ListenerVolume() const { return m_listenerVolume; }
    void SetListenerVolume(float volume);
    /// Holds every source that does not ignore the listener pause (AudioListener::Pause).
    bool ListenerPaused() const { return m_listenerPaused; }
    void SetListenerPaused(bool paused) { m_listenerPaused = paused; }
    /// True while the application is in the background: every voice holds.
    bool ApplicationPaused() const { return m_applicationPaused; }

    /// Internal: sources, listeners and reverb zones register for their life.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Register(AudioListener* listener);
    void Unregister(AudioListener* listener);
    void Register(AudioReverbZone* zone);
    void Unregister(AudioReverbZone* zone);
    /// The listener 3D sound is heard from: the first active and enabled one in creation
    /// order; nullptr when there is none (back-ends then hear from the origin, facing +z).
    const AudioListener* ActiveListener() const;
    /// Every live reverb zone in creation order, enabled or not.
    const std::vector<AudioReverbZone*>& ReverbZones() const { return m_reverbZones; }
    std::uint64_t NextVoiceId() { return m_nextVoiceId++; }

    void AudioUpdate() override;
    void OnApplicationPause(bool paused) override { m_applicationPaused = paused; }
    void OnRuntimeReset() override;

private:
    AudioSystem();

    AudioBackend* m_backend;
    std::vector<AudioSource*> m_sources;
    std::vector<AudioListener*> m_listeners;
    std::vector<AudioReverbZone*> m_reverbZones;
    float m_listenerVolume = 1.0f;
    bool m_listenerPaused = false;
    bool m_applicationPaused = false;
    std::uint64_t m_nextVoiceId = 1;
};

} // namespace engine
