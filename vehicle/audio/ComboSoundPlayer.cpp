/*
 * Turns a combo into an occasional crowd cheer. Start fills the clip slots and adds the source;
 * PlayComboSound then draws once for whether to play and once for which clip. The volume is read
 * from the settings at each cheer, so a changed setting applies from the next one.
 */
#include "vehicle/audio/ComboSoundPlayer.h"

#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"

#include <string>

void ComboSoundPlayer::Describe(engine::ClassBuilder<ComboSoundPlayer>& c) {
    c.Method("PlayComboSound", &ComboSoundPlayer::PlayComboSound);
}

void ComboSoundPlayer::Start() {
    for (int i = 0; i < nbSounds; ++i) {
        // Slots count from 0 but asset names from 1: slot 0 loads "Audio/InGame/ingame_crowd01".
        const std::string path = ASSET_PATH + std::to_string(i + 1);
        engine::AudioClip* clip = engine::Resources::Load<engine::AudioClip>(path);
        if (!clip) {
            engine::Log::Warning("ComboSoundPlayer.Start: no audio clip \"" + path +
                                     "\" in the resources; the crowd cheers without it.",
                                 this);
        }
        // A failed load is stored as null too, so slot numbers keep matching the asset numbers.
        m_clips[static_cast<std::size_t>(i)] = clip;
    }
    m_source = GetGameObject()->AddComponent<engine::AudioSource>();
}

engine::AudioSource* ComboSoundPlayer::Source() const { return m_source.Get(); }

engine::AudioClip* ComboSoundPlayer::ClipAt(int index) const {
    return index >= 0 && index < nbSounds ? m_clips[static_cast<std::size_t>(index)].Get() : nullptr;
}

void ComboSoundPlayer::PlayComboSound() {
    engine::AudioSource* source = m_source.Get();
    if (!source) return;
    const float r = engine::Random::Range(0.0f, 100.0f);
    // With a probability of 0.3, draws below 30 play; at 0 even a draw of 0 is rejected. The draw
    // comes before the setting check, so it uses up a random number even with the crowd off.
    if (r >= CONST::COMBO_SOUND_PLAY_PROBABILITY * 100.0f || GAME_SETTINGS::CrowSound() == eActiveState::disabled)
        return;
    engine::AudioClip* clip = ClipAt(engine::Random::Range(0, nbSounds));
    // A clip that failed to load was reported at start; the other one stands in.
    for (int i = 0; !clip && i < nbSounds; ++i) clip = ClipAt(i);
    if (!clip) return;
    source->SetClip(clip);
    source->SetVolume(GAME_SETTINGS::SoundFxVolume() * c_volumeFactor);
    source->Stop();
    source->Play();
}
