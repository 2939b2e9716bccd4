#pragma once
// Crowd cheers after big drifts, on the player car when crowd sounds are on.

#include "engine/core/Component.h"

class ComboSoundPlayer : public engine::MonoBehaviour {
    ENGINE_CLASS(ComboSoundPlayer, engine::MonoBehaviour)
public:
    ComboSoundPlayer() = default;

    /// Plays a crowd cheer (the clips come with the crowd sounds).
    void PlayComboSound() {}
};
