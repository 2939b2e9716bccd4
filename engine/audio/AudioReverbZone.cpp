/*
 * Keeps each zone registered with the AudioSystem from construction to destruction, enabled or
 * not, and sends both distance setters through one check.
 */
#include "engine/audio/AudioReverbZone.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// A value that is not finite leaves the field as it was; a negative one is stored as 0, so -2
// becomes 0 without a warning. The context object goes along with the warning.
void SetDistance(float& field, float value, const char* what, const Object* context) {
    if (!std::isfinite(value)) {
        Log::Warning(std::string("AudioReverbZone: the ") + what + " must be a finite number", context);
        return;
    }
    field = std::max(0.0f, value);
}

} // namespace

void AudioReverbZone::Describe(ClassBuilder<AudioReverbZone>& c) {
    c.Field("minDistance", &AudioReverbZone::m_minDistance);
    c.Field("maxDistance", &AudioReverbZone::m_maxDistance);
    c.Field("reverbPreset", &AudioReverbZone::m_preset);
}

AudioReverbZone::AudioReverbZone() { AudioSystem::Get().Register(this); }
AudioReverbZone::~AudioReverbZone() { AudioSystem::Get().Unregister(this); }

void AudioReverbZone::SetMinDistance(float distance) { SetDistance(m_minDistance, distance, "minimum distance", this); }
void AudioReverbZone::SetMaxDistance(float distance) { SetDistance(m_maxDistance, distance, "maximum distance", this); }

} // namespace engine
