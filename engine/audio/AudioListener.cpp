/*
 * Keeps each listener registered with the AudioSystem from construction to destruction. Volume and
 * pause are held by the system, so all listeners share them and they do not depend on one
 * existing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioListener::AudioListener() { AudioSystem::Get().Register(this); }
AudioListener::~AudioListener() { AudioSystem::Get().Unregister(this); }

float AudioListener::Volume() { return AudioSystem::Get().ListenerVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Get().SetListenerVolume(volume); }
bool AudioListener::Pause() { return AudioSystem::Get().ListenerPaused(); }
void AudioListener::SetPause(bool paused) { AudioSystem::Get().SetListenerPaused(paused); }

} // namespace engine
