/*
 * Sets the volume once, in Awake: an effects volume of 0.5 gives 0.5 x 0.6 = 0.3. A later settings
 * change is not picked up here.
 */
#include "vehicle/audio/setVolumeEffect.h"

#include "foundation/settings/GAME_SETTINGS.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void setVolumeEffect::Awake() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) {
        engine::Log::Warning("setVolumeEffect.Awake: object " + GetName() +
                                 " has no audio source; its volume is left as it is.",
                             this);
        return;
    }
    source->SetVolume(GAME_SETTINGS::SoundFxVolume() * kVolumeFactor);
}
