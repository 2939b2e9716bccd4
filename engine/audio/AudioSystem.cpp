/*
 * Passes real frame time first to the back-end, then to every registered source, which advances
 * its own voices through that back-end. The back-end pointer falls back to the headless one, so it
 * is used without a null check. Sources, listeners and zones are held as plain pointers and must
 * unregister before they are destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioReverbZone.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSystem& AudioSystem::Get() {
    // Never freed, like the runtime it is registered with.
    static AudioSystem* system = [] {
        auto* s = new AudioSystem();
        Runtime::Get().AddSystem(s);
        return s;
    }();
    return *system;
}

AudioSystem::AudioSystem() : m_backend(&HeadlessAudio::Instance()) {}

void AudioSystem::SetBackend(AudioBackend* backend) {
    Get().m_backend = backend ? backend : &HeadlessAudio::Instance();
}

void AudioSystem::SetListenerVolume(float volume) {
    // Checked before the clamp because std::clamp lets NaN through; 1.5 becomes 1, but infinity is
    // refused.
    if (!std::isfinite(volume)) {
        Log::Warning("AudioListener: the volume must be a finite number");
        return;
    }
    m_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::Register(AudioSource* source) { m_sources.push_back(source); }

void AudioSystem::Unregister(AudioSource* source) { std::erase(m_sources, source); }
void AudioSystem::Register(AudioListener* listener) { m_listeners.push_back(listener); }
// Erasing keeps the rest in registration order, on which ActiveListener relies.
void AudioSystem::Unregister(AudioListener* listener) { std::erase(m_listeners, listener); }
void AudioSystem::Register(AudioReverbZone* zone) { m_reverbZones.push_back(zone); }
void AudioSystem::Unregister(AudioReverbZone* zone) { std::erase(m_reverbZones, zone); }

const AudioListener* AudioSystem::ActiveListener() const {
    for (const AudioListener* listener : m_listeners)
        if (listener->IsActiveAndEnabled()) return listener;
    return nullptr;
}

void AudioSystem::AudioUpdate() {
    // Unscaled: sound runs in real time, so music keeps playing while the game is paused.
    const double realSeconds = static_cast<double>(Runtime::Get().GetClock().realDeltaNs) / 1e9;
    // Must precede the voices: OpenAL refreshes the listener position here, and partly spatial
    // voices are attenuated from it.
    m_backend->BeginUpdate(realSeconds);
    for (std::size_t i = 0; i < m_sources.size(); ++i) m_sources[i]->AdvanceVoices(*m_backend, realSeconds);
}

// Registrations, the installed back-end and the voice id counter survive, so old ids are not
// handed out again.
void AudioSystem::OnRuntimeReset() {
    m_listenerVolume = 1.0f;
    m_listenerPaused = false;
    m_applicationPaused = false;
    m_backend->Reset();
}

} // namespace engine
