#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::Volume() { return AudioSystem::Get().ListenerVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Get().SetListenerVolume(volume); }
bool AudioListener::Pause() { return AudioSystem::Get().ListenerPaused(); }
void AudioListener::SetPause(bool paused) { AudioSystem::Get().SetListenerPaused(paused); }

} // namespace engine
