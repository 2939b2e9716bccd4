#pragma once
// Crowd cheers after big drifts: on the player car when the crowd-sound preference is on. At
// its start it loads the clips ASSET_PATH + "1" and + "2" and adds an audio source to its
// object. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class ComboSoundPlayer : public engine::MonoBehaviour {
    ENGINE_CLASS(ComboSoundPlayer, engine::MonoBehaviour)
public:
    static constexpr int nbSounds = 2;
    static constexpr const char* ASSET_PATH = "Audio/InGame/ingame_crowd0";
    /// The cheer's share of the effects volume.
    static constexpr float c_volumeFactor = 0.4f;

    ComboSoundPlayer() = default;
    static void Describe(engine::ClassBuilder<ComboSoundPlayer>& c);

    /// Loads the clips (a missing one is one warning; the cheer then picks only among the
    /// others) and adds the audio source.
    void Start() override;
    /// The player car banked more than CONST::COMBO_SOUND_THES points: with the crowd setting
    /// on, one draw of the engine's random generator in 0..100 below
    /// CONST::COMBO_SOUND_PLAY_PROBABILITY x 100 plays one of the clips (equal chances) at
    /// GAME_SETTINGS::SoundFxVolume x 0.4, restarting the source. Before Start, nothing.
    void PlayComboSound();

    engine::AudioSource* Source() const;
    engine::AudioClip* ClipAt(int index) const;

private:
    std::array<engine::Handle<engine::AudioClip>, nbSounds> m_clips;
    engine::Handle<engine::AudioSource> m_source;
};
